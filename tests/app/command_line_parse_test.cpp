// The command line read into what the program is to do.
#include <gtest/gtest.h>

#include "command_line.h"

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

}  // namespace
}  // namespace verify
