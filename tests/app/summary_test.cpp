// --summary and --quiet as a script sees them: one line of fields for each
// run, or nothing at all, with the exit status and the trouble on standard
// error as without them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "tests/app/batch_in_folder.h"

namespace verify {
namespace {

using ::testing::IsEmpty;

std::string Sjis(std::string_view utf8) { return cp932::Encode(utf8); }

using Summary = testing::BatchInFolder;

struct Ending {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string line;
};

TEST_F(Summary, EachEndingHasItsLineAndQuietLeavesTheStatusAlone) {
  folder.Write("same_a.txt", "abc\r\nxy\r\n");
  folder.Write("same_b.txt", "abc\r\nxy\r\n");
  folder.Write("lines_a.txt", "a\r\nb\r\nc\r\n");
  folder.Write("lines_b.txt", "a\r\n");
  folder.Write("columns_a.txt", "ab\r\ncd\r\n");
  folder.Write("columns_b.txt", "abc\r\ncd\r\n");
  // Two lines differ in three characters, one of them of two bytes.
  folder.Write("data_a.txt", Sjis("漢字x\r\nabc\r\n同じ\r\n"));
  folder.Write("data_b.txt", Sjis("漢宇y\r\nabd\r\n同じ\r\n"));
  const Ending endings[] = {
      {"same", {"same_a.txt", "same_b.txt"}, 0, "same\tsame_a.txt\tsame_b.txt\t2\t2\t0\t0\t"},
      {"same, its log saved",
       {"--log", "same.log", "same_a.txt", "same_b.txt"},
       0,
       "same\tsame_a.txt\tsame_b.txt\t2\t2\t0\t0\tsame.log"},
      {"line counts differ",
       {"--log", "lines.log", "lines_a.txt", "lines_b.txt"},
       1,
       "lines\tlines_a.txt\tlines_b.txt\t3\t1\t-\t-\tlines.log"},
      {"column counts differ",
       {"columns_a.txt", "columns_b.txt"},
       1,
       "columns\tcolumns_a.txt\tcolumns_b.txt\t2\t2\t-\t-\t"},
      {"data differs",
       {"--log", "data.log", "data_a.txt", "data_b.txt"},
       1,
       "data\tdata_a.txt\tdata_b.txt\t3\t3\t2\t3\tdata.log"},
      {"an input missing",
       {"same_a.txt", "missing.txt"},
       2,
       "trouble\tsame_a.txt\tmissing.txt\t-\t-\t-\t-\t"},
      {"a log refused before any stage",
       {"--log", "data_b.txt", "data_a.txt", "data_b.txt"},
       2,
       "trouble\tdata_a.txt\tdata_b.txt\t-\t-\t-\t-\t"},
  };
  for (const Ending& ending : endings) {
    const testing::ProcessResult messages = Run(ending.arguments);
    std::vector<std::string> summary_arguments = ending.arguments;
    summary_arguments.insert(summary_arguments.begin(), "--summary");
    const testing::ProcessResult summary = Run(summary_arguments);
    EXPECT_EQ(summary.status, ending.status) << ending.name;
    EXPECT_EQ(summary.out, ending.line + "\n") << ending.name;
    EXPECT_EQ(summary.err, messages.err) << ending.name;
    EXPECT_EQ(summary.err.empty(), ending.status != 2) << ending.name << summary.err;

    for (const char* quiet : {"-q", "--quiet"}) {
      std::vector<std::string> quiet_arguments = ending.arguments;
      quiet_arguments.push_back(quiet);
      const testing::ProcessResult result = Run(quiet_arguments);
      EXPECT_EQ(result.status, ending.status) << ending.name << quiet;
      EXPECT_THAT(result.out, IsEmpty()) << ending.name << quiet;
      EXPECT_EQ(result.err, messages.err) << ending.name << quiet;
    }
  }
  for (const char* log : {"same.log", "lines.log", "data.log"}) {
    EXPECT_TRUE(std::filesystem::exists(folder / log)) << "named in its line: " << log;
  }
}

// A name may hold any byte but a zero: the bytes that would end a field or
// the line are escaped, and a backslash too so that the escapes read back;
// the others, Shift_JIS ones included, stay as they are.
TEST_F(Summary, NamesOfAnyBytesKeepTheRunOnOneLineOfEightFields) {
  const std::string a = "tab\there.txt";
  const std::string b = "new\nline\\\r\x83\x5C.txt";  // "ソ" ends in a backslash's byte
  const std::string log = "log\t.txt";
  folder.Write(a, "abc\r\n");
  folder.Write(b, "abd\r\n");
  const testing::ProcessResult result = Run({"--summary", "--log", log, a, b});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out,
            "data\ttab\\there.txt\tnew\\nline\\\\\\r\x83\\\\.txt\t1\t1\t1\t1\tlog\\t.txt\n");
  EXPECT_TRUE(std::filesystem::exists(folder / log));
}

}  // namespace
}  // namespace verify
