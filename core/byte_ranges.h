// Which bytes of sixteen can lead or trail a two-byte character of code page
// 932, for the character count and the masks of blocks laid out alike.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

namespace verify::byte_ranges {

// Bytes in [low, high], as a signed comparison once `low` is moved to -128.
inline __m128i InRange(__m128i v, int low, int high) {
  return _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - low))),
                        _mm_set1_epi8(static_cast<char>(high - low + 1 - 128)));
}

inline __m128i Leads(__m128i v) {
  return _mm_or_si128(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC));
}

inline __m128i CanTrail(__m128i v) {
  return _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)), InRange(v, 0x40, 0xFC));
}

}  // namespace verify::byte_ranges

#endif
