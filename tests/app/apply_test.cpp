// --apply through the batch executable: the reconciled file written from a
// decisions file, and every refusal told on standard error with status 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/review/decisions_file.h"
#include "core/text/texts.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::IsEmpty;
using testing::ReadFile;
using testing::TempFolder;
using ::testing::UnorderedElementsAre;

// Gives a std::string, so that a text can be joined to others with +.
std::string S(std::string_view text) { return std::string(text); }

const std::string kProgram = "double-entry-verifier: ";
const std::string kA = "abc\r\nxyz\nuvw\r\n";
const std::string kB = "abd\r\nxyq\r\nuvw\r\n";

// The folder of the pair is also the program's working directory, so names on the command line and
// in messages are relative. RunApply reads the decisions file that Decide saves there.
class Apply : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("a.txt", kA);
    folder.Write("b.txt", kB);
  }
  // Decisions for the pair as it is now, saved as a review saves them.
  void Decide(const std::map<LineNumber, Decision>& lines) {
    Decisions decisions;
    decisions.file_a = ReviewedFileOf(SystemIo(), folder / "a.txt", FileRole::FileA);
    decisions.file_a.name = "a.txt";
    decisions.file_b = ReviewedFileOf(SystemIo(), folder / "b.txt", FileRole::FileB);
    decisions.file_b.name = "b.txt";
    decisions.lines = lines;
    SaveDecisions(SystemIo(), folder / "a.txt.decisions.txt", decisions, 0600);
  }
  testing::ProcessResult Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {VERIFIER_PROGRAM, "--batch"});
    return testing::RunWithoutDisplay(arguments, folder.path().string());
  }
  testing::ProcessResult RunApply() {
    return Run({"--apply", "a.txt.decisions.txt", "--out", "fixed.txt", "a.txt", "b.txt"});
  }

  TempFolder folder;
};

TEST_F(Apply, WritesTheReconciledFileAndTellsTheUndecidedLines) {
  Decide({{1, {Choice::FileB, "abc", "abd", "", 0, "u"}}});
  testing::ProcessResult result = RunApply();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(folder / "fixed.txt"), "abd\r\nxyz\nuvw\r\n");
  EXPECT_EQ(result.out, S(texts::kReconciledWritten) + "fixed.txt\n");
  EXPECT_EQ(result.err,
            kProgram + S(texts::kUndecidedBefore) + "1" + S(texts::kUndecidedAfter) + "\n");
  // Quiet: the status alone, and still the warning.
  const testing::ProcessResult quiet =
      Run({"--quiet", "--apply", "a.txt.decisions.txt", "--out", "fixed.txt", "a.txt", "b.txt"});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_THAT(quiet.out, IsEmpty());
  EXPECT_EQ(quiet.err, result.err);

  Decide({{1, {Choice::FileB, "abc", "abd", "", 0, "u"}},
          {2, {Choice::Own, "xyz", "xyq", "xyw", 0, "u"}}});
  result = RunApply();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(folder / "fixed.txt"), "abd\r\nxyw\nuvw\r\n");
  EXPECT_THAT(result.err, IsEmpty());
}

TEST_F(Apply, DecisionsForOtherFilesOrThatDoNotReadAreRefused) {
  // An earlier result, which a refused run must leave as it is.
  folder.Write("fixed.txt", "earlier\r\n");
  struct Row {
    const char* name;
    std::function<void()> prepare;
    std::string err;
  } rows[] = {
      {"a decided line that File A no longer has",
       [&] {
         Decide({{2, {Choice::FileB, "xyZ", "xyq", "", 0, "u"}}});
       },
       "a.txt: 2" + S(texts::kLineNotAsDecided)},
      {"a decided line that File B no longer has",
       [&] {
         Decide({{2, {Choice::FileB, "xyz", "xyQ", "", 0, "u"}}});
       },
       "b.txt: 2" + S(texts::kLineNotAsDecided)},
      {"File B changed since",
       [&] {
         // Saved before the file is written, so that the decisions record the shorter File B.
         Decide({});
         folder.Write("b.txt", kB + "more\r\n");
       },
       "b.txt: " + S(texts::kWasChanged)},
      {"not a decisions file", [&] { folder.Write("a.txt.decisions.txt", "File A : a.txt\r\n"); },
       "a.txt.decisions.txt: 1" + S(texts::kDecisionsAtLine) + S(texts::kNotDecisionsFile)},
      {"no decisions file", [&] { std::filesystem::remove(folder / "a.txt.decisions.txt"); },
       "a.txt.decisions.txt: " + S(texts::kNoSuchFile)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Takes away the line that the third row adds, before prepare records the files again.
    folder.Write("b.txt", kB);
    row.prepare();
    testing::ProcessResult result = RunApply();
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.out, IsEmpty());
    EXPECT_EQ(result.err, kProgram + row.err + "\n");
    EXPECT_EQ(ReadFile(folder / "fixed.txt"), "earlier\r\n");
  }

  // The last row removed the decisions file, so it is saved anew for the restored pair.
  Decide({});
  folder.Write("kept.decisions", ReadFile(folder / "a.txt.decisions.txt"));
  // "./a.txt" is a file of the run under another spelling. cmp_out.txt does not exist here and is
  // refused all the same.
  for (const char* run_file : {"a.txt", "b.txt", "cmp_out.txt", "./a.txt", "a.txt.decisions.txt"}) {
    SCOPED_TRACE(run_file);
    testing::ProcessResult result =
        Run({"--apply", "a.txt.decisions.txt", "--out", run_file, "a.txt", "b.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, kProgram + S(texts::kReconciledOverRunFile) + "\n");
  }
  // Decisions kept elsewhere are not replaced by what is made of them either.
  testing::ProcessResult over_own =
      Run({"--apply", "kept.decisions", "--out", "kept.decisions", "a.txt", "b.txt"});
  EXPECT_EQ(over_own.status, 2);
  EXPECT_EQ(over_own.err, kProgram + S(texts::kReconciledOverRunFile) + "\n");
  EXPECT_EQ(ReadFile(folder / "a.txt"), kA);
  EXPECT_EQ(ReadFile(folder / "b.txt"), kB);
  EXPECT_EQ(ReadFile(folder / "kept.decisions"), ReadFile(folder / "a.txt.decisions.txt"));
  // No cmp_out.txt was made, and fixed.txt is the one written at the start.
  EXPECT_THAT(folder.Entries(), UnorderedElementsAre("a.txt", "b.txt", "a.txt.decisions.txt",
                                                     "kept.decisions", "fixed.txt"));
}

}  // namespace
}  // namespace verify
