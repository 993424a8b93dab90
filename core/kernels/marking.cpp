/*
 * Turns up to 64 bytes of paired characters into the marked copy. MarkPlain takes one of four
 * routes by how many characters differ, while MarkWide handles any count with one blend and one
 * compress. MarkerAt picks between them by level, and Write calls the pick kept in kWidest.
 */
#include "core/kernels/marking.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace verify::marking::detail {
namespace {

// At most four bits set.
bool HasFewBits(std::uint64_t bits) {
  for (int i = 0; i < 4; ++i) bits &= bits - 1;
  return bits == 0;
}

std::size_t MarkPlain(const same_layout::Chars& chars, unsigned char* out) {
  const unsigned char* a = chars.a;
  if (chars.differing == 0) {
    std::memcpy(out, a, chars.size);
    return chars.size;
  }
  if (chars.differing == chars.starts) {
    std::size_t count = static_cast<std::size_t>(std::popcount(chars.starts));
    std::memset(out, '*', count);
    return count;
  }
  std::size_t size = 0;
  if (HasFewBits(chars.differing)) {
    std::size_t from = 0;
    for (std::uint64_t bits = chars.differing; bits != 0; bits &= bits - 1) {
      std::size_t at = static_cast<std::size_t>(std::countr_zero(bits));
      std::memcpy(out + size, a + from, at - from);
      size += at - from;
      out[size++] = '*';
      // The character's own size is skipped, second byte included: after a star for a two-byte
      // character at 5, copying resumes at 7.
      from = at + chars.CharA(at).size;
    }
    std::memcpy(out + size, a + from, chars.size - from);
    return size + chars.size - from;
  }
  // Many: each byte in turn, without a branch on what it is.
  std::uint64_t second_bytes = (chars.differing << 1) & ~chars.starts;
  for (std::size_t at = 0; at < chars.size; ++at) {
    out[size] = chars.differing >> at & 1 ? '*' : a[at];
    // The second byte of a differing character is stored but not counted, so the next byte
    // overwrites it.
    size += ~second_bytes >> at & 1;
  }
  return size;
}

#if defined(__x86_64__)
// Stars blended in at the differing characters' first bytes, and their
// second bytes packed away, however many there are.
[[WITH_BYTE_PACKING]] std::size_t MarkWide(const same_layout::Chars& chars, unsigned char* out) {
  std::uint64_t within = same_layout::Below(chars.size);
  __m512i bytes = _mm512_maskz_loadu_epi8(within, chars.a);
  __m512i marked = _mm512_mask_blend_epi8(chars.differing, bytes, _mm512_set1_epi8('*'));
  // With size 4, starts 0b1011 and differing 0b0010, bit 2 is a second byte and `keep` is 0b1011:
  // three bytes out.
  std::uint64_t keep = within & ~((chars.differing << 1) & ~chars.starts);
  // All 64 bytes are stored whatever the count, hence the room `out` must have.
  _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, marked));
  return static_cast<std::size_t>(__builtin_popcountll(keep));
}
#endif

}  // namespace

Marker MarkerAt(processor::Level level) {
#if defined(__x86_64__)
  if (level >= processor::Level::kBytePacking) return MarkWide;
#endif
  return MarkPlain;
}

const Marker kWidest = MarkerAt(processor::InForce());

}  // namespace verify::marking::detail
