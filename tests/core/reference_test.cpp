// The fast paths against a slow, plain reading of the same rules that
// decodes with iconv itself, on random pairs: small ones, and large ones
// whose lines cross block boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/text/cp932.h"
#include "tests/support/harness.h"
#include "tests/support/random_pairs.h"
#include "tests/support/reference_compare.h"
#include "tests/support/split_lines.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::Harness;
using testing::LogContent;
using testing::PairMaker;
using testing::ReadFile;
using testing::TempFolder;

// Equal bytes; otherwise where they part, with a little of both around it:
// a diff of outputs this large would not fit in memory.
::testing::AssertionResult SameBytes(const char* actual_text, const char* expected_text,
                                     const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
      actual.begin();
  std::size_t from = at < 40 ? 0 : at - 40;
  return ::testing::AssertionFailure()
         << actual_text << " (" << actual.size() << " bytes) and " << expected_text << " ("
         << expected.size() << " bytes) part at byte " << at << ":\n  "
         << ::testing::PrintToString(actual.substr(from, 80)) << "\n  "
         << ::testing::PrintToString(expected.substr(from, 80));
}

void CheckAgainstReference(const std::string& a, const std::string& b, int case_lines) {
  TempFolder folder;
  Harness h;
  // As the later stages get them: from an input check that found equal line counts.
  ASSERT_TRUE(CheckInput(h.run, folder.Write("a.txt", a), folder.Write("b.txt", b),
                         std::to_string(case_lines)));
  testing::reference::Expected expected = testing::reference::Compare(a, b, case_lines);

  h.ui.answers = {Answer::Cancel};  // no column log wanted
  try {
    CheckColumnCounts(h.run);
    EXPECT_EQ(expected.column_log_entries, "");
  } catch (const testing::ProgramEnded&) {
    std::string log = LogContent(h.run, WriteColumnLog);
    ASSERT_NE(expected.column_log_entries, "");
    EXPECT_EQ(log.substr(log.find("\r\n", log.find("\r\n") + 2) + 2),
              expected.column_log_entries + "\r\n");
  }

  CompareData(h.run);
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(folder / "cmp_out.txt"), expected.marked_copy);
  if (expected.differing_lines > 0) {
    std::string log = LogContent(h.run, WriteDataLog);
    std::size_t header_end = log.find("\r\n\r\n") + 4;
    EXPECT_PRED_FORMAT2(SameBytes, log.substr(header_end), expected.data_log_entries + "\r\n");
  }
  EXPECT_EQ(h.run.state.DiffLineCount, expected.differing_lines);
  EXPECT_EQ(h.run.state.DiffCharCount, expected.differing_chars);
  EXPECT_EQ(h.run.state.DataMatch, expected.differing_lines == 0);
}

TEST(Reference, SmallRandomPairs) {
  PairMaker maker(1);
  for (int i = 0; i < 300; ++i) {
    auto [a, b] = maker.Make(i % 12, 6);
    SCOPED_TRACE(i);
    CheckAgainstReference(a, b, 1 + i % 3);
    if (HasFailure()) return;
  }
}

TEST(Reference, LargePairsCrossingBlocks) {
  PairMaker maker(2);
  for (std::size_t max_chars : {60u, 3000u}) {
    auto [a, b] = maker.Make(60000000 / (max_chars * 30), max_chars);
    CheckAgainstReference(a, b, 5);
  }
  // Few lines changed: blocks that are walked as they come, File B read on
  // from one to the next, between blocks handed out and blocks the same.
  auto [a, b] = maker.Make(300000, 40, 0.002);
  CheckAgainstReference(a, b, 3);
  // One line longer than a block, equal but for its last character.
  std::string line(InputFile::kBlockSize * 2 + 3, 'x');
  CheckAgainstReference(line + "a\r\n" + line, line + "b\r\n" + line, 1);
}

// Lines of two-byte characters shifted by one byte after another, so that a
// block's end and every sixteen-byte step fall on a lead byte, a trail byte
// and between characters, with each kind of line end against each other.
TEST(Reference, TwoByteCharactersAndLineEndsAtEveryBoundary) {
  const std::string ends[] = {"\r\n", "\n", "\r"};
  std::string a, b;
  for (std::size_t line = 0; a.size() < InputFile::kBlockSize + 40000; ++line) {
    std::string text(line % 19, 'q');
    for (std::size_t c = 0; c < 30 + line % 7; ++c) text += c % 5 == 0 ? "\x88\x9f" : "\x82\xa0";
    a += text;
    // Every third line differs in its trail bytes, every fifth in all its characters.
    std::string other = text;
    for (std::size_t i = 0; i < other.size(); ++i) {
      if (line % 5 == 0 && other[i] == 'q') other[i] = 'r';
      if ((line % 3 == 0 || line % 5 == 0) && other[i] == '\xa0') other[i] = '\xa2';
    }
    b += other;
    a += ends[line % 3];
    b += ends[(line / 3) % 3];
  }
  CheckAgainstReference(a, b, 4);
}

// CR LF in one file against LF, or CR, in the other, passed many lines at a
// time: stopped by characters that differ, a byte of CR LF alone (in a
// line, too, where the other file has none) and line ends of the same kind,
// anywhere among the steps of 64 bytes, with two-byte characters and CR LF
// across them; either file the one with CR LF.
TEST(Reference, CrLfAgainstLfOrCrAcrossSteps) {
  const std::string pieces[] = {"a", "b", "\x82\xa0", "\x88\x9f"};
  for (const std::string short_end : {"\n", "\r"}) {
    const std::string alone = short_end == "\n" ? "\r" : "\n";  // the other byte of CR LF
    std::mt19937 random(23);
    std::string crlf, other;
    for (std::size_t line = 0; crlf.size() < InputFile::kBlockSize + 300000; ++line) {
      std::string text;
      for (std::size_t c = random() % 150; c > 0; --c) text += pieces[random() % std::size(pieces)];
      std::string changed = text;
      if (line % 37 == 5 && !changed.empty()) changed.back() = changed.back() == 'a' ? 'b' : 'a';
      // A byte alone splits a line of one file, an empty line two later makes up for it.
      if (line % 89 == 13) text.insert(text.size() / 2, alone);
      if (line % 89 == 15) changed += short_end;
      crlf += text + (line % 53 == 7 ? short_end : line % 97 == 11 ? alone : "\r\n");
      other += changed + (line % 71 == 3 || line % 97 == 11 ? "\r\n" : short_end);
    }
    CheckAgainstReference(crlf, other, 3);
    CheckAgainstReference(other, crlf, 2);
  }
}

// Where every character differs, the walk goes through whole lines pair by
// pair, across blocks too, and the column counts count the rests of lines,
// some of which are a character longer in File B.
TEST(Reference, EveryCharacterDiffersAcrossBlocks) {
  PairMaker maker(3);
  auto [a, b] = maker.Make(400, 4000);
  std::string wrong = a;
  for (char& c : wrong) {
    if (c == 'a') {
      c = 'b';
    } else if (c == 'b') {
      c = 'a';
    } else if (c == '\xa0') {
      c = '\xa2';
    }
  }
  std::size_t line_ends = 0;
  for (std::size_t at = wrong.find("\r\n"); at != std::string::npos;
       at = wrong.find("\r\n", at + 3)) {
    if (++line_ends % 7 == 0) wrong.insert(at, "z");
  }
  while (a.size() < InputFile::kBlockSize + 5000) {
    a += a;
    wrong += wrong;
  }
  CheckAgainstReference(a, wrong, 3);
}

// Parts of the data log that begin with lines whose every character
// differs and go on with equal ones: at the rate of their first lines their
// logs would outgrow a part's room, so they are given up and walked again on
// the saving thread, though the whole would have fitted.
TEST(Reference, PartsGivenUpByTheirFirstLinesAcrossBlocks) {
  std::string a, b;
  for (int part = 0; part < 3; ++part) {
    for (int line = 0; line < 60; ++line) {
      a += std::string(80, 'a') + "\x88\x9f\r\n";
      b += std::string(80, 'b') + "\x88\xa0\r\n";
    }
    for (std::size_t end = a.size() + InputFile::kBlockSize; a.size() < end;) {
      a += "same\r\n";
      b += "same\r\n";
    }
  }
  CheckAgainstReference(a, b, 3);
}

// File B with characters of either width wherever File A has one, so that
// the two lay them out differently and pair them off by their order; some
// pairs are equal, some two codings of one character; across blocks.
TEST(Reference, CharactersOfEitherWidthPairedOffAcrossBlocks) {
  const std::string pieces[] = {"a",        "b",        "\xa0",     "\x82\xa0",
                                "\x82\xa2", "\xed\x40", "\xfa\x5c", "\x81"};
  const std::string ends[] = {"\r\n", "\n"};
  std::mt19937 random(17);
  std::string a, b;
  for (std::size_t line = 0; a.size() < InputFile::kBlockSize + 50000; ++line) {
    std::size_t chars = 1 + random() % 150;
    for (std::size_t c = 0; c < chars; ++c) {
      a += pieces[random() % std::size(pieces)];
      b += pieces[random() % std::size(pieces)];
    }
    a += ends[random() % 2];
    b += ends[random() % 2];
  }
  CheckAgainstReference(a, b, 3);
}

// Lines longer than a window in which File B has a character of the other
// width every hundred, half-width katakana against one of two bytes, so that
// the layouts of both shift against each other again and again, across the
// windows' edges: one of equal lengths, one a character longer in File B,
// one with a character of two bytes cut by each edge, among short lines.
TEST(Reference, LongLinesWithShiftingLayoutsAcrossWindows) {
  const std::string narrow[] = {"a", "b", "\xb1"};
  const std::string wide[] = {"\x82\xa0", "\x88\x9f", "\x88\xe0"};
  std::mt19937 random(29);
  std::string a, b;
  auto short_lines = [&](std::size_t bytes) {
    for (std::size_t end = a.size() + bytes; a.size() < end;) {
      std::string line(1 + random() % 90, 'q');
      a += line + "\r\n";
      b += line + "\r\n";
    }
  };
  auto long_line = [&](std::size_t bytes, const std::string& wide_only, const std::string& more_b) {
    for (std::size_t end = a.size() + bytes, c = 1; a.size() < end; ++c) {
      bool two = random() % 3 == 0 || !wide_only.empty();
      std::string piece = !wide_only.empty() ? wide_only
                          : two              ? wide[random() % std::size(wide)]
                                             : narrow[random() % std::size(narrow)];
      a += piece;
      b += c % 100 != 0 ? piece
           : two        ? narrow[random() % std::size(narrow)]
                        : wide[random() % std::size(wide)];
    }
    a += "\r\n";
    b += more_b + "\r\n";
  };
  short_lines(InputFile::kBlockSize / 2);
  long_line(InputFile::kBlockSize * 3 / 2, "", "");
  short_lines(1000);
  long_line(InputFile::kBlockSize + 1000, "", "z");
  // Characters of two bytes only in File A from an odd offset, so that the
  // windows' edges, where whole pages are read, cut one.
  if (a.size() % 2 == 0) {
    a += "q\r\n";
    b += "q\r\n";
  }
  long_line(InputFile::kBlockSize + 5000, "\x88\x9f", "");
  short_lines(1000);
  CheckAgainstReference(a, b, 2);
  CheckAgainstReference(b, a, 3);
}

// Two codings of one character are equal wherever they stand in a vector
// step; codings that differ under a lead byte that has twins are not. Checked
// against a marked copy written out here, not through SameChar.
TEST(Reference, TwinCodingsAtEveryOffset) {
  // File A, File B and the marked copy of one stretch: NEC and IBM codings of
  // a kanji, of a roman numeral and of a not sign; a letter and a pair under
  // a lead with twins that differ.
  const std::string in_a = "\xed\x40y\x87\x54\x81\xca\xed\x40\x88\x9f";
  const std::string in_b = "\xfa\x5cz\xfa\x4a\xee\xf9\xed\x41\x88\x9f";
  const std::string marked = "\xed\x40*\x87\x54\x81\xca*\x88\x9f";
  std::string a, b, copy;
  for (std::size_t offset = 0; offset < 40; ++offset) {
    std::string before(offset, 'q');
    a += before + in_a + "\r\n";
    b += before + in_b + "\r\n";
    copy += before + marked + "\r\n";
  }
  TempFolder folder;
  Harness h;
  ASSERT_TRUE(CheckInput(h.run, folder.Write("a.txt", a), folder.Write("b.txt", b), "1"));
  CompareData(h.run);
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), copy);
  EXPECT_EQ(h.run.state.DiffLineCount, 40);
  CheckAgainstReference(a, b, 2);
}

}  // namespace
}  // namespace verify
