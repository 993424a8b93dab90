#include "core/kernels/char_count.h"

#include <cstring>

#include "core/kernels/byte_ranges.h"

namespace verify::cp932 {

namespace detail {
namespace {

ByteKinds KindsOneByOne(const unsigned char* data) {
  ByteKinds kinds;
  for (int i = 0; i < 64; ++i) {
    std::uint64_t bit = 1ull << i;
    kinds.leads |= IsLeadByte(data[i]) ? bit : 0;
    kinds.can_trail |= IsTrailByte(data[i]) ? bit : 0;
    kinds.line_ends |= data[i] == '\r' || data[i] == '\n' ? bit : 0;
  }
  return kinds;
}

#if defined(__SSE2__)
[[gnu::always_inline]] inline ByteKinds KindsSse2(const unsigned char* data) {
  ByteKinds kinds;
  auto bits = [](__m128i v, int part) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))) << (16 * part);
  };
  for (int part = 0; part < 4; ++part) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
    kinds.leads |= bits(byte_ranges::Leads(v), part);
    kinds.can_trail |= bits(byte_ranges::CanTrail(v), part);
    kinds.line_ends |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                            part);
  }
  return kinds;
}
#endif

#if defined(__x86_64__)
[[WITH_BYTE_MASKS]] inline ByteKinds KindsAvx512(const unsigned char* data) {
  __m512i v = _mm512_loadu_si512(data);
  ByteKinds kinds;
  kinds.leads = byte_ranges::Leads(v);
  kinds.can_trail = byte_ranges::CanTrail(v);
  kinds.line_ends = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) |
                    _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
  return kinds;
}
#endif

}  // namespace

KindsFinder KindsFinderAt(processor::Level level) {
#if defined(__x86_64__)
  if (level >= processor::Level::kByteMasks) return KindsAvx512;
#endif
#if defined(__SSE2__)
  if (level >= processor::Level::kSse2) return KindsSse2;
#endif
  return KindsOneByOne;
}

}  // namespace detail

namespace {

#if defined(__SSE2__)
// Inlined whole into each way below, so that the bits are counted with the
// processor's own instruction where it has one.
[[gnu::always_inline]] inline std::size_t CountCharsBy64(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = bytes.size();
  // Every byte that can lead can trail too, so a run of them pairs off from
  // its first byte, and the byte after a run of odd length trails its last
  // byte if it can. Runs are found 64 bytes at a time with bit masks, by
  // adding a bit at each run's start so that the carry lands just after it:
  // the characters are the bytes less the pairs.
  constexpr std::uint64_t kEven = 0x5555555555555555ull;
  std::size_t leads_seen = 0, odd_runs = 0, odd_runs_trailed = 0;
  std::uint64_t odd_run_open = 0;  // 1: a run of odd length so far goes on into these 64 bytes
  auto count = [&](const unsigned char* chunk) {
    detail::ByteKinds kinds = detail::KindsSse2(chunk);
    std::uint64_t leads = kinds.leads, trails = kinds.can_trail;
    // A run going on from before counts as started one byte back, at an odd place.
    std::uint64_t starts = leads & ~(leads << 1) & ~odd_run_open;
    std::uint64_t after_even_starts = (leads + (starts & kEven)) & ~leads;
    std::uint64_t odd_carries = 0;
    bool open = __builtin_add_overflow(leads, (starts & ~kEven) | odd_run_open, &odd_carries);
    std::uint64_t after_odd_starts = odd_carries & ~leads;
    std::uint64_t after_odd_runs = (after_even_starts & ~kEven) | (after_odd_starts & kEven);
    odd_run_open = open ? 1 : 0;
    leads_seen += static_cast<std::size_t>(__builtin_popcountll(leads));
    odd_runs += static_cast<std::size_t>(__builtin_popcountll(after_odd_runs));
    odd_runs_trailed += static_cast<std::size_t>(__builtin_popcountll(after_odd_runs & trails));
  };
  std::size_t i = 0;
  for (; size - i >= 64; i += 64) count(data + i);
  // The rest, padded with bytes that neither lead nor trail: at least one,
  // which ends a run still open.
  unsigned char tail[64] = {};
  std::memcpy(tail, data + i, size - i);
  count(tail);
  // A run of k pairs off k / 2 times, once more with a trail after it.
  return size - (leads_seen - odd_runs) / 2 - odd_runs_trailed;
}

[[WITH_POPCNT, gnu::flatten]] std::size_t CountCharsPopcnt(std::string_view bytes) {
  return CountCharsBy64(bytes);
}

std::size_t CountCharsSse2(std::string_view bytes) { return CountCharsBy64(bytes); }
#endif

std::size_t CountCharsOneByOne(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++count) i += CharSize(data + i, bytes.size() - i);
  return count;
}

}  // namespace

namespace detail {

CharCounter CharCounterAt(processor::Level level) {
#if defined(__SSE2__)
  if (level >= processor::Level::kPopcnt) return CountCharsPopcnt;
  if (level >= processor::Level::kSse2) return CountCharsSse2;
#endif
  return CountCharsOneByOne;
}

}  // namespace detail

std::size_t CountChars(std::string_view bytes) {
  static const detail::CharCounter count = detail::CharCounterAt(processor::InForce());
  return count(bytes);
}

namespace {

// Inlined whole into each way below with its finder of kinds, so that the
// loop runs with the processor's own instructions and makes no call for
// each 64 bytes, as blocks of both files laid out alike are found.
template <detail::ByteKinds (*Kinds)(const unsigned char*)>
[[gnu::always_inline]] inline LineRest CountToLineEndWith(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t chars = 0, at = 0;
  std::uint64_t passed = 0;  // 1 where the character at 63 before goes on into these bytes
  // The byte after the 64 tells whether the character at 63 goes on.
  for (; size - at > 64; at += 64) {
    detail::ByteKinds kinds = Kinds(data + at);
    std::uint64_t trails = SecondBytes(kinds.leads & ~passed, kinds.can_trail) | passed;
    if (kinds.line_ends != 0) {
      std::size_t end = static_cast<std::size_t>(__builtin_ctzll(kinds.line_ends));
      return {chars + static_cast<std::size_t>(__builtin_popcountll(~trails & ((1ull << end) - 1))),
              at + end};
    }
    chars += static_cast<std::size_t>(__builtin_popcountll(~trails));
    passed = GoesOnPast64(kinds.leads, trails, data[at + 64]) ? 1 : 0;
  }
  // The last 64 or fewer apart, after the loop, whose vector constants a
  // call to copy them would not keep; padded with bytes that neither lead,
  // trail nor end a line.
  unsigned char tail[65] = {};
  const std::size_t left = size - at;
  std::memcpy(tail, data + at, left);
  detail::ByteKinds kinds = Kinds(tail);
  std::uint64_t trails = SecondBytes(kinds.leads & ~passed, kinds.can_trail) | passed;
  std::size_t end =
      kinds.line_ends != 0 ? static_cast<std::size_t>(__builtin_ctzll(kinds.line_ends)) : left;
  std::uint64_t before_end = end >= 64 ? ~0ull : (1ull << end) - 1;
  return {chars + static_cast<std::size_t>(__builtin_popcountll(~trails & before_end)), at + end};
}

#if defined(__SSE2__)
[[WITH_POPCNT, gnu::flatten]] LineRest CountToLineEndPopcnt(std::string_view bytes) {
  return CountToLineEndWith<detail::KindsSse2>(bytes);
}

LineRest CountToLineEndSse2(std::string_view bytes) {
  return CountToLineEndWith<detail::KindsSse2>(bytes);
}
#endif

LineRest CountToLineEndOneByOne(std::string_view bytes) {
  return CountToLineEndWith<detail::KindsOneByOne>(bytes);
}

#if defined(__x86_64__)
[[WITH_BYTE_MASKS, gnu::flatten]] LineRest CountToLineEndAvx512(std::string_view bytes) {
  return CountToLineEndWith<detail::KindsAvx512>(bytes);
}
#endif

}  // namespace

namespace detail {

LineRestCounter LineRestCounterAt(processor::Level level) {
#if defined(__x86_64__)
  if (level >= processor::Level::kByteMasks) return CountToLineEndAvx512;
#endif
#if defined(__SSE2__)
  if (level >= processor::Level::kPopcnt) return CountToLineEndPopcnt;
  if (level >= processor::Level::kSse2) return CountToLineEndSse2;
#endif
  return CountToLineEndOneByOne;
}

}  // namespace detail

LineRest CountCharsToLineEnd(std::string_view bytes) {
  static const detail::LineRestCounter count = detail::LineRestCounterAt(processor::InForce());
  return count(bytes);
}

}  // namespace verify::cp932
