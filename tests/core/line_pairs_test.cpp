// How the walk of line pairs goes over lines longer than its windows.
#include "core/walk/line_pairs.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/input_file.h"
#include "core/io/io.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::TempFolder;

// What a walk of lengths hands over.
struct LengthsSeen {
  static constexpr bool kLengthsOnly = true;

  void Equal(const EqualStretch& stretch) {
    ++equal_stretches;
    line_ends += stretch.LineEnds();
  }
  void LengthsDiffer() { ++lengths_differ; }
  void LineEnd() { ++line_ends; }

  int equal_stretches = 0;
  int lengths_differ = 0;
  LineNumber line_ends = 0;
};

// A line of three windows in which File B has a character of the other width
// every hundred, so that the layouts shift against each other again and
// again, then a short line: once the layouts part, the rest of the long line
// is counted in one pass, window by window. Each shift used to take the walk
// back to its steps, which counted what the window held of the line, to its
// end, once more: the visitor saw an equal stretch between every two shifts.
TEST(LinePairs, LengthsOfALongLineWithShiftingLayoutsAreCountedInOnePass) {
  for (const std::string more_b : {"", "z"}) {
    SCOPED_TRACE("File B's line longer by \"" + more_b + "\"");
    std::string a, b;
    for (std::size_t c = 1; a.size() < 3 * InputFile::kBlockSize; ++c) {
      const char* piece = c % 3 == 0 ? "\x88\x9f" : "q";
      a += piece;
      b += c % 100 != 0 ? piece : c % 3 == 0 ? "\xb1" : "\x82\xa0";
    }
    a += "\r\nshort\r\n";
    b += more_b + "\r\nshort\r\n";
    TempFolder folder;
    InputFile file_a(SystemIo(), folder.Write("a.txt", a), FileRole::FileA);
    InputFile file_b(SystemIo(), folder.Write("b.txt", b), FileRole::FileB);
    LengthsSeen seen;
    line_pairs::Walk<LengthsSeen>(file_a, file_b, seen, nullptr).Run();

    EXPECT_EQ(seen.lengths_differ, more_b.empty() ? 0 : 1);
    EXPECT_EQ(seen.line_ends, 2);
    // The long line's first hundred characters less one, and the short line.
    EXPECT_EQ(seen.equal_stretches, 2);
  }
}

}  // namespace
}  // namespace verify
