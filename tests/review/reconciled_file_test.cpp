// The reconciled file against small pairs: what each decision makes of a
// line, line ends as File A has them, and refusal of decisions made for
// other files with any earlier file at the name left whole.
#include "core/review/reconciled_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/review/decisions_file.h"
#include "core/text/cp932.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::ReadFile;
using testing::TempFolder;

// Put at the output name before each refused run and compared afterwards, so a refusal that had
// already emptied or replaced the file would show.
const std::string kOlder = "older reconciled\r\n";

// One decision in a table row. `line_a` and `line_b` are the texts it was made against, which need
// not be what the files hold: the refusal rows rely on that. `own` counts only with Choice::Own.
struct Decided {
  LineNumber line;
  Choice choice;
  std::string line_a, line_b, own;
};

class Reconciling : public ::testing::Test {
 protected:
  // Writes the pair and decisions for it, as a review of it would make them.
  Decisions Pair(const std::string& a, const std::string& b, const std::vector<Decided>& decided) {
    // Both files must be on disk before ReviewedFileOf looks at them below. A file written again
    // after this call no longer matches the decisions returned.
    file_a = folder.Write("a.txt", a);
    file_b = folder.Write("b.txt", b);
    Decisions decisions;
    decisions.file_a = ReviewedFileOf(SystemIo(), file_a, FileRole::FileA);
    decisions.file_b = ReviewedFileOf(SystemIo(), file_b, FileRole::FileB);
    for (const Decided& d : decided) {
      // Keyed by line number, so a second decision for the same line would replace the first. The
      // last two values are the same for each decision, and no test here checks them.
      decisions.lines[d.line] = {d.choice, d.line_a, d.line_b, d.own, 1700000000, "u"};
    }
    return decisions;
  }
  // Works on the pair that the latest Pair call wrote, and returns the number of differing lines
  // left without a decision.
  LineNumber Write(const Decisions& decisions) {
    return WriteReconciledFile(SystemIo(), file_a, file_b, decisions, out);
  }

  TempFolder folder;
  std::string file_a, file_b;
  // Built from `folder`, so it must stay declared after it: members are initialized in order of
  // declaration.
  const std::string out = folder / "reconciled.txt";
};

TEST_F(Reconciling, EachDecidedLineHoldsItsChoiceAndEveryOtherLineIsFileAs) {
  // ≒ in its NEC and its IBM coding: one character, no difference.
  const std::string kNec = "\x81\xE0", kIbm = "\x87\x90";
  // The twin codings row means something only while both byte pairs give one key, so the test
  // stops here if they do not.
  ASSERT_EQ(cp932::CharKey({{0x81, 0xE0}, 2}), cp932::CharKey({{0x87, 0x90}, 2}));
  const struct Row {
    const char* name;
    std::string a, b;
    std::vector<Decided> decided;
    std::string reconciled;
    LineNumber undecided;
  } rows[] = {
      {"no decisions", "abc\r\nxyz\r\n", "abd\r\nxyz\r\n", {}, "abc\r\nxyz\r\n", 1},
      {"File A's line",
       "abc\r\nxyz\r\n",
       "abd\r\nxyz\r\n",
       {{1, Choice::FileA, "abc", "abd", ""}},
       "abc\r\nxyz\r\n",
       0},
      {"File B's line",
       "abc\r\nxyz\r\n",
       "abd\r\nxyz\r\n",
       {{1, Choice::FileB, "abc", "abd", ""}},
       "abd\r\nxyz\r\n",
       0},
      {"an own text",
       "abc\r\nxyz\r\n",
       "abd\r\nxyz\r\n",
       {{1, Choice::Own, "abc", "abd", "abe"}},
       "abe\r\nxyz\r\n",
       0},
      {"an own text of another length",
       "abc\r\nxyz\r\n",
       "abd\r\nxyz\r\n",
       {{1, Choice::Own, "abc", "abd", ""}},
       "\r\nxyz\r\n",
       0},
      {"own texts with tabs and kanji",
       "a\r\nb\r\n",
       "c\r\nd\r\n",
       {{1, Choice::Own, "a", "c", "\t\x95\x5C"}, {2, Choice::Own, "b", "d", "\\"}},
       "\t\x95\x5C\r\n\\\r\n",
       0},
      {"File A's line ends, of every kind",
       "abc\nxyz\r\nuvw\rlast",
       "abd\r\nxyq\nuvw\r\nlasT",
       {{1, Choice::FileB, "abc", "abd", ""}, {4, Choice::Own, "last", "lasT", "LAST"}},
       "abd\nxyz\r\nuvw\rLAST",
       1},
      {"a last line without line end, decided",
       "ab\r\ncd",
       "ab\r\nce",
       {{2, Choice::FileB, "cd", "ce", ""}},
       "ab\r\nce",
       0},
      {"an empty last line", "a\r\n\r\n", "b\r\n\r\n", {}, "a\r\n\r\n", 1},
      {"twin codings differ in no character", kNec + "\r\n", kIbm + "\r\n", {}, kNec + "\r\n", 0},
      {"empty files", "", "", {}, "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Writes both inputs afresh, so rows can share one folder and one output name.
    const Decisions decisions = Pair(row.a, row.b, row.decided);
    EXPECT_EQ(Write(decisions), row.undecided);
    EXPECT_EQ(ReadFile(out), row.reconciled);
  }
}

TEST_F(Reconciling, DecisionsForOtherFilesAreRefusedAndTheEarlierFileStaysWhole) {
  const std::string a = "abc\r\nxyz\r\n", b = "abd\r\nxyz\r\n";
  const struct Row {
    const char* name;
    std::string a, b;  // the pair as it is when the reconciled file is made
    std::vector<Decided> decided;
    FileRole file;
    // The rows with 0 have no decisions at all, so only the differing number of lines can cause
    // the refusal.
    LineNumber line;  // of the ChangedLine; 0 for a whole file that changed
  } rows[] = {
      {"File A's decided line changed",
       a,
       b,
       {{1, Choice::FileB, "abX", "abd", ""}},
       FileRole::FileA,
       1},
      {"File B's decided line changed",
       a,
       b,
       {{1, Choice::FileB, "abc", "abX", ""}},
       FileRole::FileB,
       1},
      {"a decided line beyond File A's end",
       a,
       b,
       {{3, Choice::FileB, "", "", ""}},
       FileRole::FileA,
       3},
      {"File B with fewer lines", a, "abd\r\n", {}, FileRole::FileB, 0},
      {"File B with more lines", a, b + "more\r\n", {}, FileRole::FileB, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Decisions decisions = Pair(row.a, row.b, row.decided);
    // Put back for each row, so that one row's failure cannot spoil the next.
    folder.Write("reconciled.txt", kOlder);
    try {
      Write(decisions);
      ADD_FAILURE() << "not refused";
    } catch (const ChangedLine& error) {
      EXPECT_EQ(error.file(), row.file);
      EXPECT_EQ(error.line(), row.line);
    } catch (const FileError& error) {
      EXPECT_EQ(error.kind(), FileError::Kind::Changed);
      EXPECT_EQ(error.file(), row.file);
      // A row that names a line must be refused with ChangedLine; arriving here with one fails.
      EXPECT_EQ(row.line, 0);
    }
    EXPECT_EQ(ReadFile(out), kOlder);
    // Also shows that a refusal leaves no temporary file behind.
    EXPECT_THAT(folder.Entries(),
                ::testing::UnorderedElementsAre("a.txt", "b.txt", "reconciled.txt"));
  }

  // Either file changed since the decisions: refused before anything is read.
  for (const char* changed : {"a.txt", "b.txt"}) {
    SCOPED_TRACE(changed);
    const Decisions decisions = Pair(a, b, {{1, Choice::FileB, "abc", "abd", ""}});
    folder.Write(changed, "abd\r\nxyz\r\n\r\n");
    try {
      Write(decisions);
      ADD_FAILURE() << "not refused";
    } catch (const FileError& error) {
      EXPECT_EQ(error.kind(), FileError::Kind::Changed);
      // `changed` is a pointer; the std::string makes this compare characters, not addresses.
      EXPECT_EQ(error.file(), changed == std::string("a.txt") ? FileRole::FileA : FileRole::FileB);
    }
    // Still the file that the last row above put there.
    EXPECT_EQ(ReadFile(out), kOlder);
  }
}

TEST_F(Reconciling, NeverOverAFileOfTheRun) {
  const Decisions decisions = Pair("abc\r\n", "abd\r\n", {});
  folder.Write("cmp_out.txt", kOlder);
  // The last name is File A spelled another way, which a plain comparison of path strings would
  // let through.
  for (const std::string& run_file : {file_a, file_b, folder / "cmp_out.txt", folder / "./a.txt"}) {
    SCOPED_TRACE(run_file);
    // Called directly, since the fixture's Write has a fixed output name.
    EXPECT_THROW(WriteReconciledFile(SystemIo(), file_a, file_b, decisions, run_file),
                 OutputIsRunFile);
  }
  EXPECT_EQ(ReadFile(file_a), "abc\r\n");
  EXPECT_EQ(ReadFile(file_b), "abd\r\n");
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), kOlder);
}

}  // namespace
}  // namespace verify
