#include "core/kernels/first_difference.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verify {

std::size_t FirstDifference(const char* a, const char* b, std::size_t size) {
  return FirstDifference(processor::InForce(), a, b, size);
}

std::size_t FirstDifference(processor::Level level, const char* a, const char* b,
                            std::size_t size) {
  std::size_t offset = 0;
#if defined(__SSE2__)
  if (level < processor::Level::kSse2) return std::mismatch(a, a + size, b).first - a;
  // Sixteen bytes at a time, four such steps between two tests on long
  // equal stretches: lines that differ come often, so a difference is found
  // within the bytes here instead of by a byte loop after a failed memcmp.
  auto equal_mask = [&](std::size_t at) {
    __m128i here_a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
    __m128i here_b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here_a, here_b)));
  };
  for (; size - offset >= 64; offset += 64) {
    unsigned all = equal_mask(offset) & equal_mask(offset + 16) & equal_mask(offset + 32) &
                   equal_mask(offset + 48);
    if (all != 0xFFFF) break;
  }
  for (; size - offset >= 16; offset += 16) {
    if (unsigned mask = equal_mask(offset); mask != 0xFFFF) return offset + __builtin_ctz(~mask);
  }
  // The bytes left, looked at again from further back.
  if (size >= 16 && offset < size) {
    std::size_t from = size - 16;
    unsigned differ = (~equal_mask(from) & 0xFFFF) >> (offset - from);
    return differ != 0 ? offset + __builtin_ctz(differ) : size;
  }
#endif
  return std::mismatch(a + offset, a + size, b + offset).first - a;
}

}  // namespace verify
