/*
 * Classifies and pairs the characters of two 64-byte blocks, with one implementation per processor
 * level. The mask finders turn each byte into a bit of several 64-bit masks, from which Find works
 * out the layout; the twin finders narrow down which differing pairs ClearTwins must compare by
 * key. The pair finders serve PairOff, matching characters in order where the layouts differ.
 * MaskFinderAt and PairFinderAt choose by level, and the two constants keep the choice for the
 * whole run. The ways of one kind must agree in their results, since only speed should depend on
 * the level.
 */
#include "core/kernels/same_layout.h"

#include <algorithm>
#include <array>

#include "core/kernels/byte_ranges.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace verify::same_layout::detail {
namespace {

// The bytes of cp932::TwinFirstBytes as ranges, a handful in the code page,
// so that vectors find them with two comparisons each.
struct ByteRanges {
  static constexpr int kMost = 16;
  int count = 0;
  unsigned char low[kMost], high[kMost];
};

// Collects each unbroken run of twin first bytes as one range, once, on the first call. Entries
// from `count` on are left unset and must not be read.
const ByteRanges& TwinRanges() {
  static const ByteRanges ranges = [] {
    ByteRanges r;
    const auto& twins = cp932::TwinFirstBytes();
    for (int b = 0; b < 256; ++b) {
      // Only the first byte of a run opens a range; the rest of the run is taken in by `end`.
      if (!twins[b] || (b > 0 && twins[b - 1])) continue;
      int end = b;
      while (end + 1 < 256 && twins[end + 1]) ++end;
      // Widening the last range can only let in bytes without twins. That costs time but no
      // correctness, as ClearTwins still compares the keys of each candidate.
      if (r.count == ByteRanges::kMost) {  // never in code page 932: all from here count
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

// The byte-loop form of the masks, with bit i for byte i. The vector forms must give the same
// bits.
Masks MasksOneByOne(const unsigned char* a, const unsigned char* b) {
  Masks m{};
  for (int i = 0; i < 64; ++i) {
    std::uint64_t bit = 1ull << i;
    m.leads_a |= cp932::IsLeadByte(a[i]) ? bit : 0;
    m.leads_b |= cp932::IsLeadByte(b[i]) ? bit : 0;
    m.can_trail_a |= cp932::IsTrailByte(a[i]) ? bit : 0;
    m.can_trail_b |= cp932::IsTrailByte(b[i]) ? bit : 0;
    m.cr |= a[i] == '\r' ? bit : 0;
    m.lf |= a[i] == '\n' ? bit : 0;
    m.ends_b |= b[i] == '\r' || b[i] == '\n' ? bit : 0;
    m.same |= a[i] == b[i] ? bit : 0;
  }
  return m;
}

std::uint64_t TwinsOneByOne(const unsigned char* a, const unsigned char* b) {
  const auto& twins = cp932::TwinFirstBytes();
  std::uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) bits |= twins[a[i]] && twins[b[i]] ? 1ull << i : 0;
  return bits;
}

// Whether two codings of either size stand for one character.
bool SameChar(const unsigned char* a, std::size_t size_a, const unsigned char* b,
              std::size_t size_b) {
  cp932::Char char_a{{a[0], a[1]}, static_cast<std::uint8_t>(size_a)};
  cp932::Char char_b{{b[0], b[1]}, static_cast<std::uint8_t>(size_b)};
  return cp932::SameChar(char_a, char_b);
}

// Takes the lowest remaining start of each file in turn until one file runs out. Both start masks
// must be nonzero on entry: the loop body runs before the test, and counting the trailing zeros of
// 0 is undefined.
Pairs PairOneByOne(const unsigned char* a, const unsigned char* b, std::uint64_t starts_a,
                   std::uint64_t starts_b, std::uint64_t trails_a, std::uint64_t trails_b) {
  // An end of 64 stands unless starts are left over below.
  Pairs pairs{0, 0, 0, 64, 64};
  const auto& twins = cp932::TwinFirstBytes();
  do {
    // x & -x keeps the lowest set bit: 0b10110 gives 0b00010.
    std::uint64_t first_a = starts_a & -starts_a, first_b = starts_b & -starts_b;
    std::size_t pa = static_cast<std::size_t>(__builtin_ctzll(starts_a));
    std::size_t pb = static_cast<std::size_t>(__builtin_ctzll(starts_b));
    pairs.starts_a |= first_a;
    pairs.starts_b |= first_b;
    starts_a ^= first_a;
    starts_b ^= first_b;
    // The second byte is read even for a one-byte character, so a start at 63 reads byte 64. Its
    // size is 1 plus the trail bit just after the start, shifted in two steps because a single
    // shift by 64 would be undefined; a start at 63 thus counts as one byte.
    cp932::Char char_a{{a[pa], a[pa + 1]},
                       static_cast<std::uint8_t>(1 + (trails_a >> pa >> 1 & 1))};
    cp932::Char char_b{{b[pb], b[pb + 1]},
                       static_cast<std::uint8_t>(1 + (trails_b >> pb >> 1 & 1))};
    // Without a branch on the sizes, which are as often one as two.
    bool same = char_a.SameBytes(char_b);
    // Sizes 2 and 2 give 1 here; 1 and 2, or 1 and 1, give 0. Only two-byte pairs can therefore go
    // on to the key comparison.
    unsigned twin_pair = (char_a.size & char_b.size) >> 1 & twins[a[pa]] & twins[b[pb]];
    if (twin_pair != 0 && !same) same = cp932::KeyOf(char_a) == cp932::KeyOf(char_b);
    // Negating 1 gives all ones and negating 0 gives 0, so the start's bit is added only when the
    // pair differs.
    pairs.differing |= first_a & -static_cast<std::uint64_t>(!same);
  } while (starts_a != 0 && starts_b != 0);
  // The lowest start left over is where the longer side goes on, for the caller to resume from.
  if (starts_a != 0) pairs.a_ends = static_cast<std::size_t>(__builtin_ctzll(starts_a));
  if (starts_b != 0) pairs.b_ends = static_cast<std::size_t>(__builtin_ctzll(starts_b));
  return pairs;
}

// The masks are gathered in locals and returned at the end: stores into the
// result could alias the bytes read, and would be made again part by part.

#if defined(__x86_64__)

using byte_ranges::InRange;

// Puts the 16 lane bits of one vector in their place among the 64: part 2 fills bits 32 to 47.
std::uint64_t Bits(__m128i v, int part) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))) << (16 * part);
}

Masks MasksSse2(const unsigned char* a, const unsigned char* b) {
  using byte_ranges::CanTrail;
  using byte_ranges::Leads;
  auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
  std::uint64_t leads_a = 0, leads_b = 0, can_trail_a = 0, can_trail_b = 0;
  std::uint64_t cr = 0, lf = 0, ends_b = 0, same = 0;
  for (int part = 0; part < 4; ++part) {
    __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * part));
    __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * part));
    leads_a |= Bits(Leads(va), part);
    leads_b |= Bits(Leads(vb), part);
    can_trail_a |= Bits(CanTrail(va), part);
    can_trail_b |= Bits(CanTrail(vb), part);
    cr |= Bits(is(va, '\r'), part);
    lf |= Bits(is(va, '\n'), part);
    ends_b |= Bits(_mm_or_si128(is(vb, '\r'), is(vb, '\n')), part);
    same |= Bits(_mm_cmpeq_epi8(va, vb), part);
  }
  // The order must follow the fields of Masks, which are all of one type, so a swap would still
  // compile.
  return {leads_a, leads_b, can_trail_a, can_trail_b, cr, lf, ends_b, same};
}

// A lane counts when its byte falls in some twin range in both files. The two bytes need not be
// equal or in the same range.
std::uint64_t TwinsSse2(const unsigned char* a, const unsigned char* b) {
  const ByteRanges& ranges = TwinRanges();
  auto twins = [&](__m128i v) {
    __m128i in = _mm_setzero_si128();
    for (int r = 0; r < ranges.count; ++r) {
      in = _mm_or_si128(in, InRange(v, ranges.low[r], ranges.high[r]));
    }
    return in;
  };
  std::uint64_t bits = 0;
  for (int part = 0; part < 4; ++part) {
    __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * part));
    __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * part));
    bits |= Bits(_mm_and_si128(twins(va), twins(vb)), part);
  }
  return bits;
}

// AVX2 compares bytes only as signed, so the range is first moved to start at -128. For 0x81 to
// 0x9F the bound is 31 - 128 = -97: 0x81 becomes -128 and 0x9F becomes -98, both below it, while
// 0xA0 becomes -97 and 0x80 wraps to 127, both outside. The range must be narrower than 256 bytes,
// or the bound itself wraps to -128 and nothing matches.
[[WITH_AVX2]] __m256i InRange256(__m256i v, int low, int high) {
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(high - low + 1 - 128)),
                           _mm256_add_epi8(v, _mm256_set1_epi8(static_cast<char>(-128 - low))));
}

// The mask's top bit makes the int negative, so it passes through unsigned; otherwise part 0 would
// spread its sign over bits 32 to 63.
[[WITH_AVX2]] std::uint64_t Bits256(__m256i v, int part) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(v))) << (32 * part);
}

[[WITH_AVX2]] __m256i Is256(__m256i v, char c) { return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c)); }

[[WITH_AVX2]] Masks MasksAvx2(const unsigned char* a, const unsigned char* b) {
  std::uint64_t leads_a = 0, leads_b = 0, can_trail_a = 0, can_trail_b = 0;
  std::uint64_t cr = 0, lf = 0, ends_b = 0, same = 0;
  for (int part = 0; part < 2; ++part) {
    __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 32 * part));
    __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32 * part));
    leads_a |=
        Bits256(_mm256_or_si256(InRange256(va, 0x81, 0x9F), InRange256(va, 0xE0, 0xFC)), part);
    leads_b |=
        Bits256(_mm256_or_si256(InRange256(vb, 0x81, 0x9F), InRange256(vb, 0xE0, 0xFC)), part);
    // andnot inverts its first operand, so this is 0x40 to 0xFC without 0x7F, which is no trail
    // byte.
    can_trail_a |= Bits256(_mm256_andnot_si256(Is256(va, 0x7F), InRange256(va, 0x40, 0xFC)), part);
    can_trail_b |= Bits256(_mm256_andnot_si256(Is256(vb, 0x7F), InRange256(vb, 0x40, 0xFC)), part);
    cr |= Bits256(Is256(va, '\r'), part);
    lf |= Bits256(Is256(va, '\n'), part);
    ends_b |= Bits256(_mm256_or_si256(Is256(vb, '\r'), Is256(vb, '\n')), part);
    same |= Bits256(_mm256_cmpeq_epi8(va, vb), part);
  }
  return {leads_a, leads_b, can_trail_a, can_trail_b, cr, lf, ends_b, same};
}

[[WITH_AVX2]] std::uint64_t TwinsAvx2(const unsigned char* a, const unsigned char* b) {
  const ByteRanges& ranges = TwinRanges();
  std::uint64_t bits = 0;
  for (int part = 0; part < 2; ++part) {
    __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 32 * part));
    __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32 * part));
    __m256i in_a = _mm256_setzero_si256(), in_b = _mm256_setzero_si256();
    for (int r = 0; r < ranges.count; ++r) {
      in_a = _mm256_or_si256(in_a, InRange256(va, ranges.low[r], ranges.high[r]));
      in_b = _mm256_or_si256(in_b, InRange256(vb, ranges.low[r], ranges.high[r]));
    }
    bits |= Bits256(_mm256_and_si256(in_a, in_b), part);
  }
  return bits;
}

[[WITH_BYTE_MASKS]] std::uint64_t Is512(__m512i v, char c) {
  return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c));
}

// One load covers the whole block, and comparisons give mask bits directly, so there are no parts
// to shift together.
[[WITH_BYTE_MASKS]] Masks MasksAvx512(const unsigned char* a, const unsigned char* b) {
  __m512i va = _mm512_loadu_si512(a);
  __m512i vb = _mm512_loadu_si512(b);
  return {byte_ranges::Leads(va),
          byte_ranges::Leads(vb),
          byte_ranges::CanTrail(va),
          byte_ranges::CanTrail(vb),
          Is512(va, '\r'),
          Is512(va, '\n'),
          Is512(vb, '\r') | Is512(vb, '\n'),
          _mm512_cmpeq_epi8_mask(va, vb)};
}

[[WITH_BYTE_MASKS]] std::uint64_t TwinsAvx512(const unsigned char* a, const unsigned char* b) {
  const ByteRanges& ranges = TwinRanges();
  __m512i va = _mm512_loadu_si512(a);
  __m512i vb = _mm512_loadu_si512(b);
  std::uint64_t in_a = 0, in_b = 0;
  for (int r = 0; r < ranges.count; ++r) {
    in_a |= InRange(va, ranges.low[r], ranges.high[r]);
    in_b |= InRange(vb, ranges.low[r], ranges.high[r]);
  }
  return in_a & in_b;
}

// Lanes whose byte has twins, for bytes above 0x80, as every lead byte is:
// looked up by its low seven bits in one step.
[[WITH_BYTE_PACKING]] inline std::uint64_t LeadsWithTwins(__m512i bytes) {
  // Entry i stands for byte 0x80 + i, so 0x81 looks up entry 1. The 0xFF entries have the top bit
  // that movepi8_mask collects. The alignment is required by the aligned loads below.
  alignas(64) static const auto kTable = [] {
    std::array<unsigned char, 128> table{};
    for (int b = 0; b < 128; ++b) table[b] = cp932::TwinFirstBytes()[0x80 + b] ? 0xFF : 0;
    return table;
  }();
  __m512i found = _mm512_permutex2var_epi8(_mm512_load_si512(kTable.data()), bytes,
                                           _mm512_load_si512(kTable.data() + 64));
  return _mm512_movepi8_mask(found);
}

// As TwinsAvx512, where the processor can look bytes up in a table.
[[WITH_BYTE_PACKING]] std::uint64_t TwinsVbmi(const unsigned char* a, const unsigned char* b) {
  __m512i va = _mm512_loadu_si512(a);
  __m512i vb = _mm512_loadu_si512(b);
  // The lookup ignores a byte's top bit, so 0x01 would find the entry of 0x81. The last term keeps
  // only lanes where both bytes are 0x80 or above.
  return LeadsWithTwins(va) & LeadsWithTwins(vb) & _mm512_movepi8_mask(_mm512_and_si512(va, vb));
}

// The bytes at `places`, one after another from lane 0.
[[WITH_BYTE_PACKING]] inline __m512i Packed(const unsigned char* data, std::uint64_t places) {
  // Lanes past the number of places are zeroed.
  return _mm512_maskz_compress_epi8(places, _mm512_loadu_si512(data));
}

// The first and second bytes of each character packed into the lanes of
// their order, both files alike, so that pairs compare lane by lane; the
// lanes go back to File A's places by a deposit of their bits.
[[WITH_BYTE_PACKING]] Pairs PairWide(const unsigned char* a, const unsigned char* b,
                                     std::uint64_t starts_a, std::uint64_t starts_b,
                                     std::uint64_t trails_a, std::uint64_t trails_b) {
  int count_a = __builtin_popcountll(starts_a), count_b = __builtin_popcountll(starts_b);
  int count = std::min(count_a, count_b);
  // One bit for each pair, from lane 0: three pairs give 0b111. A shift by 64 would be undefined,
  // hence the separate case.
  std::uint64_t lanes = count == 64 ? ~0ull : (1ull << count) - 1;
  Pairs pairs;
  // The deposit puts the low bits onto the first `count` starts. With starts_a 0b10110 and two
  // pairs, 0b11 becomes 0b00110; the start left over, bit 4, makes a_ends 4.
  pairs.starts_a = _pdep_u64(lanes, starts_a);
  pairs.starts_b = _pdep_u64(lanes, starts_b);
  std::uint64_t after_a = starts_a & ~pairs.starts_a, after_b = starts_b & ~pairs.starts_b;
  pairs.a_ends = after_a != 0 ? static_cast<std::size_t>(__builtin_ctzll(after_a)) : 64;
  pairs.b_ends = after_b != 0 ? static_cast<std::size_t>(__builtin_ctzll(after_b)) : 64;
  __m512i first_a = Packed(a, pairs.starts_a), first_b = Packed(b, pairs.starts_b);
  // Loading from one byte further on puts each character's following byte in the lane of its
  // first, and reads up to byte 64. For a one-byte character that byte belongs to something else
  // and must be ignored.
  __m512i second_a = Packed(a + 1, pairs.starts_a), second_b = Packed(b + 1, pairs.starts_b);
  // Gathers, lane by lane, whether a trail byte follows the start. The shift brings in 0 at bit
  // 63, so a start there counts as one byte, as in PairOneByOne.
  std::uint64_t two_a = _pext_u64(trails_a >> 1, pairs.starts_a);
  std::uint64_t two_b = _pext_u64(trails_b >> 1, pairs.starts_b);
  // A pair is the same when the first bytes match, the sizes match, and the second bytes match or
  // there are none.
  std::uint64_t same = _mm512_cmpeq_epi8_mask(first_a, first_b) & ~(two_a ^ two_b) &
                       (_mm512_cmpeq_epi8_mask(second_a, second_b) | ~two_a);
  std::uint64_t differing = ~same & lanes;
  // Two codings of one character are two bytes each under leads with twins.
  std::uint64_t twins_a = LeadsWithTwins(first_a), twins_b = LeadsWithTwins(first_b);
  // The size masks also make the lookup valid here, as first bytes of two-byte characters are
  // leads, above 0x80.
  std::uint64_t maybe_twins = differing & two_a & two_b & twins_a & twins_b;
  for (; maybe_twins != 0; maybe_twins &= maybe_twins - 1) {
    int lane = __builtin_ctzll(maybe_twins);
    std::uint64_t lane_bit = 1ull << lane;
    // Depositing a single lane bit finds that character's place: lane 1 of starts 0b10110 lands on
    // bit 2, so pa is 2. All the starts may be used, because the pairs take the lowest ones.
    std::size_t pa = static_cast<std::size_t>(__builtin_ctzll(_pdep_u64(lane_bit, starts_a)));
    std::size_t pb = static_cast<std::size_t>(__builtin_ctzll(_pdep_u64(lane_bit, starts_b)));
    if (SameChar(a + pa, 2, b + pb, 2)) differing &= ~lane_bit;
  }
  // Back from lanes to File A's byte places, where `differing` must be a subset of starts_a.
  pairs.differing = _pdep_u64(differing, starts_a);
  return pairs;
}

#endif

}  // namespace

PairFinder PairFinderAt(processor::Level level) {
#if defined(__x86_64__)
  if (level >= processor::Level::kBytePacking) return PairWide;
#endif
  return PairOneByOne;
}

// Set during static initialization, so PairOff must not be called from another file's static
// initializer, which may run first and find a null pointer.
const PairFinder kWidestPairs = PairFinderAt(processor::InForce());

// The tests must run from the widest level down, since each also holds for every level above it.
// kPopcnt has no masks of its own and takes the SSE2 ones.
MaskFinder MaskFinderAt(processor::Level level) {
#if defined(__x86_64__)
  if (level >= processor::Level::kBytePacking) return {MasksAvx512, TwinsVbmi};
  if (level >= processor::Level::kByteMasks) return {MasksAvx512, TwinsAvx512};
  if (level >= processor::Level::kAvx2) return {MasksAvx2, TwinsAvx2};
  if (level >= processor::Level::kSse2) return {MasksSse2, TwinsSse2};
#endif
  return {MasksOneByOne, TwinsOneByOne};
}

// As with kWidestPairs, Find and ClearTwins must wait until this is initialized.
const MaskFinder kWidest = MaskFinderAt(processor::InForce());

}  // namespace verify::same_layout::detail
