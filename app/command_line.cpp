#include "app/command_line.h"

#include <QCommandLineOption>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>
#include <variant>

#include "core/text/texts.h"
#include "screens/platform/qt_text.h"

namespace verify {
namespace {

struct Options {
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                          FromUtf8(texts::kHelpOption)};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                             FromUtf8(texts::kVersionOption)};
  QCommandLineOption batch{QStringLiteral("batch"), FromUtf8(texts::kBatchOption)};
  QCommandLineOption lines_per_case{QStringLiteral("lines-per-case"),
                                    FromUtf8(texts::kLinesPerCaseOption),
                                    FromUtf8(texts::kLinesPerCaseValue)};
  QCommandLineOption log{QStringLiteral("log"), FromUtf8(texts::kLogOption),
                         FromUtf8(texts::kLogValue)};
  QCommandLineOption log_encoding{QStringLiteral("log-encoding"),
                                  FromUtf8(texts::kLogEncodingOption),
                                  FromUtf8(texts::kLogEncodingValue)};
  QCommandLineOption apply{QStringLiteral("apply"), FromUtf8(texts::kApplyOption),
                           FromUtf8(texts::kApplyValue)};
  QCommandLineOption out{QStringLiteral("out"), FromUtf8(texts::kOutOption),
                         FromUtf8(texts::kLogValue)};

  QList<const QCommandLineOption*> All() const {
    return {&help, &version, &batch, &lines_per_case, &log, &log_encoding, &apply, &out};
  }
};

CommandLine Refused(const QString& reason) {
  CommandLine line;
  line.action = CommandLine::Action::Refused;
  line.refusal = reason;
  return line;
}

// Names as typed: "-h, --help".
QString Dashed(const QStringList& names) {
  QStringList dashed;
  for (const QString& name : names) {
    dashed.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
  }
  return dashed.join(QStringLiteral(", "));
}

// "-h, --help" or "--log <ファイル>".
QString NamesOf(const QCommandLineOption& option) {
  QString text = Dashed(option.names());
  if (!option.valueName().isEmpty()) text += QStringLiteral(" <") + option.valueName() + u'>';
  return text;
}

// Pads `text` to `columns` terminal columns; wide characters take two.
QString PaddedTo(const QString& text, int columns) {
  int width = 0;
  for (QChar c : text) width += c.unicode() >= 0x1100 ? 2 : 1;
  return text + QString(std::max(columns - width, 1), u' ');
}

// The options given, each once, with their values as bytes; a flag's value
// is empty.
struct Given {
  std::map<const QCommandLineOption*, std::string> options;
  std::vector<std::string> files;

  bool Has(const QCommandLineOption& option) const { return options.contains(&option); }
};

const QCommandLineOption* Named(const Options& options, std::string_view typed) {
  for (const QCommandLineOption* option : options.All()) {
    for (const QString& name : option->names()) {
      if (Dashed({name}) == FromUtf8(typed)) return option;
    }
  }
  return nullptr;
}

// Read by hand rather than by QCommandLineParser, which holds every
// argument as a QString and so turns a byte that is not UTF-8 into U+FFFD,
// the name of another file. Options may come anywhere; "--" ends them.
std::variant<Given, CommandLine> Read(const Options& options,
                                      const std::vector<std::string>& arguments) {
  Given given;
  bool only_files = false;
  for (std::size_t at = 1; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (only_files || argument.size() < 2 || argument[0] != '-') {
      given.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      only_files = true;
      continue;
    }
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const QCommandLineOption* option = Named(options, std::string_view(argument).substr(0, equals));
    const bool takes_value = option && !option->valueName().isEmpty();
    if (!option || (!takes_value && equals != std::string::npos)) {
      return Refused(FromUtf8(texts::kUnknownOption) + QString::fromLocal8Bit(argument));
    }
    if (given.Has(*option)) return Refused(FromUtf8(texts::kOptionTwice) + NamesOf(*option));
    std::string value;
    if (takes_value) {
      if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
      } else if (at + 1 < arguments.size()) {
        value = arguments[++at];
      } else {
        return Refused(FromUtf8(texts::kMissingValue) + NamesOf(*option));
      }
      if (value.empty()) return Refused(FromUtf8(texts::kEmptyValue) + NamesOf(*option));
    }
    given.options.emplace(option, std::move(value));
  }
  return given;
}

// The name as a QString, where one holds it exactly.
std::optional<QString> ExactText(const std::string& name) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
  if (decoder.hasError()) return std::nullopt;
  return text;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// --batch --apply: the decisions carry the lines per case, and no log is made.
CommandLine Applying(const Options& options, Given& given) {
  if (!given.Has(options.out)) return Refused(FromUtf8(texts::kApplyNeedsOut));
  for (const QCommandLineOption* option :
       {&options.lines_per_case, &options.log, &options.log_encoding}) {
    if (given.Has(*option)) return Refused(FromUtf8(texts::kOptionNotWithApply) + NamesOf(*option));
  }
  CommandLine line;
  line.action = CommandLine::Action::Batch;
  line.batch.file_a = given.files[0];
  line.batch.file_b = given.files[1];
  line.batch.decisions_path = given.options[&options.apply];
  line.batch.reconciled_path = given.options[&options.out];
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  const Options options;
  std::variant<Given, CommandLine> read = Read(options, arguments);
  if (CommandLine* refused = std::get_if<CommandLine>(&read)) return *refused;
  Given& given = std::get<Given>(read);

  CommandLine line;
  if (given.Has(options.help)) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  if (given.Has(options.version)) {
    line.action = CommandLine::Action::Version;
    return line;
  }
  const bool batch = given.Has(options.batch);
  if (given.files.size() > 2) {
    CommandLine refused = Refused(FromUtf8(texts::kTooManyFiles));
    refused.refusal_for_screens = !batch;
    return refused;
  }
  if (!batch) {
    for (const QCommandLineOption* option : {&options.lines_per_case, &options.log,
                                             &options.log_encoding, &options.apply, &options.out}) {
      if (given.Has(*option)) return Refused(FromUtf8(texts::kOptionNeedsBatch) + NamesOf(*option));
    }
    for (const std::string& name : given.files) {
      std::optional<QString> file = ExactText(name);
      if (!file) {
        CommandLine refused = Refused(FromUtf8(texts::kNameNotUtf8));
        refused.refusal_for_screens = true;
        return refused;
      }
      line.files.append(*file);
    }
    return line;
  }

  if (given.files.size() != 2) return Refused(FromUtf8(texts::kBatchNeedsTwoFiles));
  if (given.Has(options.apply)) return Applying(options, given);
  if (given.Has(options.out)) return Refused(FromUtf8(texts::kOutNeedsApply));
  const auto encoding = given.options.find(&options.log_encoding);
  const std::string encoding_name =
      encoding == given.options.end() ? "shift_jis" : Lowered(encoding->second);
  if (encoding_name != "shift_jis" && encoding_name != "utf-8") {
    return Refused(FromUtf8(texts::kBadLogEncoding));
  }
  line.action = CommandLine::Action::Batch;
  line.batch.file_a = given.files[0];
  line.batch.file_b = given.files[1];
  if (given.Has(options.lines_per_case))
    line.batch.case_lines = given.options[&options.lines_per_case];
  if (given.Has(options.log)) line.batch.log_path = given.options[&options.log];
  line.batch.log_encoding = encoding_name == "utf-8" ? LogEncoding::Utf8 : LogEncoding::ShiftJis;
  return line;
}

QString HelpText() {
  const Options options;
  QString text = FromUtf8(texts::kUsage) + u'\n' + FromUtf8(texts::kOptionsHeading) + u'\n';
  for (const QCommandLineOption* option : options.All()) {
    text += QStringLiteral("  ") + PaddedTo(NamesOf(*option), 32) + option->description() + u'\n';
  }
  return text;
}

QString VersionText() {
  return FromUtf8(texts::kProgramName) + u' ' + QStringLiteral(VERIFIER_VERSION) + u'\n';
}

}  // namespace verify
