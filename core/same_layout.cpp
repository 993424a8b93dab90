/*
 * Compares 64 bytes of two inputs at a time and returns bit masks that tell which bytes are lead,
 * trail, line-end, equal or twin bytes, bit i standing for byte i. A plain loop and the SSE2, AVX2
 * and AVX-512 versions compute the same masks. FindersHere lists the versions this processor can
 * run, the widest last, and MasksOf keeps that last one. The vector versions share the twin
 * ranges, which are built once at first use.
 */
#include "same_layout.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace verify::same_layout::detail {
namespace {

// The bytes of cp932::TwinFirstBytes as ranges, a handful in the code page,
// so that vectors find them with two comparisons each.
struct ByteRanges {
  // The room in both arrays; TwinRanges widens the last range when more would be needed.
  static constexpr int kMost = 16;
  int count = 0;
  // Both ends belong to the range, and only the first `count` entries are set.
  unsigned char low[kMost], high[kMost];
};

// Joins neighbouring flagged bytes into ranges: flags at 0x81, 0x82 and 0x84 would give 0x81 to
// 0x82 and 0x84 to 0x84.
const ByteRanges& TwinRanges() {
  static const ByteRanges ranges = [] {
    ByteRanges r;
    const auto& twins = cp932::TwinFirstBytes();
    for (int b = 0; b < 256; ++b) {
      // Only the first byte of a run opens a range; the loop below has already taken in the
      // others.
      if (!twins[b] || (b > 0 && twins[b - 1])) continue;
      int end = b;
      while (end + 1 < 256 && twins[end + 1]) ++end;
      if (r.count == ByteRanges::kMost) {  // never in code page 932: all from here count
        // Widening can only add bytes that are no twins, it cannot lose one that is.
        r.high[r.count - 1] = 0xFF;
        break;
      }
      r.low[r.count] = static_cast<unsigned char>(b);
      r.high[r.count] = static_cast<unsigned char>(end);
      ++r.count;
    }
    return r;
  }();
  return ranges;
}

Masks MasksOneByOne(const unsigned char* a, const unsigned char* b) {
  const auto& twins = cp932::TwinFirstBytes();
  Masks m{};
  for (int i = 0; i < 64; ++i) {
    // A 64-bit one, as shifting an int by 32 or more is undefined.
    std::uint64_t bit = 1ull << i;
    m.leads_a |= cp932::IsLeadByte(a[i]) ? bit : 0;
    m.leads_b |= cp932::IsLeadByte(b[i]) ? bit : 0;
    m.can_trail_a |= cp932::IsTrailByte(a[i]) ? bit : 0;
    m.can_trail_b |= cp932::IsTrailByte(b[i]) ? bit : 0;
    m.cr |= a[i] == '\r' ? bit : 0;
    m.lf |= a[i] == '\n' ? bit : 0;
    // For `b` both line-end bytes share one mask, while `a` has CR and LF apart.
    m.ends_b |= b[i] == '\r' || b[i] == '\n' ? bit : 0;
    m.same |= a[i] == b[i] ? bit : 0;
    // Both bytes must be flagged, as two codings of one character both begin with such a byte.
    m.twins |= twins[a[i]] && twins[b[i]] ? bit : 0;
  }
  return m;
}

#if defined(__x86_64__)

// Bytes in [low, high], as a signed comparison once `low` is moved to -128.
__m128i InRange(__m128i v, int low, int high) {
  // SSE2 compares bytes as signed. For 0x81 to 0x9F, 0x9F moves to -98, below the limit of -97,
  // while 0x80 wraps round to 127 and fails. A range of all 256 values would wrap the limit to
  // -128 and match nothing.
  return _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - low))),
                        _mm_set1_epi8(static_cast<char>(high - low + 1 - 128)));
}

Masks MasksSse2(const unsigned char* a, const unsigned char* b) {
  const ByteRanges& twin_ranges = TwinRanges();
  auto leads = [](__m128i v) {
    // The same ranges as in IsLeadByte; the two have to change together.
    return _mm_or_si128(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC));
  };
  auto can_trail = [](__m128i v) {
    // andnot inverts its first operand, so this is 0x40 to 0xFC without 0x7F, as in IsTrailByte.
    return _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)), InRange(v, 0x40, 0xFC));
  };
  auto twins = [&](__m128i v) {
    __m128i in = _mm_setzero_si128();
    for (int r = 0; r < twin_ranges.count; ++r) {
      in = _mm_or_si128(in, InRange(v, twin_ranges.low[r], twin_ranges.high[r]));
    }
    return in;
  };
  auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
  Masks m{};
  for (int part = 0; part < 4; ++part) {
    auto bits = [part](__m128i v) {
      // Moves the 16 bits of a part to their place in the mask: part 2 fills bits 32 to 47.
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))) << (16 * part);
    };
    // Loads without any demand on alignment, so `a` and `b` may point anywhere with 64 readable
    // bytes.
    __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * part));
    __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * part));
    m.leads_a |= bits(leads(va));
    m.leads_b |= bits(leads(vb));
    m.can_trail_a |= bits(can_trail(va));
    m.can_trail_b |= bits(can_trail(vb));
    m.cr |= bits(is(va, '\r'));
    m.lf |= bits(is(va, '\n'));
    m.ends_b |= bits(_mm_or_si128(is(vb, '\r'), is(vb, '\n')));
    m.same |= bits(_mm_cmpeq_epi8(va, vb));
    m.twins |= bits(_mm_and_si128(twins(va), twins(vb)));
  }
  return m;
}

// The attribute allows AVX2 in this function alone, so it may only run where FindersHere has found
// AVX2. The operands are swapped against InRange, as AVX2 has only a greater-than for signed
// bytes.
[[gnu::target("avx2")]] __m256i InRange256(__m256i v, int low, int high) {
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(high - low + 1 - 128)),
                           _mm256_add_epi8(v, _mm256_set1_epi8(static_cast<char>(-128 - low))));
}

[[gnu::target("avx2")]] std::uint64_t Bits256(__m256i v, int part) {
  // movemask fills all 32 bits of an int. Without the step through unsigned, a set top bit would
  // spread over the upper half of the mask.
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(v))) << (32 * part);
}

[[gnu::target("avx2")]] __m256i Is256(__m256i v, char c) {
  return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}

// With no ranges the result stays zero, so no byte counts as a twin.
[[gnu::target("avx2")]] __m256i Twins256(__m256i v, const ByteRanges& ranges) {
  __m256i in = _mm256_setzero_si256();
  for (int r = 0; r < ranges.count; ++r) {
    in = _mm256_or_si256(in, InRange256(v, ranges.low[r], ranges.high[r]));
  }
  return in;
}

[[gnu::target("avx2")]] Masks MasksAvx2(const unsigned char* a, const unsigned char* b) {
  const ByteRanges& twin_ranges = TwinRanges();
  Masks m{};
  for (int part = 0; part < 2; ++part) {
    __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 32 * part));
    __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32 * part));
    m.leads_a |=
        Bits256(_mm256_or_si256(InRange256(va, 0x81, 0x9F), InRange256(va, 0xE0, 0xFC)), part);
    m.leads_b |=
        Bits256(_mm256_or_si256(InRange256(vb, 0x81, 0x9F), InRange256(vb, 0xE0, 0xFC)), part);
    m.can_trail_a |=
        Bits256(_mm256_andnot_si256(Is256(va, 0x7F), InRange256(va, 0x40, 0xFC)), part);
    m.can_trail_b |=
        Bits256(_mm256_andnot_si256(Is256(vb, 0x7F), InRange256(vb, 0x40, 0xFC)), part);
    m.cr |= Bits256(Is256(va, '\r'), part);
    m.lf |= Bits256(Is256(va, '\n'), part);
    m.ends_b |= Bits256(_mm256_or_si256(Is256(vb, '\r'), Is256(vb, '\n')), part);
    m.same |= Bits256(_mm256_cmpeq_epi8(va, vb), part);
    m.twins |=
        Bits256(_mm256_and_si256(Twins256(va, twin_ranges), Twins256(vb, twin_ranges)), part);
  }
  return m;
}

[[gnu::target("avx512bw")]] std::uint64_t InRange512(__m512i v, int low, int high) {
  // The unsigned comparison needs no move to -128. For 0xE0 to 0xFC the limit is 0x1C: 0xFC gives
  // just that, and 0xDF wraps to 0xFF and fails.
  return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8(static_cast<char>(low))),
                                _mm512_set1_epi8(static_cast<char>(high - low)));
}

[[gnu::target("avx512bw")]] std::uint64_t Is512(__m512i v, char c) {
  return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c));
}

[[gnu::target("avx512bw")]] std::uint64_t Twins512(__m512i v, const ByteRanges& ranges) {
  std::uint64_t in = 0;
  for (int r = 0; r < ranges.count; ++r) in |= InRange512(v, ranges.low[r], ranges.high[r]);
  return in;
}

[[gnu::target("avx512bw")]] Masks MasksAvx512(const unsigned char* a, const unsigned char* b) {
  __m512i va = _mm512_loadu_si512(a);
  __m512i vb = _mm512_loadu_si512(b);
  Masks m;
  // One register holds all 64 bytes, so the masks are assigned whole instead of being put together
  // from parts.
  m.leads_a = InRange512(va, 0x81, 0x9F) | InRange512(va, 0xE0, 0xFC);
  m.leads_b = InRange512(vb, 0x81, 0x9F) | InRange512(vb, 0xE0, 0xFC);
  m.can_trail_a = InRange512(va, 0x40, 0xFC) & ~Is512(va, 0x7F);
  m.can_trail_b = InRange512(vb, 0x40, 0xFC) & ~Is512(vb, 0x7F);
  m.cr = Is512(va, '\r');
  m.lf = Is512(va, '\n');
  m.ends_b = Is512(vb, '\r') | Is512(vb, '\n');
  m.same = _mm512_cmpeq_epi8_mask(va, vb);
  const ByteRanges& twin_ranges = TwinRanges();
  m.twins = Twins512(va, twin_ranges) & Twins512(vb, twin_ranges);
  return m;
}

#endif

}  // namespace

// The order matters, as MasksOf takes the last entry. The plain loop is there on every platform,
// so the list is not empty.
std::vector<MaskFinder> FindersHere() {
  std::vector<MaskFinder> finders = {MasksOneByOne};
#if defined(__x86_64__)
  // Fills in the processor data that __builtin_cpu_supports reads; this runs while MasksOf is
  // initialized.
  __builtin_cpu_init();
  // Needs no test, as SSE2 belongs to every x86-64 processor.
  finders.push_back(MasksSse2);
  if (__builtin_cpu_supports("avx2")) finders.push_back(MasksAvx2);
  if (__builtin_cpu_supports("avx512bw")) finders.push_back(MasksAvx512);
#endif
  return finders;
}

// Chosen once, during static initialization; an initializer in another source file may run before
// it is set.
const MaskFinder MasksOf = FindersHere().back();

}  // namespace verify::same_layout::detail
