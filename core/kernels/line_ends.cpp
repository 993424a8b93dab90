#include "core/kernels/line_ends.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace verify {
namespace {

struct Counts {
  std::int64_t cr = 0, lf = 0, crlf = 0;  // crlf: an LF whose byte before is a CR
};

void CountScalar(const unsigned char* data, std::size_t begin, std::size_t end, Counts& counts) {
  for (std::size_t i = begin; i < end; ++i) {
    counts.cr += data[i] == '\r';
    counts.lf += data[i] == '\n';
    counts.crlf += (data[i] == '\n') & (data[i - 1] == '\r');
  }
}

#if defined(__SSE2__)
// Sixteen bytes at a time in byte-wide lanes, summed before a lane can overflow.
std::size_t CountVector(const unsigned char* data, std::size_t begin, std::size_t end,
                        Counts& counts) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  auto sum = [&](__m128i lanes) {
    __m128i halves = _mm_sad_epu8(lanes, zero);
    return static_cast<std::int64_t>(_mm_cvtsi128_si32(halves)) +
           _mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves));
  };
  std::size_t i = begin;
  while (end - i >= 16) {
    __m128i cr_lanes = zero, lf_lanes = zero, crlf_lanes = zero;
    for (int round = 0; round < 255 && end - i >= 16; ++round, i += 16) {
      __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i - 1));
      __m128i is_cr = _mm_cmpeq_epi8(here, cr);
      __m128i is_lf = _mm_cmpeq_epi8(here, lf);
      __m128i after_cr = _mm_cmpeq_epi8(before, cr);
      cr_lanes = _mm_sub_epi8(cr_lanes, is_cr);
      lf_lanes = _mm_sub_epi8(lf_lanes, is_lf);
      crlf_lanes = _mm_sub_epi8(crlf_lanes, _mm_and_si128(is_lf, after_cr));
    }
    counts.cr += sum(cr_lanes);
    counts.lf += sum(lf_lanes);
    counts.crlf += sum(crlf_lanes);
  }
  return i;
}
#else
std::size_t CountVector(const unsigned char*, std::size_t begin, std::size_t, Counts&) {
  return begin;
}
#endif

#if defined(__SSE2__)
// A bit for each of the sixteen bytes at `data` that is a CR or an LF.
unsigned LineEndMask(const unsigned char* data) {
  __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('\r')),
                              _mm_cmpeq_epi8(here, _mm_set1_epi8('\n')));
  return static_cast<unsigned>(_mm_movemask_epi8(ends));
}
#endif

#if defined(__SSE2__)
// A bit for each of the sixteen bytes at `data` that is an LF after no CR or
// a CR before no LF; the bytes before and after them must be readable.
unsigned BareLineEndMask(const unsigned char* data) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data - 1));
  __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 1));
  __m128i bare_lf = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf));
  __m128i bare_cr = _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(here, cr));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(bare_lf, bare_cr)));
}
#endif

bool IsLineEnd(unsigned char b) { return b == '\r' || b == '\n'; }

// Whether the byte at `data[at]`, before which there is one, is the last
// byte of a line end: an LF, or a CR before no LF.
bool EndsLineEnd(const unsigned char* data, std::size_t at) {
  return data[at] == '\n' || (data[at] == '\r' && data[at + 1] != '\n');
}

// Counts the line ends that `ends` marks in the block at `at` into
// `within`; true once the `most`-th is among them, `within` then ending
// just after it.
template <typename Bits>
inline bool CountedUpTo(Bits ends, std::size_t at, std::int64_t most, LineEndsWithin& within) {
  auto count = static_cast<std::int64_t>(std::popcount(ends));
  if (within.count + count < most) {
    within.count += count;
    return false;
  }
  for (std::int64_t skip = most - within.count - 1; skip > 0; --skip) ends &= ends - 1;
  within.count = most;
  within.end = at + static_cast<std::size_t>(std::countr_zero(ends)) + 1;
  return true;
}

#if defined(__SSE2__)
// As CountLineEndsUpTo, sixteen bytes at a time from `i`, while more than
// sixteen are left: counts them into `within` until the `most`-th, and then
// sets its end. Inlined whole into each way below, so that the bits are
// counted with the processor's own instruction where it has one.
[[gnu::always_inline]] inline std::size_t CountLineEndsBy16(const unsigned char* data,
                                                            std::size_t size, std::int64_t most,
                                                            LineEndsWithin& within, std::size_t i) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; size - i > 16; i += 16) {
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
    auto lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, lf)));
    auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, cr))) &
               ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(next, lf)));
    if (CountedUpTo(lfs | crs, i, most, within)) return size;
  }
  return i;
}

using LineEndsBy16Counter = std::size_t (*)(const unsigned char* data, std::size_t size,
                                            std::int64_t most, LineEndsWithin& within,
                                            std::size_t i);

[[WITH_POPCNT, gnu::flatten]] std::size_t CountLineEndsBy16Popcnt(const unsigned char* data,
                                                                  std::size_t size,
                                                                  std::int64_t most,
                                                                  LineEndsWithin& within,
                                                                  std::size_t i) {
  return CountLineEndsBy16(data, size, most, within, i);
}

std::size_t CountLineEndsBy16Sse2(const unsigned char* data, std::size_t size, std::int64_t most,
                                  LineEndsWithin& within, std::size_t i) {
  return CountLineEndsBy16(data, size, most, within, i);
}
#endif

#if defined(__x86_64__)
// As CountLineEndsUpTo, 64 bytes at a time from `i`, while more than 64 are
// left: counts them into `within` until the `most`-th, and then sets its end.
[[WITH_BYTE_MASKS]] std::size_t CountLineEndsWide(const unsigned char* data, std::size_t size,
                                                  std::int64_t most, LineEndsWithin& within,
                                                  std::size_t i) {
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i lf = _mm512_set1_epi8('\n');
  for (; size - i > 64; i += 64) {
    std::uint64_t lfs = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(data + i), lf);
    std::uint64_t crs = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(data + i), cr) &
                        ~_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(data + i + 1), lf);
    if (CountedUpTo(lfs | crs, i, most, within)) return size;
  }
  return i;
}
#endif

bool IsBareLineEnd(const unsigned char* data, std::size_t size, std::size_t at) {
  if (data[at] == '\n') return at == 0 || data[at - 1] != '\r';
  return data[at] == '\r' && (at + 1 == size || data[at + 1] != '\n');
}

}  // namespace

std::size_t FindLineEnd(processor::Level level, const unsigned char* data, std::size_t size) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; level >= processor::Level::kSse2 && size - i >= 16; i += 16) {
    if (unsigned mask = LineEndMask(data + i)) return i + __builtin_ctz(mask);
  }
#endif
  while (i < size && !IsLineEnd(data[i])) ++i;
  return i;
}

std::size_t AfterLastLineEnd(processor::Level level, const unsigned char* data, std::size_t size) {
  std::size_t i = size;
#if defined(__SSE2__)
  for (; level >= processor::Level::kSse2 && i >= 16; i -= 16) {
    if (unsigned mask = LineEndMask(data + i - 16)) return i - 16 + 32 - __builtin_clz(mask);
  }
#endif
  while (i > 0 && !IsLineEnd(data[i - 1])) --i;
  return i;
}

std::size_t AfterLast(const unsigned char* data, std::size_t size, unsigned char line_end) {
  const void* last = memrchr(data, line_end, size);
  return last ? static_cast<std::size_t>(static_cast<const unsigned char*>(last) - data) + 1 : 0;
}

#if defined(__x86_64__)
// As the loop of FindBareLineEnd, 64 bytes at a time from `i` (at least 1):
// where one is among them, or where fewer are left than a step reads.
[[WITH_BYTE_MASKS]] std::size_t SkipToBareLineEndWide(const unsigned char* data, std::size_t size,
                                                      std::size_t i) {
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i lf = _mm512_set1_epi8('\n');
  for (; size - i >= 65; i += 64) {
    __m512i here = _mm512_loadu_si512(data + i);
    std::uint64_t bare_lf = _mm512_cmpeq_epi8_mask(here, lf) &
                            ~_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(data + i - 1), cr);
    std::uint64_t bare_cr = _mm512_cmpeq_epi8_mask(here, cr) &
                            ~_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(data + i + 1), lf);
    if ((bare_lf | bare_cr) != 0) break;
  }
  return i;
}
#endif

LineEndsWithin CountLineEndsUpTo(processor::Level level, const unsigned char* data,
                                 std::size_t size, std::int64_t most) {
  LineEndsWithin within;
  if (size == 0 || most <= 0) return within;
  // The cuts between the parts of both files that are marked apart are found here.
  std::size_t i = 0;
#if defined(__x86_64__)
  if (level >= processor::Level::kByteMasks) i = CountLineEndsWide(data, size, most, within, i);
#endif
#if defined(__SSE2__)
  if (level >= processor::Level::kSse2 && within.count < most) {
    LineEndsBy16Counter by16 =
        level >= processor::Level::kPopcnt ? CountLineEndsBy16Popcnt : CountLineEndsBy16Sse2;
    i = by16(data, size, most, within, i);
  }
#endif
  if (within.count == most) return within;
  // Where the last one counted so far ends; a CR just before `i` whose LF
  // follows is counted with that LF below.
  within.end = AfterLastLineEnd(level, data, i);
  for (std::size_t last = size - 1; i < last && within.count < most; ++i) {
    if (EndsLineEnd(data, i)) {
      ++within.count;
      within.end = i + 1;
    }
  }
  if (within.count < most && i == size - 1 && data[i] == '\n') {
    ++within.count;
    within.end = size;
  }
  return within;
}

std::size_t FindBareLineEnd(processor::Level level, const unsigned char* data, std::size_t size) {
  std::size_t i = 0;
  for (; i < std::min<std::size_t>(size, 1); ++i) {
    if (IsBareLineEnd(data, size, i)) return i;
  }
#if defined(__x86_64__)
  // Equal stretches of marked copies pass through here whole.
  if (level >= processor::Level::kByteMasks) i = SkipToBareLineEndWide(data, size, i);
#endif
#if defined(__SSE2__)
  for (; level >= processor::Level::kSse2 && size - i >= 17; i += 16) {
    if (unsigned mask = BareLineEndMask(data + i)) return i + __builtin_ctz(mask);
  }
  // The bytes left but the last, looked at again from further back.
  if (level >= processor::Level::kSse2 && size >= 18 && size - i > 1) {
    std::size_t from = size - 17;
    if (unsigned mask = BareLineEndMask(data + from) >> (i - from)) return i + __builtin_ctz(mask);
    i = size - 1;
  }
#endif
  for (; i < size; ++i) {
    if (IsBareLineEnd(data, size, i)) return i;
  }
  return size;
}

namespace {

// CopyWithCrLf without the wide vectors, from one bare line end to the next.
std::size_t CopyWithCrLfByStretches(processor::Level level, const unsigned char* data,
                                    std::size_t size, unsigned char* out) {
  std::size_t written = 0;
  std::size_t from = 0;  // the bytes before it are copied
  // Copies up to the bare line end at `at` and writes that as CR LF. Short
  // stretches go in steps of sixteen bytes, which may write past the end of
  // the stretch into room that the next one overwrites.
  auto copy_to = [&](std::size_t at) {
    std::size_t length = at - from;
#if defined(__SSE2__)
    if (level >= processor::Level::kSse2 && length <= 256 && from + length + 16 <= size) {
      for (std::size_t k = 0; k < length; k += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written + k),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + k)));
      }
    } else {
      std::memcpy(out + written, data + from, length);
    }
#else
    std::memcpy(out + written, data + from, length);
#endif
    written += length;
    out[written++] = '\r';
    if (data[at] == '\n') {
      from = at;  // the LF starts the next stretch
    } else {
      out[written++] = '\n';
      from = at + 1;
    }
  };
  std::size_t i = 0;
  if (size > 0 && IsBareLineEnd(data, size, 0)) copy_to(0);
  i = std::min<std::size_t>(size, 1);
#if defined(__SSE2__)
  for (; level >= processor::Level::kSse2 && size - i >= 17; i += 16) {
    for (unsigned mask = BareLineEndMask(data + i); mask != 0; mask &= mask - 1) {
      copy_to(i + __builtin_ctz(mask));
    }
  }
#endif
  for (; i < size; ++i) {
    if (IsBareLineEnd(data, size, i)) copy_to(i);
  }
  std::memcpy(out + written, data + from, size - from);
  return written + size - from;
}

#if defined(__x86_64__)
// 32 bytes at a time where the processor can pack bytes by a mask: each byte
// goes into a 16-bit lane behind a CR, and the packing keeps the CR only in
// front of a bare line end; a bare CR is made an LF first, behind the CR
// kept. Stops where fewer than 33 bytes are left, and never between the CR
// and the LF of a CR LF. Returns the bytes consumed and sets `written`.
[[WITH_BYTE_PACKING]] std::size_t CopyWithCrLfWide(const unsigned char* data, std::size_t size,
                                                   unsigned char* out, std::size_t& written) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  constexpr std::uint64_t kCrLanes = 0x5555555555555555ull;
  written = 0;
  std::size_t i = 0;
  for (; size - i >= 33; i += 32) {
    __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    std::uint32_t crs = _mm256_cmpeq_epi8_mask(here, cr);
    std::uint32_t lfs = _mm256_cmpeq_epi8_mask(here, lf);
    std::uint32_t after_cr = crs << 1 | (i > 0 && data[i - 1] == '\r');
    std::uint32_t before_lf = lfs >> 1 | static_cast<std::uint32_t>(data[i + 32] == '\n') << 31;
    std::uint32_t bare_crs = crs & ~before_lf;
    std::uint32_t bare = (lfs & ~after_cr) | bare_crs;
    if (bare == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + written), here);
      written += 32;
      continue;
    }
    __m256i ends_lf = _mm256_mask_blend_epi8(bare_crs, here, lf);
    __m512i lanes = _mm512_or_si512(_mm512_slli_epi16(_mm512_cvtepu8_epi16(ends_lf), 8),
                                    _mm512_set1_epi16('\r'));
    std::uint64_t keep = _pdep_u64(bare, kCrLanes) | ~kCrLanes;
    _mm512_storeu_si512(out + written, _mm512_maskz_compress_epi8(keep, lanes));
    written += 32 + static_cast<std::size_t>(__builtin_popcount(bare));
  }
  // A CR LF across the stop is left whole to the rest.
  if (i > 0 && data[i - 1] == '\r' && data[i] == '\n') {
    --i;
    --written;
  }
  return i;
}

// Each step packs away the bytes of 64 of `crlf` that the other file's line
// ends lack, the CRs before an LF or the LFs after a CR, and compares what is
// left with as many bytes of `other`. Neither file's place for the next step
// waits on the comparison: the steps overlap. A CR LF across two steps is
// taken apart. The lines passed end after the last line end of each found
// alike, the same one in both, as all but the bytes packed away are the
// same: looked for once at the end, since a test in each step of whether it
// holds one is as good as random.
template <unsigned char kShortEnd>
[[WITH_BYTE_PACKING]] SameButForLineEnds LinesSameButForLineEndsWide(const unsigned char* crlf,
                                                                     std::size_t crlf_size,
                                                                     const unsigned char* other,
                                                                     std::size_t other_size) {
  constexpr bool kLf = kShortEnd == '\n';
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i lf = _mm512_set1_epi8('\n');
  std::size_t at_crlf = 0, at_other = 0;
  std::uint64_t after_cr = 0;  // the last byte of the step before was a CR
  // Against CR, a byte of `other` is left after the steps: whether an LF
  // follows its last CR tells how long that line end is.
  constexpr std::size_t kOtherLeft = kLf ? 0 : 1;
  for (; crlf_size - at_crlf > 64 && other_size - at_other >= 64 + kOtherLeft; at_crlf += 64) {
    __m512i here = _mm512_loadu_si512(crlf + at_crlf);
    std::uint64_t crs = _mm512_cmpeq_epi8_mask(here, cr);
    std::uint64_t lfs = _mm512_cmpeq_epi8_mask(here, lf);
    std::uint64_t dropped, alone;
    if constexpr (kLf) {
      std::uint64_t before_lf = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(crlf + at_crlf + 1), lf);
      dropped = crs;
      alone = crs & ~before_lf;
    } else {
      dropped = lfs;
      alone = lfs & ~(crs << 1 | after_cr);
      after_cr = crs >> 63;
    }
    auto count = static_cast<std::size_t>(64 - __builtin_popcountll(dropped));
    std::uint64_t wanted = count == 64 ? ~0ull : (1ull << count) - 1;
    __m512i other_here = _mm512_loadu_si512(other + at_other);
    __m512i packed = _mm512_maskz_compress_epi8(~dropped, here);
    // What is left has none of the bytes dropped, so neither has `other`
    // where it is the same.
    if (alone != 0 || (_mm512_cmpeq_epi8_mask(packed, other_here) & wanted) != wanted) break;
    at_other += count;
  }
  // The last short line end of each, and in `crlf` the LF after a CR.
  auto after_last = [](const unsigned char* data, std::size_t size) {
    std::size_t after = AfterLast(data, size, kShortEnd);
    return kLf || after == 0 || data[after] != '\n' ? after : after + 1;
  };
  return {after_last(crlf, at_crlf), after_last(other, at_other)};
}

#endif

}  // namespace

SameButForLineEnds LinesSameButForLineEnds(processor::Level level, const unsigned char* crlf,
                                           std::size_t crlf_size, const unsigned char* other,
                                           std::size_t other_size, unsigned char short_end) {
#if defined(__x86_64__)
  if (level >= processor::Level::kBytePacking) {
    return short_end == '\n'
               ? LinesSameButForLineEndsWide<'\n'>(crlf, crlf_size, other, other_size)
               : LinesSameButForLineEndsWide<'\r'>(crlf, crlf_size, other, other_size);
  }
#endif
  return {};
}

bool FindsLinesSameButForLineEnds() {
#if defined(__x86_64__)
  return processor::InForce() >= processor::Level::kBytePacking;
#else
  return false;
#endif
}

std::size_t CopyWithCrLf(processor::Level level, const unsigned char* data, std::size_t size,
                         unsigned char* out) {
#if defined(__x86_64__)
  if (level >= processor::Level::kBytePacking) {
    std::size_t written = 0;
    std::size_t consumed = CopyWithCrLfWide(data, size, out, written);
    if (consumed > 0) {
      return written +
             CopyWithCrLfByStretches(level, data + consumed, size - consumed, out + written);
    }
  }
#endif
  return CopyWithCrLfByStretches(level, data, size, out);
}

LineEndCount CountLineEnds(processor::Level level, const unsigned char* data, std::size_t size,
                           bool after_cr) {
  Counts counts;
  if (size > 0) {
    counts.cr = data[0] == '\r';
    counts.lf = data[0] == '\n';
    counts.crlf = after_cr && data[0] == '\n';
    std::size_t vectors_end =
        level >= processor::Level::kSse2 ? CountVector(data, 1, size, counts) : 1;
    CountScalar(data, vectors_end, size, counts);
  }
  LineEndCount count;
  count.line_ends = counts.cr + counts.lf - counts.crlf;
  count.crlf_only = counts.cr == counts.crlf && counts.lf == counts.crlf;
  return count;
}

// Each at the level in force.

LineEndCount CountLineEnds(const unsigned char* data, std::size_t size, bool after_cr) {
  return CountLineEnds(processor::InForce(), data, size, after_cr);
}

std::size_t FindLineEnd(const unsigned char* data, std::size_t size) {
  return FindLineEnd(processor::InForce(), data, size);
}

std::size_t AfterLastLineEnd(const unsigned char* data, std::size_t size) {
  return AfterLastLineEnd(processor::InForce(), data, size);
}

LineEndsWithin CountLineEndsUpTo(const unsigned char* data, std::size_t size, std::int64_t most) {
  return CountLineEndsUpTo(processor::InForce(), data, size, most);
}

std::size_t FindBareLineEnd(const unsigned char* data, std::size_t size) {
  return FindBareLineEnd(processor::InForce(), data, size);
}

std::size_t CopyWithCrLf(const unsigned char* data, std::size_t size, unsigned char* out) {
  return CopyWithCrLf(processor::InForce(), data, size, out);
}

SameButForLineEnds LinesSameButForLineEnds(const unsigned char* crlf, std::size_t crlf_size,
                                           const unsigned char* other, std::size_t other_size,
                                           unsigned char short_end) {
  return LinesSameButForLineEnds(processor::InForce(), crlf, crlf_size, other, other_size,
                                 short_end);
}

}  // namespace verify
