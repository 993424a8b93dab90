// The rows of a review as decisions are taken, with and without the filter
// to undecided lines, and the comparison of a line pair's columns.
#include <gtest/gtest.h>

#include <thread>

#include "core/review/line_columns.h"
#include "core/review/review.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

// Two codings of one kanji.
constexpr std::string_view kKanji = "\xed\x40", kKanjiTwin = "\xfa\x5c";

TEST(LineColumns, CountsDifferingColumnsAsTheComparisonDoes) {
  struct Case {
    std::string a, b;
    // `first` is the first differing column, counted from 1, and 0 where the lines are equal.
    // "xbcy" against "abcz" differs in columns 1 and 4, which gives 2 and 1.
    Column differing, first;
  };
  const Case cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", 1, 3},
      {"xbcy", "abcz", 2, 1},
      {std::string("a") + std::string(kKanji) + "c",
       std::string("a") + std::string(kKanjiTwin) + "c", 0, 0},
      {"\x82\xa0"
       "b",
       "\x82\xa2"
       "b",
       1, 1},                // two bytes, one column
      {"ab", "abcd", 2, 3},  // File B's line goes on
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    LineDifference difference = DifferenceOf(c.a, c.b);
    EXPECT_EQ(difference.differing, c.differing);
    EXPECT_EQ(difference.first, c.first);
  }
}

TEST(LineColumns, ReplacesOneColumnWhateverItsBytes) {
  const cp932::Char star{{'*', 0}, 1};
  const cp932::Char kanji{{0xed, 0x40}, 2};
  // Column 2 is the two-byte character, so its replacement by the star makes the line a byte
  // shorter; the kanji below makes its line a byte longer.
  EXPECT_EQ(WithColumn("a\x82\xa0"
                       "c",
                       2, star),
            "a*c");
  EXPECT_EQ(WithColumn("abc", 2, kanji),
            "a\xed\x40"
            "c");
  // Column 4 is the one just past the end of "abc", so the character is appended. Column 6 would
  // leave a gap before it, and the line comes back unchanged.
  EXPECT_EQ(WithColumn("abc", 4, star), "abc*");
  EXPECT_EQ(WithColumn("abc", 6, star), "abc");
}

class Reviewed : public ::testing::Test {
 protected:
  // The review finds the differing lines while the test goes on, so the constructor waits until
  // its progress is done; otherwise a test could see only some of the rows.
  Reviewed() {
    // Lines 2, 4, 5 and 7 differ.
    testing::StoreInputs(h.run, folder.Write("a.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n"),
                         folder.Write("b.txt", "1\r\nX\r\n3\r\nX\r\nX\r\n6\r\nX\r\n"), 2);
    opened.emplace(SystemIo(), ReviewedPair::Of(h.run.state), h.run.review);
    while (!opened->progress().done) std::this_thread::yield();
  }

  std::vector<LineNumber> Lines() {
    std::vector<LineNumber> lines;
    for (std::int64_t row = 0; row < opened->Rows(); ++row) lines.push_back(opened->LineOfRow(row));
    return lines;
  }

  testing::TempFolder folder;
  testing::Harness h;
  // Optional, because the review can be opened only once the inputs are stored. Declared last, it
  // is destroyed first, while the harness and the folder still exist.
  std::optional<Review> opened;
};

TEST_F(Reviewed, UndecidedRowsLeaveOutEachDecidedLine) {
  EXPECT_EQ(Lines(), (std::vector<LineNumber>{2, 4, 5, 7}));
  opened->Decide(4, Choice::FileB);
  opened->Decide(7, Choice::Own, "seven");
  // The count follows each decision at once, filter or not: four differing lines less the two
  // decided.
  EXPECT_EQ(opened->Undecided(), 2);
  EXPECT_EQ(Lines(), (std::vector<LineNumber>{2, 4, 5, 7})) << "all rows while the filter is off";

  opened->ShowUndecidedOnly(true);
  EXPECT_EQ(Lines(), (std::vector<LineNumber>{2, 5}));
  EXPECT_EQ(opened->RowAtOrAfter(3), 1) << "line 5, the first undecided from line 3";
  EXPECT_EQ(opened->RowAtOrAfter(6), std::nullopt);
  opened->Decide(2, Choice::FileA);
  EXPECT_EQ(Lines(), (std::vector<LineNumber>{2, 5})) << "decided while filtered: kept in sight";
  EXPECT_EQ(opened->Undecided(), 1);
  opened->ShowUndecidedOnly(true);
  EXPECT_EQ(Lines(), (std::vector<LineNumber>{5}));
}

TEST_F(Reviewed, ADecisionKeepsBothLinesAndTheChosenText) {
  opened->Decide(5, Choice::FileB);
  opened->Decide(7, Choice::Own, "seven");
  const Decision* five = opened->DecisionFor(5);
  ASSERT_NE(five, nullptr);
  // Both lines are kept without their CR LF, whichever of them was chosen.
  EXPECT_EQ(five->line_a, "5");
  EXPECT_EQ(five->line_b, "X");
  EXPECT_EQ(five->Chosen(), "X");
  EXPECT_GT(five->time, 0);
  EXPECT_EQ(opened->DecisionFor(7)->Chosen(), "seven");
  EXPECT_EQ(opened->DecisionFor(4), nullptr);
  EXPECT_EQ(opened->decisions().case_lines, 2);
  EXPECT_EQ(opened->pair().CaseOf(5), 3);
}

}  // namespace
}  // namespace verify
