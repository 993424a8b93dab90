// What the walk over both files hands its visitor: stretches of bytes equal
// in both, line ends, and columns where the characters differ, each with
// both characters; never how it found them.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "core/io/input_file.h"
#include "core/kernels/char_count.h"
#include "core/kernels/line_ends.h"
#include "core/kernels/marking.h"
#include "core/kernels/same_layout.h"
#include "core/text/cp932.h"
#include "core/text/positions.h"

namespace verify {

// Bytes of File A that File B has too; they end at a character boundary and
// hold whole line ends only.
class EqualStretch {
 public:
  explicit EqualStretch(std::string_view a) : a_(a) {}

  std::string_view a() const { return a_; }
  LineNumber LineEnds() const { return CountLineEnds(Data(), a_.size()).line_ends; }

  // The line ends within, and the characters after the last of them (all,
  // where there is none).
  struct Lines {
    LineNumber ends;
    Column chars_after;
  };
  Lines CountLines() const {
    std::size_t line_start = AfterLastLineEnd(Data(), a_.size());
    LineNumber ends = line_start > 0 ? CountLineEnds(Data(), line_start).line_ends : 0;
    return {ends, static_cast<Column>(cp932::CountChars(a_.substr(line_start)))};
  }

 private:
  const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(a_.data()); }

  std::string_view a_;
};

// A column whose characters differ, counted from 1 at the first column of
// the PairedColumns it is found in.
struct DifferingColumn {
  Column column;
  cp932::Char a, b;
};

// Columns of both files paired one for one within a line, some of which
// differ.
class PairedColumns {
 public:
  explicit PairedColumns(const same_layout::Chars& chars) : chars_(chars) {}

  std::string_view a() const { return {reinterpret_cast<const char*>(chars_.a), chars_.size}; }
  Column columns() const { return std::popcount(chars_.starts); }
  bool AnyDiffer() const { return chars_.differing != 0; }
  Column DifferingColumns() const { return std::popcount(chars_.differing); }

  // Writes File A's bytes with every differing character as one "*" to `out`,
  // which has room for 64, and returns how many.
  std::size_t WriteMarked(unsigned char* out) const { return marking::Write(chars_, out); }

  // The differing columns in order, found from the bits of the characters
  // that differ: no step for the columns that agree where both files lay
  // them out alike.
  class Iterator {
   public:
    using value_type = DifferingColumn;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    explicit Iterator(const same_layout::Chars& chars)
        : chars_(&chars), left_(chars.differing), left_b_(chars.starts_b) {
      Find();
    }

    const DifferingColumn& operator*() const { return current_; }
    Iterator& operator++() {
      left_ &= left_ - 1;
      Find();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(std::default_sentinel_t) const { return chars_ == nullptr; }

   private:
    // The column of the lowest of `left_`, and File B's character of it: at
    // the same place where both lay them out alike, else File B's character
    // of the same column, found in step from the last one found.
    void Find() {
      if (left_ == 0) {
        chars_ = nullptr;
        return;
      }
      std::size_t at = static_cast<std::size_t>(std::countr_zero(left_));
      Column column = std::popcount(chars_->starts & same_layout::Below(at)) + 1;
      std::size_t at_b = at;
      if (!chars_->Alike()) {
        for (; column_b_ < column; ++column_b_) left_b_ &= left_b_ - 1;
        at_b = static_cast<std::size_t>(std::countr_zero(left_b_));
      }
      current_ = {column, chars_->CharA(at), chars_->CharB(at_b)};
    }

    const same_layout::Chars* chars_ = nullptr;
    std::uint64_t left_ = 0;
    std::uint64_t left_b_ = 0;  // File B's characters from column column_b_ on
    Column column_b_ = 1;
    DifferingColumn current_{};
  };
  Iterator begin() const { return Iterator(chars_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  same_layout::Chars chars_;
};

// What a walk of line pairs calls. Each line ends either within an Equal
// stretch or with LineEnd, so that line numbers can be counted from them.
//   kLengthsOnly      true: only the lengths of lines matter; Chars and
//                     Paired are then never called
//   Equal(stretch)    bytes equal in both from here on
//   Chars(a, b)       one column whose bytes differ; `b` is empty where File
//                     B's line has ended
//   Paired(columns)   columns paired one for one, some of which differ
//   LengthsDiffer()   once for a pair of lines of unequal length (without
//                     kLengthsOnly only where File B's line is the longer)
//   LineEnd()         a line pair ends outside the bytes of Equal
//   Settled()         optional: true once nothing further can change what
//                     the visitor makes of the walk; the rest is then only
//                     read through
template <typename V>
concept ColumnsVisitor = requires(V& visitor, const cp932::Char& c, const PairedColumns& p) {
  visitor.Chars(c, c);
  visitor.Paired(p);
};
template <typename V>
concept LinePairVisitor = requires(V& visitor, const EqualStretch& stretch) {
  { V::kLengthsOnly } -> std::convertible_to<bool>;
  visitor.Equal(stretch);
  visitor.LengthsDiffer();
  visitor.LineEnd();
}
&&(V::kLengthsOnly || ColumnsVisitor<V>);

}  // namespace verify
