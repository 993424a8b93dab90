// The decisions file: every line text back byte for byte, readable in an
// editor, a clear reason for a file that does not read, and refusal of a
// pair that changed since.
#include "core/review/decisions_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/text/cp932.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::ReadFile;
using testing::TempFolder;

// 表 and ソ end in 0x5C, the byte of "\"; 0x81 alone is a lead byte
// without its trail byte.
const std::string kHyou = "\x95\x5C";
const std::string kSo = "\x83\x5C";

// Each file is given as name, size and modification time in nanoseconds. The 19-digit time has
// more digits than a double can hold exactly, so a detour through floating point would show in the
// comparisons.
Decisions Sample() {
  Decisions decisions;
  decisions.file_a = {"data/a.txt", 120, 1700000000123456789};
  decisions.file_b = {"data/b.txt", 121, 1700000001000000000};
  decisions.case_lines = 3;
  return decisions;
}

TEST(DecisionsFile, EveryLineTextComesBackByteForByte) {
  // Texts chosen to collide with the format: tabs separate fields, a backslash starts an escape,
  // and 0x5C may also be the second half of a kanji. The last row looks like a header line. One
  // literal is split after \x95 because the "a" would otherwise be read as a further hex digit.
  const struct Row {
    const char* name;
    std::string text;
  } rows[] = {
      {"empty", ""},
      {"plain", "abc 123"},
      {"tabs", "\ta\t\tb\t"},
      {"backslashes", "\\\\a\\t\\x41\\"},
      {"control bytes", std::string("\x01\x1B\x7F\0z", 5)},
      {"kanji ending in 0x5C", kHyou + "示" + kSo + "\\" + kHyou},
      {"kanji before an escape", kHyou + "\t" + kSo + "\\x"},
      {"lone lead bytes",
       "\x81\t\x81\\\x95"
       "a\x81"},
      {"unassigned bytes", "\x80\xA0\xFD\xFE\xFF"},
      {"half-width kana", "\xB1\xB2\xB3"},
      {"a name-like text", "file-a\t1\t2\tx"},
  };
  TempFolder folder;
  Decisions decisions = Sample();
  LineNumber line = 1;
  for (const Row& row : rows) {
    Decision& decision = decisions.lines[line];
    // Line numbers go 1, 8, 15 and so on; as 7 leaves 1 when divided by 3, the choice runs through
    // the values 1, 2, 0 in turn.
    decision.choice = static_cast<Choice>(line % 3);
    decision.line_a = row.text;
    // The added "b" and "o" make the three texts differ, so swapped fields are noticed. After a
    // text ending in 0x81 the "b" also completes a two-byte character, whereas in line_a the same
    // 0x81 stands alone at the end.
    decision.line_b = row.text + "b";
    decision.own = "o" + row.text;
    decision.time = 1700000000 + line;
    decision.user = row.text;
    line += 7;
  }
  // File names need the same escaping as line texts. The indexes pick the row of kanji ending in
  // 0x5C and the row of control bytes, so they depend on the order of the rows.
  decisions.file_a.name = rows[5].text + "\t" + rows[4].text;
  const std::string path = folder / "a.txt.decisions.txt";
  SaveDecisions(SystemIo(), path, decisions, 0600);
  const Decisions loaded = LoadDecisions(SystemIo(), path);
  EXPECT_EQ(loaded.file_a, decisions.file_a);
  EXPECT_EQ(loaded.file_b, decisions.file_b);
  EXPECT_EQ(loaded.case_lines, 3);
  // The loop below walks only the saved lines; comparing the sizes first catches an extra line in
  // the loaded ones.
  ASSERT_EQ(loaded.lines.size(), decisions.lines.size());
  std::size_t row = 0;
  for (const auto& [number, decision] : decisions.lines) {
    // The names match because the line numbers were handed out in rising order, row by row, and
    // the lines are walked in that order.
    SCOPED_TRACE(rows[row++].name);
    ASSERT_TRUE(loaded.lines.contains(number));
    const Decision& back = loaded.lines.at(number);
    EXPECT_EQ(back.choice, decision.choice);
    EXPECT_EQ(back.line_a, decision.line_a);
    EXPECT_EQ(back.line_b, decision.line_b);
    EXPECT_EQ(back.own, decision.own);
    EXPECT_EQ(back.time, decision.time);
    EXPECT_EQ(back.user, decision.user);
  }
}

// What an editor shows: the characters as they are, kanji whole; only "\",
// tabs and what is no character escaped.
TEST(DecisionsFile, ReadsInAnEditor) {
  TempFolder folder;
  Decisions decisions = Sample();
  decisions.lines[4] = {Choice::Own, kHyou + "\t1", kSo + "\\2", cp932::Encode("訂正") + "\x01",
                        1700000000,  "tanaka"};
  const std::string path = folder / "d.txt";
  SaveDecisions(SystemIo(), path, decisions, 0600);
  // The fields of a decision are line number, choice, time, user, File A's text, File B's text and
  // the typed text. The tab becomes \t, the real backslash is doubled and 0x01 becomes \x01, but
  // the 0x5C inside the two kanji stays single.
  EXPECT_EQ(ReadFile(path),
            "double-entry-verifier decisions 1\r\n"
            "file-a\t120\t1700000000123456789\tdata/a.txt\r\n"
            "file-b\t121\t1700000001000000000\tdata/b.txt\r\n"
            "lines-per-case\t3\r\n"
            "4\town\t1700000000\ttanaka\t" +
                kHyou + "\\t1\t" + kSo + "\\\\2\t" + cp932::Encode("訂正") + "\\x01\r\n");
}

TEST(DecisionsFile, AFileThatDoesNotReadSaysWhyAndWhere) {
  const std::string kHead =
      "double-entry-verifier decisions 1\r\n"
      "file-a\t1\t2\ta.txt\r\n"
      "file-b\t3\t4\tb.txt\r\n"
      "lines-per-case\t1\r\n";
  using Reason = DecisionsError::Reason;
  const struct Row {
    const char* name;
    std::string text;
    Reason reason;
    std::int64_t line;
  } rows[] = {
      {"empty", "", Reason::NotDecisions, 0},
      {"another file", "File A : a.txt\r\n", Reason::NotDecisions, 1},
      {"another version", "double-entry-verifier decisions 2\r\n", Reason::OtherVersion, 1},
      {"no File B", "double-entry-verifier decisions 1\r\nfile-a\t1\t2\ta\r\n",
       Reason::MissingHeader, 3},
      {"headers swapped",
       "double-entry-verifier decisions 1\r\nfile-b\t1\t2\ta\r\nfile-a\t1\t2\ta\r\n",
       Reason::MissingHeader, 2},
      {"size not a number", "double-entry-verifier decisions 1\r\nfile-a\tx\t2\ta\r\n",
       Reason::BadField, 2},
      {"no lines per case", kHead.substr(0, kHead.rfind("lines")), Reason::MissingHeader, 4},
      {"lines per case 0", kHead.substr(0, kHead.rfind("1")) + "0\r\n", Reason::BadField, 4},
      {"a field short", kHead + "5\tA\t0\tu\ta\tb\r\n", Reason::BadField, 5},
      {"a field over", kHead + "5\tA\t0\tu\ta\tb\t\t\r\n", Reason::BadField, 5},
      {"an empty line", kHead + "\r\n5\tA\t0\tu\ta\tb\t\r\n", Reason::BadField, 5},
      {"line 0", kHead + "0\tA\t0\tu\ta\tb\t\r\n", Reason::BadField, 5},
      {"line with a sign", kHead + "+5\tA\t0\tu\ta\tb\t\r\n", Reason::BadField, 5},
      {"unknown choice", kHead + "5\tC\t0\tu\ta\tb\t\r\n", Reason::BadField, 5},
      {"bad escape", kHead + "5\tA\t0\tu\ta\\q\tb\t\r\n", Reason::BadEscape, 5},
      {"short hex escape", kHead + "5\tA\t0\tu\ta\\x4\tb\t\r\n", Reason::BadEscape, 5},
      {"backslash at the end", kHead + "5\tA\t0\tu\ta\tb\t\\\r\n", Reason::BadEscape, 5},
      {"line end in a text", kHead + "5\tA\t0\tu\ta\\x0A\tb\t\r\n", Reason::LineEndInText, 5},
      {"out of order", kHead + "5\tA\t0\tu\ta\tb\t\r\n" + "5\tB\t0\tu\ta\tb\t\r\n",
       Reason::OutOfOrder, 6},
  };
  TempFolder folder;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = folder.Write("d.txt", row.text);
    try {
      LoadDecisions(SystemIo(), path);
      // Records the failure without leaving the test, so the remaining rows are still tried.
      ADD_FAILURE() << "read";
    } catch (const DecisionsError& error) {
      EXPECT_EQ(error.reason(), row.reason);
      EXPECT_EQ(error.line(), row.line);
    }
  }
  // The reason as the operator reads it.
  EXPECT_EQ(DescribeDecisionsError(DecisionsError(Reason::BadEscape, 12)),
            "12行目: 「\\」の後の記載が正しくありません");
  // Lines as an editor may end them, without the last line end.
  const std::string path = folder.Write("d.txt",
                                        "double-entry-verifier decisions 1\n"
                                        "file-a\t1\t2\ta.txt\n"
                                        "file-b\t3\t4\tb.txt\n"
                                        "lines-per-case\t2\n"
                                        "5\tB\t0\tu\ta\tb\t");
  // The last line has no line end and finishes with a tab, which still counts as an empty seventh
  // field. With choice B, Chosen gives File B's text.
  EXPECT_EQ(LoadDecisions(SystemIo(), path).lines.at(5).Chosen(), "b");
}

TEST(DecisionsFile, AMissingFileIsAFileErrorOfTheDecisions) {
  TempFolder folder;
  try {
    LoadDecisions(SystemIo(), folder / "none.txt");
    ADD_FAILURE() << "read";
  } catch (const FileError& error) {
    // A file that cannot be opened is a FileError carrying the system's error number, not a
    // DecisionsError, which is for content that does not read.
    EXPECT_EQ(error.file(), FileRole::Decisions);
    EXPECT_EQ(error.error_number(), ENOENT);
  }
}

TEST(DecisionsFile, ATextWithALineEndIsNeverSaved) {
  TempFolder folder;
  const std::string path = folder.Write("d.txt", "older\r\n");
  Decisions decisions = Sample();
  decisions.lines[1] = {Choice::Own, "a", "b", "x\r\ny", 0, "u"};
  // The refusal must leave the target untouched, so the earlier content is expected to survive the
  // failed save.
  EXPECT_THROW(SaveDecisions(SystemIo(), path, decisions, 0600), DecisionsError);
  EXPECT_EQ(ReadFile(path), "older\r\n");
}

TEST(DecisionsFile, BesideFileA) {
  // The suffix is added to the whole name, keeping the .txt, and the folder stays the same.
  EXPECT_EQ(DecisionsPathFor("data/a.txt"), "data/a.txt.decisions.txt");
  EXPECT_EQ(DecisionsPathFor("a"), "a.decisions.txt");
}

// Either file written again, or put back to its size with its content
// changed, is another file than the one decided on; a file named otherwise
// that is the same is not.
TEST(DecisionsFile, APairThatChangedSinceIsRefusedAsChanged) {
  TempFolder folder;
  const std::string a = folder.Write("a.txt", "abc\r\n");
  const std::string b = folder.Write("b.txt", "abd\r\n");
  Decisions decisions;
  decisions.file_a = ReviewedFileOf(SystemIo(), a, FileRole::FileA);
  decisions.file_b = ReviewedFileOf(SystemIo(), b, FileRole::FileB);
  // Looks at both files afresh on each call, while decisions keeps what was recorded at the start.
  const auto check = [&] {
    ExpectDecisionsFor(decisions, ReviewedFileOf(SystemIo(), a, FileRole::FileA),
                       ReviewedFileOf(SystemIo(), b, FileRole::FileB));
  };
  EXPECT_NO_THROW(check());
  EXPECT_NO_THROW(
      ExpectDecisionsFor(decisions, ReviewedFileOf(SystemIo(), folder / "./a.txt", FileRole::FileA),
                         ReviewedFileOf(SystemIo(), b, FileRole::FileB)));

  // Only one file differs at a time, so the error has to name exactly that one.
  for (FileRole role : {FileRole::FileA, FileRole::FileB}) {
    const std::string& changed = role == FileRole::FileA ? a : b;
    const std::string before = ReadFile(changed);
    // Taken before the first change, as its times are needed again to put the file back.
    struct stat info {};
    ASSERT_EQ(stat(changed.c_str(), &info), 0);
    for (bool same_size : {true, false}) {
      SCOPED_TRACE(same_size ? "same size" : "longer");
      // "xyz" with its line end has the same 5 bytes as the original, so size cannot tell them
      // apart and the modification time has to. "abcd" makes it 6.
      folder.Write(std::filesystem::path(changed).filename().string(),
                   same_size ? "xyz\r\n" : "abcd\r\n");
      // Another modification time even where the clock has not moved on.
      timespec times[2] = {info.st_atim, info.st_mtim};
      // The remainder keeps the nanoseconds in their valid range: 999999999 becomes 0, which still
      // differs from the old value. The file system has to store times this finely for the step to
      // count.
      times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
      ASSERT_EQ(utimensat(AT_FDCWD, changed.c_str(), times, 0), 0);
      try {
        check();
        ADD_FAILURE() << "not refused";
      } catch (const FileError& error) {
        EXPECT_EQ(error.kind(), FileError::Kind::Changed);
        EXPECT_EQ(error.file(), role);
      }
    }
    // Content and times both go back, after which the pair is accepted again. Without this, File A
    // would still count as changed during File B's round and the wrong role would be reported.
    folder.Write(std::filesystem::path(changed).filename().string(), before);
    timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, changed.c_str(), times, 0), 0);
    EXPECT_NO_THROW(check()) << "put back as it was";
  }
}

}  // namespace
}  // namespace verify
