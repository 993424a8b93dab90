// The command line read into what the program is to do.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/utf8.h"
#include "core/text/texts.h"

namespace verify {
namespace {

// Without --batch the names go to the screens; with it they become the two files of the batch. The
// first argument is the program's own name and is not taken for a file.
TEST(CommandLineParse, FilesForTheScreensAndOptionsForTheBatch) {
  CommandLine screens = ParseCommandLine({"prog", "/data/a b.dat", "b.dat"});
  EXPECT_EQ(screens.action, CommandLine::Action::Screens);
  EXPECT_EQ(screens.files, std::vector<std::string>({"/data/a b.dat", "b.dat"}));

  CommandLine batch = ParseCommandLine({"prog", "--batch", "--lines-per-case", "3", "--log",
                                        "ログ.txt", "--log-encoding", "UTF-8", "a.dat", "b.dat"});
  ASSERT_EQ(batch.action, CommandLine::Action::Batch);
  EXPECT_EQ(batch.batch.file_a, "a.dat");
  EXPECT_EQ(batch.batch.file_b, "b.dat");
  // Kept as the text typed, not as a number; the empty text further down means that the option was
  // not given.
  EXPECT_EQ(batch.batch.case_lines, "3");
  EXPECT_EQ(batch.batch.log_path, "ログ.txt");
  EXPECT_EQ(batch.batch.log_encoding, LogEncoding::Utf8);

  // The bare -- ends the options, so "-b.dat" is not read as one. What is left out has its
  // default: no log, and Shift_JIS as its encoding.
  CommandLine plain = ParseCommandLine({"prog", "--batch", "a.dat", "--", "-b.dat"});
  ASSERT_EQ(plain.action, CommandLine::Action::Batch);
  EXPECT_EQ(plain.batch.file_b, "-b.dat") << "a name after -- is a file";
  EXPECT_EQ(plain.batch.case_lines, "");
  EXPECT_FALSE(plain.batch.log_path.has_value());
  EXPECT_EQ(plain.batch.log_encoding, LogEncoding::ShiftJis);
}

// Three files set refusal_for_screens only without --batch. An unknown option does not set it even
// there.
TEST(CommandLineParse, TooManyFilesForTheScreensIsARefusalToShow) {
  CommandLine screens = ParseCommandLine({"prog", "a", "b", "c"});
  EXPECT_EQ(screens.action, CommandLine::Action::Refused);
  EXPECT_TRUE(screens.refusal_for_screens);

  CommandLine batch = ParseCommandLine({"prog", "--batch", "a", "b", "c"});
  EXPECT_EQ(batch.action, CommandLine::Action::Refused);
  EXPECT_FALSE(batch.refusal_for_screens) << "a script reads standard error";

  EXPECT_FALSE(ParseCommandLine({"prog", "--bogus"}).refusal_for_screens);
}

TEST(CommandLineParse, NamesAreTheBytesGiven) {
  // Shift_JIS names from an older share, and a byte that is UTF-8 nowhere.
  const std::string a = "\x83\x66\x81\x5B\x83\x5E.dat";
  const std::string b = "b\xFF.dat";
  const std::string log = "log\xFF.txt";
  // The same request in two orders: options first, the log name an argument of its own; then
  // options among the files, the log name joined by = and a bare -- before the last file. Both
  // must give the same bytes.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"prog", "--batch", "--log", log, a, b},
        std::vector<std::string>{"prog", a, "--log=" + log, "--batch", "--", b}}) {
    CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.action, CommandLine::Action::Batch) << line.refusal;
    EXPECT_EQ(line.batch.file_a, a);
    EXPECT_EQ(line.batch.file_b, b);
    EXPECT_EQ(line.batch.log_path, log);
  }
}

TEST(CommandLineParse, ScreensRefuseANameTheyCannotHoldExactly) {
  // Each name breaks UTF-8 in another way: a byte it does not use, a stray continuation byte, a
  // surrogate (U+D800), a slash in two bytes instead of one, a code past U+10FFFF (0x110000), and
  // the first two bytes of a three-byte character.
  for (const std::string& name :
       {std::string("a\xFF.dat"), std::string("\x83\x66.dat"), std::string("\xED\xA0\x80.dat"),
        std::string("\xC0\xAF.dat"), std::string("\xF4\x90\x80\x80.dat"),
        // Cut short at the end, where a decoder of a stream would wait for more.
        std::string("a.dat\xE3\x81")}) {
    // The first name is good, so the refusal comes from the second.
    CommandLine line = ParseCommandLine({"prog", "ok.dat", name});
    EXPECT_EQ(line.action, CommandLine::Action::Refused);
    EXPECT_EQ(line.refusal, texts::kNameNotUtf8);
    EXPECT_TRUE(line.refusal_for_screens) << "said on screen too";
  }
  CommandLine japanese = ParseCommandLine({"prog", "データ/入力Ａ.txt", "\xF0\x9F\x98\x80.dat"});
  EXPECT_EQ(japanese.action, CommandLine::Action::Screens);
  EXPECT_EQ(japanese.files,
            std::vector<std::string>({"データ/入力Ａ.txt", "\xF0\x9F\x98\x80.dat"}));
}

TEST(CommandLineParse, AnUnknownOptionIsToldWithEveryByteThatIsNotUtf8AsOneReplacement) {
  const std::string kReplaced = "\xEF\xBF\xBD";
  // One U+FFFD stands for each bad byte, not for each bad sequence: E3 81 gives two and ED A0 80
  // three. The ( after E3 81 is no continuation byte, so it is kept. FF and b are in separate
  // literals because b would be read as another hexadecimal digit of the escape.
  const struct Row {
    std::string typed, told;
  } rows[] = {
      {"--bogus", "--bogus"},
      {"--ログ", "--ログ"},
      {"--a\xFF"
       "b",
       "--a" + kReplaced + "b"},
      {"--a\xE3\x81(", "--a" + kReplaced + kReplaced + "("},
      {"--a\xE3\x81", "--a" + kReplaced + kReplaced},
      {"--a\xC0\xAF", "--a" + kReplaced + kReplaced},
      {"--a\xED\xA0\x80", "--a" + kReplaced + kReplaced + kReplaced},
      {"--a\xF0\x9F\x98\x80", "--a\xF0\x9F\x98\x80"},
  };
  for (const Row& row : rows) {
    CommandLine line = ParseCommandLine({"prog", row.typed});
    EXPECT_EQ(line.action, CommandLine::Action::Refused) << row.typed;
    EXPECT_EQ(line.refusal, std::string(texts::kUnknownOption) + row.told) << row.typed;
  }
}

TEST(CommandLineParse, HelpLinesUpEveryDescriptionInOneTerminalColumn) {
  const std::string help = HelpText();
  const std::size_t options = help.find(texts::kOptionsHeading);
  ASSERT_NE(options, std::string::npos);
  std::size_t lines = 0;
  // Begins on the line after the heading. The help has to end in a line feed: otherwise end would
  // be npos at the last line, and npos + 1 is 0, the start of the text.
  for (std::size_t at = help.find('\n', options) + 1; at < help.size(); ++lines) {
    const std::size_t end = help.find('\n', at);
    const std::string line = help.substr(at, end - at);
    at = end + 1;
    // The description starts after the run of blanks that follows the names.
    const std::size_t names_end = line.find("  ", 2);
    // names_end was searched from offset 2, past the indent, for two blanks together, so a single
    // blank between an option and its value does not end the names.
    const std::size_t description = line.find_first_not_of(' ', names_end);
    ASSERT_NE(description, std::string::npos) << line;
    // Columns are counted, not bytes, because a Japanese character takes three bytes in UTF-8 but
    // two columns of a terminal.
    EXPECT_EQ(ColumnsOf(line.substr(0, description)), 34) << line;
  }
  // A line added under the heading or taken away changes this number.
  EXPECT_EQ(lines, 10u);
}

// The arguments of a row go between --batch and the two files, so the row that holds --batch alone
// gives it twice. The spellings --log=a.txt and --log b.txt count as the same option.
TEST(CommandLineParse, AnOptionTwiceOrAnEmptyValueIsRefused) {
  struct Row {
    std::vector<std::string> arguments;
    std::string_view refusal;
  } rows[] = {
      {{"--log", "a.txt", "--log", "b.txt"}, texts::kOptionTwice},
      {{"--log=a.txt", "--log", "b.txt"}, texts::kOptionTwice},
      {{"--lines-per-case", "2", "--lines-per-case", "3"}, texts::kOptionTwice},
      {{"--log-encoding", "utf-8", "--log-encoding", "shift_jis"}, texts::kOptionTwice},
      {{"--batch"}, texts::kOptionTwice},
      {{"--lines-per-case", ""}, texts::kEmptyValue},
      {{"--lines-per-case="}, texts::kEmptyValue},
      {{"--log", ""}, texts::kEmptyValue},
      {{"--log-encoding", ""}, texts::kEmptyValue},
      {{"--log"}, texts::kMissingValue},
      {{"--batch=yes"}, texts::kUnknownOption},
  };
  for (const Row& row : rows) {
    std::vector<std::string> arguments{"prog", "--batch"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    arguments.insert(arguments.end(), {"a.dat", "b.dat"});
    // With the files in place --log would take a.dat as its value. Dropping the last two
    // arguments, from five to three, leaves it at the end with none.
    if (row.refusal == texts::kMissingValue) arguments.resize(arguments.size() - 2);
    CommandLine line = ParseCommandLine(arguments);
    const std::string called = ::testing::PrintToString(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Refused) << called;
    // Only the beginning is compared, since a refusal may go on with the option, as the one for an
    // unknown option does.
    EXPECT_TRUE(line.refusal.starts_with(row.refusal)) << called << line.refusal;
  }
}

TEST(CommandLineParse, SummaryOrQuietSayWhatStandardOutputHolds) {
  const struct Row {
    std::vector<std::string> options;
    BatchOutput output;
  } rows[] = {
      {{}, BatchOutput::Messages},
      {{"--summary"}, BatchOutput::Summary},
      {{"--quiet"}, BatchOutput::Quiet},
      {{"-q"}, BatchOutput::Quiet},
  };
  for (const Row& row : rows) {
    // --batch stands between the files and the row's option after them, so the order is shown not
    // to matter.
    std::vector<std::string> arguments{"prog", "a.dat", "--batch", "b.dat"};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.action, CommandLine::Action::Batch) << line.refusal;
    EXPECT_EQ(line.batch.output, row.output) << ::testing::PrintToString(row.options);
  }
  // --quiet is accepted with --apply, while --summary is refused with it below.
  CommandLine quiet_apply = ParseCommandLine(
      {"prog", "--batch", "-q", "--apply", "d.txt", "--out", "f.dat", "a.dat", "b.dat"});
  ASSERT_EQ(quiet_apply.action, CommandLine::Action::Batch) << quiet_apply.refusal;
  EXPECT_EQ(quiet_apply.batch.output, BatchOutput::Quiet);

  const struct Refusal {
    std::vector<std::string> arguments;
    std::string_view refusal;
  } refusals[] = {
      {{"--summary", "a.dat", "b.dat"}, texts::kOptionNeedsBatch},
      {{"--quiet", "a.dat"}, texts::kOptionNeedsBatch},
      {{"--batch", "--summary", "--quiet", "a.dat", "b.dat"}, texts::kSummaryWithQuiet},
      {{"--batch", "--summary", "--apply", "d.txt", "--out", "f.dat", "a.dat", "b.dat"},
       texts::kOptionNotWithApply},
  };
  for (const Refusal& row : refusals) {
    std::vector<std::string> arguments{"prog"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    CommandLine line = ParseCommandLine(arguments);
    const std::string called = ::testing::PrintToString(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Refused) << called;
    EXPECT_TRUE(line.refusal.starts_with(row.refusal)) << called << line.refusal;
  }
}

TEST(CommandLineParse, ApplyTakesDecisionsAndAnOutputAndNothingOfAComparison) {
  CommandLine apply = ParseCommandLine(
      {"prog", "--batch", "--apply", "a.dat.decisions.txt", "--out=fixed.dat", "a.dat", "b.dat"});
  ASSERT_EQ(apply.action, CommandLine::Action::Batch);
  EXPECT_EQ(apply.batch.decisions_path, "a.dat.decisions.txt");
  EXPECT_EQ(apply.batch.reconciled_path, "fixed.dat");
  EXPECT_EQ(apply.batch.file_a, "a.dat");
  EXPECT_EQ(apply.batch.file_b, "b.dat");
  // A plain comparison has no decisions path, which tells the two kinds of batch run apart.
  EXPECT_FALSE(ParseCommandLine({"prog", "--batch", "a.dat", "b.dat"}).batch.decisions_path);

  // Each row departs from the accepted command line in one way: no --out, no --apply, no --batch,
  // one file, an option of a comparison added, or an empty value.
  struct Row {
    std::vector<std::string> arguments;
    std::string_view refusal;
  } rows[] = {
      {{"--batch", "--apply", "d.txt", "a.dat", "b.dat"}, texts::kApplyNeedsOut},
      {{"--batch", "--out", "f.dat", "a.dat", "b.dat"}, texts::kOutNeedsApply},
      {{"--apply", "d.txt", "--out", "f.dat", "a.dat", "b.dat"}, texts::kOptionNeedsBatch},
      {{"--batch", "--apply", "d.txt", "--out", "f.dat", "a.dat"}, texts::kBatchNeedsTwoFiles},
      {{"--batch", "--apply", "d.txt", "--out", "f.dat", "--log", "l.txt", "a.dat", "b.dat"},
       texts::kOptionNotWithApply},
      {{"--batch", "--apply", "d.txt", "--out", "f.dat", "--lines-per-case", "2", "a.dat", "b.dat"},
       texts::kOptionNotWithApply},
      {{"--batch", "--apply", "", "--out", "f.dat", "a.dat", "b.dat"}, texts::kEmptyValue},
  };
  for (const Row& row : rows) {
    std::vector<std::string> arguments{"prog"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    CommandLine line = ParseCommandLine(arguments);
    const std::string called = ::testing::PrintToString(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Refused) << called;
    EXPECT_TRUE(line.refusal.starts_with(row.refusal)) << called << line.refusal;
  }
}

}  // namespace
}  // namespace verify
