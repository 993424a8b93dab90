#include "core/walk/parallel_walk.h"

#include <limits>

#include "core/kernels/line_ends.h"

namespace verify::parallel_walk {

int WorkersFor(int spare_cores) { return std::clamp(spare_cores - 2, 0, 4); }

std::optional<Cut> CutBoth(std::string_view window_a, std::string_view window_b) {
  const auto* data_a = reinterpret_cast<const unsigned char*>(window_a.data());
  const auto* data_b = reinterpret_cast<const unsigned char*>(window_b.data());
  LineEndsWithin lines_a =
      CountLineEndsUpTo(data_a, window_a.size(), std::numeric_limits<std::int64_t>::max());
  if (lines_a.count == 0) return std::nullopt;
  LineEndsWithin lines_b = CountLineEndsUpTo(data_b, window_b.size(), lines_a.count);
  if (lines_b.count == 0) return std::nullopt;
  // As many lines of each: File B's may take more bytes than its window has.
  if (lines_b.count < lines_a.count) {
    lines_a = CountLineEndsUpTo(data_a, window_a.size(), lines_b.count);
  }
  return Cut{lines_a.end, lines_b.end, lines_a.count};
}

std::size_t AfterWholeLines(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = bytes.size();
  if (size > 0 && data[size - 1] == '\r') --size;
  std::size_t end = AfterLastLineEnd(data, size);
  if (end > 0 && data[end - 1] == '\r' && end < bytes.size() && data[end] == '\n') ++end;
  return end;
}

bool DifferOften(std::string_view window_a, std::string_view window_b) {
  // Often: 64 lines that differ within the first 16 KiB of File A's, about
  // a third of them. Cutting both windows costs about as much as walking
  // lines that mostly agree: with 5% of lines differing, parts handed out
  // took half as much processor time again and more wall time. Line
  // ends of other kinds count only where the walk passes them one line at a
  // time; where it passes the lines after them many at once, they are walked
  // here as fast as equal lines, and handing them out was slower
  // (docs/performance.md).
  constexpr int kDifferingLines = 64;
  constexpr std::size_t kWithin = 16u << 10;
  const bool line_ends_count = !FindsLinesSameButForLineEnds();
  auto line_end_at = [](std::string_view bytes, std::size_t at) {
    return at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n');
  };
  std::string_view a = window_a.substr(0, kWithin), b = window_b.substr(0, kWithin);
  std::size_t at_a = 0, at_b = 0;
  for (int found = 0; found < kDifferingLines;) {
    std::size_t same = line_pairs::FirstDifference(a.data() + at_a, b.data() + at_b,
                                                   std::min(a.size() - at_a, b.size() - at_b));
    at_a += same;
    at_b += same;
    if (line_ends_count || !line_end_at(a, at_a) || !line_end_at(b, at_b)) ++found;
    // From the next line of each.
    at_a = a.find('\n', at_a);
    at_b = b.find('\n', at_b);
    if (at_a == std::string_view::npos || at_b == std::string_view::npos) return false;
    ++at_a;
    ++at_b;
  }
  return true;
}

}  // namespace verify::parallel_walk
