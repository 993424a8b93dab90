// Characters of code page 932 counted 64 bytes at a time, with bit masks of
// the bytes that can lead, that can trail and that end a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/kernels/processor.h"
#include "core/text/cp932.h"

namespace verify::cp932 {

// The number of characters in `bytes`.
std::size_t CountChars(std::string_view bytes);

// The characters of `bytes` before its first CR or LF, and where that is
// (`bytes.size()` where there is none): the length of the rest of a line.
struct LineRest {
  std::size_t chars;
  std::size_t end;
};
LineRest CountCharsToLineEnd(std::string_view bytes);

namespace detail {
// A bit for each of 64 bytes that can lead, that can trail, and that is a CR or an LF.
struct ByteKinds {
  std::uint64_t leads = 0, can_trail = 0, line_ends = 0;
};
using KindsFinder = ByteKinds (*)(const unsigned char* data);
using CharCounter = std::size_t (*)(std::string_view bytes);
using LineRestCounter = LineRest (*)(std::string_view bytes);
// The ways of the functions above at `level`; kPlain is a loop a byte at a time.
KindsFinder KindsFinderAt(processor::Level level);
CharCounter CharCounterAt(processor::Level level);
LineRestCounter LineRestCounterAt(processor::Level level);
}  // namespace detail

// The second bytes of characters among 64 bytes, from bit masks of the bytes
// that can lead and of those that can trail. In a run of bytes that can
// lead, pairs begin at the run's first byte, so that every other byte
// trails; after a run of odd length the next byte trails too where it can.
// Runs starting at even places are found by adding their first bit: the
// carry clears them.
inline std::uint64_t SecondBytes(std::uint64_t leads, std::uint64_t can_trail) {
  constexpr std::uint64_t kEven = 0x5555555555555555ull;
  std::uint64_t run_starts = leads & ~(leads << 1);
  std::uint64_t even_runs = leads & ~(leads + (run_starts & kEven));
  std::uint64_t odd_runs = leads & ~even_runs;
  std::uint64_t inner = (even_runs & ~kEven) | (odd_runs & kEven);
  // The byte after a run whose last byte begins a pair.
  std::uint64_t after_odd_runs = ~leads & ((even_runs << 1 & ~kEven) | (odd_runs << 1 & kEven));
  return inner | (after_odd_runs & can_trail);
}

// Whether the character that begins at the last of 64 bytes, whose second
// bytes are `second_bytes`, takes `next`, the byte after them, as its own.
// Without a branch on whether that byte leads, which is as good as random.
inline bool GoesOnPast64(std::uint64_t leads, std::uint64_t second_bytes, unsigned char next) {
  return ((leads & ~second_bytes) >> 63 & kTrailBytes[next]) != 0;
}

}  // namespace verify::cp932
