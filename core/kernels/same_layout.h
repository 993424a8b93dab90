// Where File A and File B lay their characters out alike, the same sizes at
// the same places, as where File B was keyed from another sheet of the same
// form or with the same slip throughout: found 64 bytes at a time with bit
// masks, so that characters that differ at every place cost no step each.
// Where the layouts differ, the same masks pair the characters off in order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/kernels/char_count.h"
#include "core/kernels/processor.h"
#include "core/text/cp932.h"

namespace verify::same_layout {

// Bits [0, size).
inline std::uint64_t Below(std::size_t size) { return size >= 64 ? ~0ull : (1ull << size) - 1; }
// Bit `at`, none for 64.
inline std::uint64_t Bit(std::size_t at) { return at >= 64 ? 0 : 1ull << at; }

// Characters of File A at `a[0, size)` and, one for one in the same order,
// the characters of File B that they pair with at `b[0, size_b)`, with no
// line end among them. Where both lay them out alike, `b` has them at the
// same places (`starts_b == starts`).
struct Chars {
  const unsigned char* a;
  const unsigned char* b;
  std::size_t size;  // at most 64
  std::size_t size_b;
  std::uint64_t starts;     // the first byte of every character of File A
  std::uint64_t starts_b;   // and of File B
  std::uint64_t differing;  // those of `starts` whose character differs from its pair

  bool Alike() const { return starts_b == starts && size_b == size; }
  cp932::Char CharA(std::size_t at) const { return CharAt(a, size, starts, at); }
  cp932::Char CharB(std::size_t at) const { return CharAt(b, size_b, starts_b, at); }

 private:
  static cp932::Char CharAt(const unsigned char* data, std::size_t size, std::uint64_t starts,
                            std::size_t at) {
    cp932::Char c;
    c.size = at + 1 < size && (starts >> (at + 1) & 1) == 0 ? 2 : 1;
    c.bytes[0] = data[at];
    if (c.size == 2) c.bytes[1] = data[at + 1];
    return c;
  }
};

// 64 bytes of each file, in step: from where both begin a character, or
// from one byte on where the block before passed that byte already.
struct Block {
  std::size_t first = 0;          // 1 where the byte at 0 was passed already
  std::size_t size = 0;           // 64, or where the layouts or line ends part
  bool parts = false;             // they part at `size`
  std::uint64_t starts = 0;       // the first byte of every character within [first, size),
                                  // but one going on past 64, which passes on its own
  std::uint64_t line_ends = 0;    // the first byte of every line end there, alike in both
  std::uint64_t differing = 0;    // those of `starts` whose characters' bytes differ
  std::uint64_t maybe_twins = 0;  // those of `differing` of two bytes in both
  bool last_goes_on = false;      // the character at 63 ends at 64 in both files
  std::size_t next_first = 0;     // `first` of the block that follows
  bool bytes_differ = false;      // some byte in [first, size) differs
};

namespace detail {

// Bit i for byte i of the 64 from `a` and `b`.
struct Masks {
  std::uint64_t leads_a, leads_b;          // bytes that can lead
  std::uint64_t can_trail_a, can_trail_b;  // bytes that can trail
  std::uint64_t cr, lf;                    // of File A
  std::uint64_t ends_b;                    // CR or LF in File B
  std::uint64_t same;                      // bytes equal in both
};

struct MaskFinder {
  Masks (*masks)(const unsigned char* a, const unsigned char* b);
  // Bytes in cp932::TwinFirstBytes in both.
  std::uint64_t (*twins)(const unsigned char* a, const unsigned char* b);
};

// With the widest vectors of processor::InForce(), chosen once.
extern const MaskFinder kWidest;

// The finder at `level`; kPlain is a byte loop.
MaskFinder MaskFinderAt(processor::Level level);

}  // namespace detail

// Reads 65 bytes at each, the one after the 64 to tell whether a character
// or a CR LF goes on; `first` as the block before found it.
inline Block Find(const unsigned char* a, const unsigned char* b, std::size_t first) {
  detail::Masks m = detail::kWidest.masks(a, b);
  // A byte passed already neither leads nor begins anything here.
  std::uint64_t passed = first;
  std::uint64_t trails = cp932::SecondBytes(m.leads_a & ~passed, m.can_trail_a) | passed;
  std::uint64_t trails_b = cp932::SecondBytes(m.leads_b & ~passed, m.can_trail_b) | passed;
  std::uint64_t differ = ~m.same & ~passed;
  std::uint64_t sizes_part = trails ^ trails_b;
  std::uint64_t parting = sizes_part | ((m.cr | m.lf | m.ends_b) & differ);

  Block block;
  block.first = first;
  std::size_t size = 64;
  if (parting != 0) {
    size = static_cast<std::size_t>(__builtin_ctzll(parting));
    if (sizes_part >> size & 1) {
      --size;  // the character before is of two bytes in one file only
    } else if (size > first && a[size - 1] == '\r' && (a[size] == '\n') != (b[size] == '\n')) {
      --size;  // a CR whose line end is CR LF in one file only
    }
    block.parts = true;
  } else {
    // Whether the character or the line end at 63 goes on at 64, in each file.
    bool goes_on_a = cp932::GoesOnPast64(m.leads_a, trails, a[64]);
    bool goes_on_b = cp932::GoesOnPast64(m.leads_b, trails_b, b[64]);
    bool cr_lf_a = a[63] == '\r' && a[64] == '\n';
    bool cr_lf_b = b[63] == '\r' && b[64] == '\n';
    block.parts = goes_on_a != goes_on_b || cr_lf_a != cr_lf_b;
    if (block.parts) {
      size = 63;
    } else {
      block.last_goes_on = goes_on_a;
      block.next_first = goes_on_a || cr_lf_a;
    }
  }
  size = std::max(size, first);
  // The character going on past 64 is passed on its own.
  std::uint64_t within = Below(size - (block.last_goes_on ? 1 : 0)) & ~passed;
  block.size = size;
  block.starts = ~trails & ~(m.cr | m.lf) & within;
  block.line_ends = (m.cr | m.lf) & ~(m.cr << 1 & m.lf) & within;
  block.differing = block.starts & (differ | (differ & trails) >> 1);
  block.maybe_twins = block.differing & trails >> 1;
  block.bytes_differ = (differ & within) != 0;
  return block;
}

// The first characters of File A at `starts_a` paired in order with as many
// of File B at `starts_b`, as many as the fewer of the two.
struct Pairs {
  std::uint64_t starts_a, starts_b;  // the characters paired
  std::uint64_t differing;           // those of `starts_a` that differ from their pair
  std::size_t a_ends, b_ends;        // where the next character begins; 64 for none
};

namespace detail {
using PairFinder = Pairs (*)(const unsigned char* a, const unsigned char* b, std::uint64_t starts_a,
                             std::uint64_t starts_b, std::uint64_t trails_a,
                             std::uint64_t trails_b);
// The widest way of processor::InForce(), chosen once.
extern const PairFinder kWidestPairs;
// The way at `level`; below the packing of bytes, one pair after another.
PairFinder PairFinderAt(processor::Level level);
}  // namespace detail

// `trails_*` mark the second bytes of two-byte characters; 65 bytes are
// read at each.
inline Pairs PairOff(const unsigned char* a, const unsigned char* b, std::uint64_t starts_a,
                     std::uint64_t starts_b, std::uint64_t trails_a, std::uint64_t trails_b) {
  return detail::kWidestPairs(a, b, starts_a, starts_b, trails_a, trails_b);
}

// Clears from `block.differing` the pairs that are two codings of one character.
inline void ClearTwins(const unsigned char* a, const unsigned char* b, Block& block) {
  if (block.maybe_twins == 0) return;
  std::uint64_t candidates = block.maybe_twins & detail::kWidest.twins(a, b);
  for (; candidates != 0; candidates &= candidates - 1) {
    std::size_t at = static_cast<std::size_t>(__builtin_ctzll(candidates));
    cp932::Char char_a{{a[at], a[at + 1]}, 2}, char_b{{b[at], b[at + 1]}, 2};
    if (cp932::KeyOf(char_a) == cp932::KeyOf(char_b)) block.differing &= ~(1ull << at);
  }
}

}  // namespace verify::same_layout
