/*
 * Turns the program's arguments into a CommandLine that says what to do, and builds the help text
 * from the same option table. ParseCommandLine first lets Read split the arguments into options
 * and file names, or stop at the first malformed one; then it checks which options go together,
 * and leaves an --apply run to Applying. An option is identified by the address of its constant,
 * so the table, the map in Given and the checks must refer to the same objects. A refusal is an
 * ordinary return value whose action is Refused, not an exception.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>
#include <variant>

#include "app/utf8.h"
#include "core/text/texts.h"

namespace verify {
namespace {

// value_name does double duty: help shows it, and Read takes a value when it is not empty. An
// option given an empty one would be parsed as a flag.
struct Option {
  std::array<std::string_view, 2> names;  // as typed; a short name first, or only a long one
  std::string_view description;
  std::string_view value_name;  // empty for a flag
};

constexpr Option kHelp{{"-h", "--help"}, texts::kHelpOption, {}};
constexpr Option kVersion{{"-v", "--version"}, texts::kVersionOption, {}};
constexpr Option kBatch{{"--batch"}, texts::kBatchOption, {}};
constexpr Option kSummary{{"--summary"}, texts::kSummaryOption, {}};
constexpr Option kQuiet{{"-q", "--quiet"}, texts::kQuietOption, {}};
constexpr Option kLinesPerCase{
    {"--lines-per-case"}, texts::kLinesPerCaseOption, texts::kLinesPerCaseValue};
constexpr Option kLog{{"--log"}, texts::kLogOption, texts::kLogValue};
constexpr Option kLogEncoding{
    {"--log-encoding"}, texts::kLogEncodingOption, texts::kLogEncodingValue};
constexpr Option kApply{{"--apply"}, texts::kApplyOption, texts::kApplyValue};
constexpr Option kOut{{"--out"}, texts::kOutOption, texts::kLogValue};

// In the order that help lists them.
constexpr std::array<const Option*, 10> kOptions{&kHelp,  &kVersion,      &kBatch, &kSummary,
                                                 &kQuiet, &kLinesPerCase, &kLog,   &kLogEncoding,
                                                 &kApply, &kOut};

// Leaves refusal_for_screens false, so the refusal is for the terminal alone; ParseCommandLine
// sets it afterwards where the file names are at fault.
CommandLine Refused(std::string reason) {
  CommandLine line;
  line.action = CommandLine::Action::Refused;
  line.refusal = std::move(reason);
  return line;
}

// "-h, --help" or "--log <ファイル>".
std::string NamesOf(const Option& option) {
  std::string text(option.names[0]);
  if (!option.names[1].empty()) text.append(", ").append(option.names[1]);
  if (!option.value_name.empty()) text.append(" <").append(option.value_name).append(">");
  return text;
}

std::string Refusal(std::string_view reason, const Option& option) {
  return std::string(reason) + NamesOf(option);
}

// Pads `text` to `columns` terminal columns.
std::string PaddedTo(const std::string& text, int columns) {
  // At least one space is added, so a name wider than the column still stands apart from its
  // description. With 32 columns, "-h, --help" takes 10 and gets 22 spaces.
  return text + std::string(std::max(columns - ColumnsOf(text), 1), ' ');
}

// The options given, each once, with their values as bytes; a flag's value
// is empty.
struct Given {
  // Keyed by the constant's address. The order of the entries means nothing, so look options up
  // and do not iterate.
  std::map<const Option*, std::string> options;
  std::vector<std::string> files;

  bool Has(const Option& option) const { return options.contains(&option); }
};

// Searches kOptions, so an option missing from that list is refused as unknown. An empty `typed`
// would match the unused second name of a one-name option; Read never passes one, since what it
// looks up has at least two bytes.
const Option* Named(std::string_view typed) {
  for (const Option* option : kOptions) {
    if (std::ranges::find(option->names, typed) != option->names.end()) return option;
  }
  return nullptr;
}

// Read by hand: options may come anywhere; "--" ends them. Every argument
// stays the bytes it was, since a name turned into text and back may be the
// name of another file.
std::variant<Given, CommandLine> Read(const std::vector<std::string>& arguments) {
  Given given;
  bool only_files = false;
  // Starts at 1 because the first argument is the program's own name.
  for (std::size_t at = 1; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // A lone "-" and an empty argument count as file names, and so does everything after "--".
    if (only_files || argument.size() < 2 || argument[0] != '-') {
      given.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      only_files = true;
      continue;
    }
    // Only a long option is split, at its first '=': "--log=a=b" gives the name "--log" and the
    // value "a=b". "-q=1" is looked up whole and so is unknown. Without a split, npos makes substr
    // take the whole argument.
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const Option* option = Named(std::string_view(argument).substr(0, equals));
    const bool takes_value = option && !option->value_name.empty();
    // A flag with a value, such as "--quiet=1", is refused as unknown too. The argument may hold
    // any bytes, while a refusal must be UTF-8, hence the replacements.
    if (!option || (!takes_value && equals != std::string::npos)) {
      return Refused(std::string(texts::kUnknownOption) + WithReplacements(argument));
    }
    // Both names lead to the same Option, so "-q --quiet" is refused as given twice.
    if (given.Has(*option)) return Refused(Refusal(texts::kOptionTwice, *option));
    std::string value;
    if (takes_value) {
      if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
      } else if (at + 1 < arguments.size()) {
        // The next argument is the value whatever it looks like: "--log --quiet" names a log
        // "--quiet". Moving `at` keeps it from being read again as an option.
        value = arguments[++at];
      } else {
        return Refused(Refusal(texts::kMissingValue, *option));
      }
      // Catches "--log=" as well as an empty argument after "--log".
      if (value.empty()) return Refused(Refusal(texts::kEmptyValue, *option));
    }
    given.options.emplace(option, std::move(value));
  }
  return given;
}

std::string Lowered(std::string text) {
  // std::tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// --batch --apply: the decisions carry the lines per case, and no log is made.
CommandLine Applying(Given& given) {
  // ParseCommandLine has already made sure of --apply and of exactly two files; with --out checked
  // here, the lookups below find entries that exist.
  if (!given.Has(kOut)) return Refused(std::string(texts::kApplyNeedsOut));
  // A reconciled file has no counts to summarise.
  for (const Option* option : {&kLinesPerCase, &kLog, &kLogEncoding, &kSummary}) {
    if (given.Has(*option)) return Refused(Refusal(texts::kOptionNotWithApply, *option));
  }
  CommandLine line;
  line.action = CommandLine::Action::Batch;
  if (given.Has(kQuiet)) line.batch.output = BatchOutput::Quiet;
  line.batch.file_a = given.files[0];
  line.batch.file_b = given.files[1];
  line.batch.decisions_path = given.options[&kApply];
  line.batch.reconciled_path = given.options[&kOut];
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  std::variant<Given, CommandLine> read = Read(arguments);
  if (CommandLine* refused = std::get_if<CommandLine>(&read)) return *refused;
  Given& given = std::get<Given>(read);

  CommandLine line;
  // Help wins over version, and both win over the checks below, even with three files. They do not
  // win over Read: "--help" beside an unknown option is still refused.
  if (given.Has(kHelp)) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  if (given.Has(kVersion)) {
    line.action = CommandLine::Action::Version;
    return line;
  }
  const bool batch = given.Has(kBatch);
  if (given.files.size() > 2) {
    CommandLine refused = Refused(std::string(texts::kTooManyFiles));
    refused.refusal_for_screens = !batch;
    return refused;
  }
  if (!batch) {
    // The first option in this list that was given is the one named, whatever the order typed.
    for (const Option* option :
         {&kSummary, &kQuiet, &kLinesPerCase, &kLog, &kLogEncoding, &kApply, &kOut}) {
      if (given.Has(*option)) return Refused(Refusal(texts::kOptionNeedsBatch, *option));
    }
    for (const std::string& name : given.files) {
      if (!IsUtf8(name)) {
        CommandLine refused = Refused(std::string(texts::kNameNotUtf8));
        refused.refusal_for_screens = true;
        return refused;
      }
    }
    // None, one or two names get here; the screens take the missing ones as empty.
    line.files = std::move(given.files);
    return line;
  }

  if (given.files.size() != 2) return Refused(std::string(texts::kBatchNeedsTwoFiles));
  // Checked before --apply is dealt with, so this pair gets the same refusal with or without it.
  if (given.Has(kSummary) && given.Has(kQuiet)) {
    return Refused(std::string(texts::kSummaryWithQuiet));
  }
  // Must come before the next check, which refuses --out for every run that is not an --apply.
  if (given.Has(kApply)) return Applying(given);
  if (given.Has(kOut)) return Refused(std::string(texts::kOutNeedsApply));
  const auto encoding = given.options.find(&kLogEncoding);
  // The name is compared in lower case, so "UTF-8" and "Shift_JIS" are accepted. A bad name is
  // refused even when no log is asked for.
  const std::string encoding_name =
      encoding == given.options.end() ? "shift_jis" : Lowered(encoding->second);
  if (encoding_name != "shift_jis" && encoding_name != "utf-8") {
    return Refused(std::string(texts::kBadLogEncoding));
  }
  line.action = CommandLine::Action::Batch;
  line.batch.file_a = given.files[0];
  line.batch.file_b = given.files[1];
  // Passed on as typed; whether it is a usable number is not checked here but left to the run's
  // input check.
  if (given.Has(kLinesPerCase)) line.batch.case_lines = given.options[&kLinesPerCase];
  if (given.Has(kLog)) line.batch.log_path = given.options[&kLog];
  line.batch.log_encoding = encoding_name == "utf-8" ? LogEncoding::Utf8 : LogEncoding::ShiftJis;
  if (given.Has(kSummary)) line.batch.output = BatchOutput::Summary;
  if (given.Has(kQuiet)) line.batch.output = BatchOutput::Quiet;
  return line;
}

std::string HelpText() {
  std::string text = std::string(texts::kUsage) + '\n' + std::string(texts::kOptionsHeading) + '\n';
  for (const Option* option : kOptions) {
    text.append("  ").append(PaddedTo(NamesOf(*option), 32)).append(option->description);
    text += '\n';
  }
  return text;
}

std::string VersionText() {
  return std::string(texts::kProgramName) + ' ' + VERIFIER_VERSION + '\n';
}

}  // namespace verify
