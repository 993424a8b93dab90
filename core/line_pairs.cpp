#include "line_pairs.h"

#include <algorithm>
#include <cstring>

#include "line_ends.h"

namespace verify {
namespace {

// Less than this in a window and it is topped up before comparing.
constexpr std::size_t kMinWindow = 64u << 10;

std::size_t FirstDifference(const char* a, const char* b, std::size_t size) {
  constexpr std::size_t kStep = 4096;
  std::size_t offset = 0;
  while (offset + kStep <= size && std::memcmp(a + offset, b + offset, kStep) == 0) offset += kStep;
  return std::mismatch(a + offset, a + size, b + offset).first - a;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The end of the last whole line in bytes [0, limit) that agree in both files.
// A CR just before `limit` may yet be followed by an LF in one file and not
// in the other, so its line does not count as whole.
std::size_t EndOfWholeLines(const char* data, std::size_t limit) {
  std::size_t end = limit;
  if (end > 0 && data[end - 1] == '\r') --end;
  while (end > 0 && !IsLineEnd(data[end - 1])) --end;
  return end;
}

}  // namespace

LineNumber SkipEqualLines(InputFile& a, InputFile& b, EqualLinesSink* sink, Pacer& pacer) {
  LineNumber passed = 0;
  for (;;) {
    a.Fill(kMinWindow);
    b.Fill(kMinWindow);
    std::string_view window_a = a.Window();
    std::string_view window_b = b.Window();
    std::size_t common = std::min(window_a.size(), window_b.size());
    if (common == 0) return passed;

    std::size_t agree = FirstDifference(window_a.data(), window_b.data(), common);
    bool both_end_here = agree == window_a.size() && agree == window_b.size() &&
                         a.WindowReachesEnd() && b.WindowReachesEnd();
    std::size_t end = both_end_here ? agree : EndOfWholeLines(window_a.data(), agree);
    if (end == 0) return passed;

    const auto* bytes = reinterpret_cast<const unsigned char*>(window_a.data());
    LineEndCount ends = CountLineEnds(bytes, end);
    bool ends_unterminated = !IsLineEnd(window_a[end - 1]);
    passed += ends.line_ends + (ends_unterminated ? 1 : 0);
    if (sink) sink->EqualLines(window_a.substr(0, end), ends.crlf_only && !ends_unterminated);
    a.Consume(end);
    b.Consume(end);
    pacer.Step(a.consumed());
    if (agree < common || both_end_here) return passed;
  }
}

}  // namespace verify
