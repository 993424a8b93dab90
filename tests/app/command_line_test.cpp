// What the command line answers without a display: help, version, refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/text/texts.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::RunWithoutDisplay;
using testing::TempFolder;

// One run of the program and what it must answer. Each text is matched as a part, so one message
// can be checked in several rows, as the two for --bogus do: one for the option's name, one for
// the pointer to the help.
struct Row {
  std::vector<std::string> arguments;
  // 0 where the question is answered on standard output, 2 where the run is refused on standard
  // error.
  int status;
  std::string out;  // a part of standard output; empty: nothing printed there
  std::string err;  // a part of standard error; empty: nothing printed there
};

TEST(CommandLine, AnswersWithoutADisplay) {
  const std::string kSeeHelp(texts::kSeeHelp);
  const Row rows[] = {
      {{"--help"}, 0, "--batch [オプション] ファイルA ファイルB", ""},
      {{"-h"}, 0, "--log-encoding <文字コード>", ""},
      {{"--version"}, 0, "double-entry-verifier 1.0.0\n", ""},
      {{"-v"}, 0, "1.0.0", ""},
      {{}, 2, "", std::string(texts::kNoDisplay)},
      {{"a.txt", "b.txt"}, 2, "", std::string(texts::kNoDisplay)},
      {{"--bogus"}, 2, "", "--bogus"},
      {{"--bogus"}, 2, "", kSeeHelp},
      {{"a", "b", "c"}, 2, "", std::string(texts::kTooManyFiles)},
      {{"--batch", "a.txt"}, 2, "", std::string(texts::kBatchNeedsTwoFiles)},
      {{"--log", "x.txt", "a.txt", "b.txt"}, 2, "", "--log <ファイル>"},
      {{"--lines-per-case", "2"}, 2, "", std::string(texts::kOptionNeedsBatch)},
      {{"--batch", "--log-encoding", "latin1", "a", "b"},
       2,
       "",
       std::string(texts::kBadLogEncoding)},
      {{"--batch", "a", "b", "--log"}, 2, "", "--log"},
  };
  // Shared by all rows and never filled: the file names in the rows exist nowhere in it, so no
  // expected answer may depend on reading them.
  TempFolder folder;
  for (const Row& row : rows) {
    // The program's own path goes first, so the row with no arguments still runs it, alone.
    std::vector<std::string> argv{VERIFIER_PROGRAM};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    const testing::ProcessResult result = RunWithoutDisplay(argv, folder.path().string());
    const std::string called = ::testing::PrintToString(row.arguments);
    EXPECT_EQ(result.status, row.status) << called << "\n" << result.err;
    // An empty text needs its own check: every string contains the empty one, so HasSubstr would
    // pass whatever was printed.
    if (row.out.empty()) {
      EXPECT_THAT(result.out, IsEmpty()) << called;
    } else {
      EXPECT_THAT(result.out, HasSubstr(row.out)) << called;
    }
    if (row.err.empty()) {
      EXPECT_THAT(result.err, IsEmpty()) << called;
    } else {
      EXPECT_THAT(result.err, HasSubstr(row.err)) << called;
    }
  }
  // Looked at once after the last row, so a file left by any run fails here, without telling which
  // row left it.
  EXPECT_THAT(folder.Entries(), IsEmpty()) << "nothing is written";
}

}  // namespace
}  // namespace verify
