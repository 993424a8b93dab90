// Which bytes of sixteen, or of 64, can lead or trail a two-byte character
// of code page 932, for the character counts and the masks of blocks laid
// out alike.
#pragma once

#include <cstdint>

#include "core/kernels/processor.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace verify::byte_ranges {

#if defined(__SSE2__)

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
#endif

#if defined(__x86_64__)
// A bit for each byte in [low, high].
[[WITH_BYTE_MASKS]] inline std::uint64_t InRange(__m512i v, int low, int high) {
  return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8(static_cast<char>(low))),
                                _mm512_set1_epi8(static_cast<char>(high - low)));
}

[[WITH_BYTE_MASKS]] inline std::uint64_t Leads(__m512i v) {
  return InRange(v, 0x81, 0x9F) | InRange(v, 0xE0, 0xFC);
}

[[WITH_BYTE_MASKS]] inline std::uint64_t CanTrail(__m512i v) {
  return InRange(v, 0x40, 0xFC) & ~_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(0x7F));
}
#endif

}  // namespace verify::byte_ranges
