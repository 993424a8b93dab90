// The steps over bytes that differ, 64 of each file at a time with the
// kernels' bit masks, so that characters that differ at every place cost no
// step each: what they return are spans of paired columns and line ends,
// which the walk of line pairs passes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "core/kernels/same_layout.h"
#include "core/text/cp932.h"
#include "core/walk/line_pair_visitor.h"

namespace verify::line_pairs {

// 64 bytes of each file laid out alike in both, as far as they are, from
// where both begin a character or from one byte on where the block before
// passed that byte already. Reads 65 bytes at each.
class AlikeBlock {
 public:
  // `first` as the block before left it; twins, two codings of one
  // character, are told apart from differing characters only `with_twins`.
  AlikeBlock(const unsigned char* a, const unsigned char* b, std::size_t first, bool with_twins)
      : a_(a), b_(b), block_(same_layout::Find(a, b, first)) {
    if (with_twins) same_layout::ClearTwins(a, b, block_);
  }

  std::size_t size() const { return block_.size; }  // 64, or where the layouts part
  bool parts() const { return block_.parts; }
  bool bytes_differ() const { return block_.bytes_differ; }
  std::size_t next_first() const { return block_.next_first; }  // `first` of the next block
  // The character at 63 ends at 64 in both files, and passes on its own.
  bool last_goes_on() const { return block_.last_goes_on; }
  cp932::Char last_a() const { return {{a_[63], a_[64]}, 2}; }
  cp932::Char last_b() const { return {{b_[63], b_[64]}, 2}; }

  // The columns of the block from one line end to the next, if any, and
  // whether a line end follows them.
  class Piece {
   public:
    Piece(const AlikeBlock& block, std::size_t from, std::size_t to, bool line_ends)
        : block_(block), from_(from), to_(to), line_ends_(line_ends) {}

    bool has_columns() const { return to_ > from_; }
    // Only where it has some.
    PairedColumns columns() const {
      const same_layout::Block& block = block_.block_;
      std::uint64_t part = same_layout::Below(to_ - from_);
      std::uint64_t starts = block.starts >> from_ & part;
      return PairedColumns({block_.a_ + from_, block_.b_ + from_, to_ - from_, to_ - from_, starts,
                            starts, block.differing >> from_ & part});
    }
    bool line_ends() const { return line_ends_; }

   private:
    const AlikeBlock& block_;
    std::size_t from_, to_;
    bool line_ends_;
  };
  class Pieces {
   public:
    explicit Pieces(const AlikeBlock& block)
        : block_(&block),
          ends_(block.block_.line_ends),
          from_(block.block_.first),
          end_(block.block_.size - (block.block_.last_goes_on ? 1 : 0)) {}

    Piece operator*() const { return Piece(*block_, from_, To(), ends_ != 0); }
    Pieces& operator++() {
      if (ends_ == 0) {
        block_ = nullptr;
        return *this;
      }
      std::size_t to = To();
      from_ = to + (block_->a_[to] == '\r' && block_->a_[to + 1] == '\n' ? 2 : 1);
      ends_ &= ends_ - 1;
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return block_ == nullptr; }
    Pieces begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }

   private:
    std::size_t To() const {
      return ends_ != 0 ? static_cast<std::size_t>(__builtin_ctzll(ends_)) : end_;
    }

    const AlikeBlock* block_;
    std::uint64_t ends_;  // the line ends still ahead
    std::size_t from_;
    std::size_t end_;
  };
  Pieces pieces() const { return Pieces(*this); }

 private:
  const unsigned char* a_;
  const unsigned char* b_;
  same_layout::Block block_;
};

// The characters of two lines laid out otherwise, paired off in order over
// the next 64 bytes of each, up to a line end in either.
struct PairedStretch {
  PairedColumns columns;
  std::size_t size_a, size_b;     // the bytes passed in each
  bool a_ends_line, b_ends_line;  // a line end follows them
};

// Reads 65 bytes at each; none where either begins with a line end or with
// a character that goes on past the 64.
inline std::optional<PairedStretch> PairOffInOrder(const unsigned char* a, const unsigned char* b) {
  same_layout::detail::Masks m = same_layout::detail::kWidest.masks(a, b);
  std::uint64_t trails_a = cp932::SecondBytes(m.leads_a, m.can_trail_a);
  std::uint64_t trails_b = cp932::SecondBytes(m.leads_b, m.can_trail_b);
  std::uint64_t ends_a = m.cr | m.lf;
  // The offset of the first line end, else of the end of the last character
  // that ends within the 64.
  auto whole_chars_before = [](const unsigned char* data, std::uint64_t ends, std::uint64_t leads,
                               std::uint64_t trails) -> std::size_t {
    if (ends != 0) return static_cast<std::size_t>(__builtin_ctzll(ends));
    return cp932::GoesOnPast64(leads, trails, data[64]) ? 63 : 64;
  };
  std::size_t end_a = whole_chars_before(a, ends_a, m.leads_a, trails_a);
  std::size_t end_b = whole_chars_before(b, m.ends_b, m.leads_b, trails_b);
  std::uint64_t left_a = ~trails_a & same_layout::Below(end_a);
  std::uint64_t left_b = ~trails_b & same_layout::Below(end_b);
  if (left_a == 0 || left_b == 0) return std::nullopt;
  same_layout::Pairs pairs = same_layout::PairOff(a, b, left_a, left_b, trails_a, trails_b);
  std::size_t size_a = pairs.a_ends < 64 ? pairs.a_ends : end_a;
  std::size_t size_b = pairs.b_ends < 64 ? pairs.b_ends : end_b;
  return PairedStretch{
      PairedColumns({a, b, size_a, size_b, pairs.starts_a, pairs.starts_b, pairs.differing}),
      size_a, size_b, (ends_a & same_layout::Bit(size_a)) != 0,
      (m.ends_b & same_layout::Bit(size_b)) != 0};
}

}  // namespace verify::line_pairs
