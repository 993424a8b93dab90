// The command line read into what the program is to do.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "core/text/texts.h"
#include "screens/platform/qt_text.h"

namespace verify {
namespace {

TEST(CommandLineParse, FilesForTheScreensAndOptionsForTheBatch) {
  CommandLine screens = ParseCommandLine({"prog", "/data/a b.dat", "b.dat"});
  EXPECT_EQ(screens.action, CommandLine::Action::Screens);
  EXPECT_EQ(screens.files, QStringList({"/data/a b.dat", "b.dat"}));

  CommandLine batch = ParseCommandLine({"prog", "--batch", "--lines-per-case", "3", "--log",
                                        "ログ.txt", "--log-encoding", "UTF-8", "a.dat", "b.dat"});
  ASSERT_EQ(batch.action, CommandLine::Action::Batch);
  EXPECT_EQ(batch.batch.file_a, "a.dat");
  EXPECT_EQ(batch.batch.file_b, "b.dat");
  EXPECT_EQ(batch.batch.case_lines, "3");
  EXPECT_EQ(batch.batch.log_path, "ログ.txt");
  EXPECT_EQ(batch.batch.log_encoding, LogEncoding::Utf8);

  CommandLine plain = ParseCommandLine({"prog", "--batch", "a.dat", "--", "-b.dat"});
  ASSERT_EQ(plain.action, CommandLine::Action::Batch);
  EXPECT_EQ(plain.batch.file_b, "-b.dat") << "a name after -- is a file";
  EXPECT_EQ(plain.batch.case_lines, "");
  EXPECT_FALSE(plain.batch.log_path.has_value());
  EXPECT_EQ(plain.batch.log_encoding, LogEncoding::ShiftJis);
}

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
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"prog", "--batch", "--log", log, a, b},
        std::vector<std::string>{"prog", a, "--log=" + log, "--batch", "--", b}}) {
    CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.action, CommandLine::Action::Batch) << ToUtf8(line.refusal);
    EXPECT_EQ(line.batch.file_a, a);
    EXPECT_EQ(line.batch.file_b, b);
    EXPECT_EQ(line.batch.log_path, log);
  }
}

TEST(CommandLineParse, ScreensRefuseANameTheyCannotHoldExactly) {
  for (const std::string& name :
       {std::string("a\xFF.dat"), std::string("\x83\x66.dat"), std::string("\xED\xA0\x80.dat")}) {
    CommandLine line = ParseCommandLine({"prog", "ok.dat", name});
    EXPECT_EQ(line.action, CommandLine::Action::Refused);
    EXPECT_EQ(line.refusal, FromUtf8(texts::kNameNotUtf8));
    EXPECT_TRUE(line.refusal_for_screens) << "said on screen too";
  }
  CommandLine japanese = ParseCommandLine({"prog", "データ/入力Ａ.txt"});
  EXPECT_EQ(japanese.action, CommandLine::Action::Screens);
  EXPECT_EQ(japanese.files, QStringList({"データ/入力Ａ.txt"}));
}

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
    if (row.refusal == texts::kMissingValue) arguments.resize(arguments.size() - 2);
    CommandLine line = ParseCommandLine(arguments);
    const std::string called = ::testing::PrintToString(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Refused) << called;
    EXPECT_TRUE(line.refusal.startsWith(FromUtf8(row.refusal))) << called << ToUtf8(line.refusal);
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
  EXPECT_FALSE(ParseCommandLine({"prog", "--batch", "a.dat", "b.dat"}).batch.decisions_path);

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
    EXPECT_TRUE(line.refusal.startsWith(FromUtf8(row.refusal))) << called << ToUtf8(line.refusal);
  }
}

}  // namespace
}  // namespace verify
