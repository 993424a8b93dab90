// The review's index of differing lines against a plain reading of the
// pair, on random pairs small and large, read while it is being built; the
// lines it reads back; and its refusal of a file changed since the run.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <utility>

#include "core/review/line_columns.h"
#include "core/review/review.h"
#include "tests/support/harness.h"
#include "tests/support/random_pairs.h"
#include "tests/support/reference_compare.h"
#include "tests/support/split_lines.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::Harness;
using testing::PairMaker;
using testing::SplitLines;
using testing::TempFolder;
namespace reference = testing::reference;

// The lines that differ, by the reference's characters: of other lengths,
// or with a column whose characters differ.
std::set<LineNumber> DifferingLines(const std::vector<std::string>& a,
                                    const std::vector<std::string>& b) {
  std::set<LineNumber> lines;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::vector<reference::Character> chars_a = reference::SplitCharacters(a[i]);
    std::vector<reference::Character> chars_b = reference::SplitCharacters(b[i]);
    bool differs = chars_a.size() != chars_b.size();
    for (std::size_t c = 0; !differs && c < chars_a.size(); ++c) {
      differs = !reference::SameCharacter(chars_a[c], chars_b[c]);
    }
    if (differs) lines.insert(static_cast<LineNumber>(i) + 1);
  }
  return lines;
}

// The lines the data log names, from its entries "n行目(".
std::set<LineNumber> LinesOfDataLog(const std::string& entries) {
  std::set<LineNumber> lines;
  const std::string marker = cp932::Encode("行目(");
  for (const std::string& line : SplitLines(entries)) {
    if (std::size_t at = line.find(marker); at != std::string::npos && at > 0) {
      lines.insert(std::stoll(line.substr(0, at)));
    }
  }
  return lines;
}

class ReviewOf {
 public:
  ReviewOf(const std::string& a, const std::string& b, int case_lines = 1) {
    testing::StoreInputs(h.run, folder.Write("a.txt", a), folder.Write("b.txt", b), case_lines);
  }
  Review Open() { return Review(SystemIo(), ReviewedPair::Of(h.run.state), h.run.review); }

  TempFolder folder;
  Harness h;
};

// Reads rows while the index grows, as the window does, then waits for it.
void ReadWhileBuilt(Review& review) {
  while (!review.progress().done) {
    if (std::int64_t rows = review.Rows(); rows > 0) review.Read(review.LineOfRow(rows - 1));
    std::this_thread::yield();
  }
}

void CheckAgainstReference(const std::string& a, const std::string& b) {
  ReviewOf pair(a, b);
  Review review = pair.Open();
  ReadWhileBuilt(review);
  ASSERT_FALSE(review.failure()) << review.failure()->what();

  const std::vector<std::string> lines_a = SplitLines(a), lines_b = SplitLines(b);
  const std::set<LineNumber> expected = DifferingLines(lines_a, lines_b);
  const reference::Expected compared = reference::Compare(a, b, 1);
  EXPECT_EQ(static_cast<std::int64_t>(expected.size()), compared.differing_lines);
  const std::set<LineNumber> logged = LinesOfDataLog(compared.data_log_entries);
  EXPECT_TRUE(std::includes(expected.begin(), expected.end(), logged.begin(), logged.end()));

  EXPECT_EQ(review.progress().lines, static_cast<LineNumber>(lines_a.size()));
  ASSERT_EQ(review.Rows(), static_cast<std::int64_t>(expected.size()));
  std::int64_t row = 0;
  for (LineNumber line : expected) {
    ASSERT_EQ(review.LineOfRow(row), line) << "row " << row;
    EXPECT_EQ(review.RowAtOrAfter(line), row);
    LinePair read = review.Read(line);
    EXPECT_EQ(read.a, lines_a[line - 1]) << "line " << line;
    EXPECT_EQ(read.b, lines_b[line - 1]) << "line " << line;
    EXPECT_GT(DifferenceOf(read.a, read.b).differing, 0) << "line " << line;
    ++row;
  }
  for (LineNumber line = 1; line <= static_cast<LineNumber>(lines_a.size()); ++line) {
    ASSERT_EQ(review.Differs(line), expected.contains(line)) << "line " << line;
  }
}

TEST(ReviewIndex, FindsTheDifferingLinesOfRandomPairs) {
  struct Size {
    std::size_t lines, max_chars;
    unsigned series;
  };
  // Small pairs, and pairs over many parts of the index.
  for (const Size size : {Size{30, 8, 6}, Size{200, 3, 6}, Size{40000, 12, 2}}) {
    for (unsigned series = 0; series < size.series; ++series) {
      SCOPED_TRACE(::testing::Message() << size.lines << " lines, series " << series);
      auto [a, b] = PairMaker(series * 7919 + static_cast<unsigned>(size.lines))
                        .Make(size.lines, size.max_chars, 0.3);
      CheckAgainstReference(a, b);
    }
  }
}

TEST(ReviewIndex, FindsLinesLongerThanAPartOrAWindow) {
  const std::string kilo(1024, 'x');
  std::string long_line;
  for (int i = 0; i < 1030; ++i) long_line += kilo;  // beyond a window of 1 MiB
  const std::string a =
      "one\r\n" + long_line + "a\r\nsame\r\n" + std::string(70000, 'y') + "\r\n" + kilo + "tail";
  std::string b = a;
  b[long_line.size() + 5] = 'b';  // the end of the first long line
  b[b.size() - 6] = 'z';          // within the last line, which has no end
  CheckAgainstReference(a, b);
}

TEST(ReviewIndex, RefusesAFileChangedSinceTheRun) {
  for (const char* changed : {"a.txt", "b.txt"}) {
    SCOPED_TRACE(changed);
    ReviewOf pair("abc\r\n", "abd\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pair.folder.Write(changed, "xyz\r\n");
    try {
      pair.Open();
      ADD_FAILURE() << "a changed file was opened";
    } catch (const FileError& failure) {
      EXPECT_EQ(failure.kind(), FileError::Kind::Changed);
      EXPECT_EQ(failure.path(), pair.folder / changed);
    }
  }
}

TEST(ReviewIndex, StopsWhenClosedWhileBuilding) {
  auto [a, b] = PairMaker(5).Make(200000, 20, 1.0);
  ReviewOf pair(a, b);
  { Review review = pair.Open(); }  // closed at once: the thread is joined
  SUCCEED();
}

}  // namespace
}  // namespace verify
