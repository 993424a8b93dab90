#include "core/align/likeness.h"

#include <algorithm>

#include "core/text/cp932.h"

namespace verify {

void CharPairs::Of(std::string_view line) {
  pairs_.clear();
  const auto* data = reinterpret_cast<const unsigned char*>(line.data());
  // A character as one number: its byte, or lead and trail byte; 0 stands
  // for the line's start and end, which no character of a line is.
  std::uint32_t before = 0;
  for (std::size_t at = 0; at < line.size();) {
    std::size_t size = cp932::CharSize(data + at, line.size() - at);
    std::uint32_t c = size == 2 ? (data[at] << 8 | data[at + 1]) : data[at];
    pairs_.push_back(before << 16 | c);
    before = c;
    at += size;
  }
  pairs_.push_back(before << 16);
  std::sort(pairs_.begin(), pairs_.end());
}

double CharPairs::LikenessTo(const CharPairs& other) const {
  std::size_t common = 0;
  auto a = pairs_.begin();
  auto b = other.pairs_.begin();
  while (a != pairs_.end() && b != other.pairs_.end()) {
    if (*a < *b) {
      ++a;
    } else if (*b < *a) {
      ++b;
    } else {
      ++common;
      ++a;
      ++b;
    }
  }
  double dice =
      2.0 * static_cast<double>(common) / static_cast<double>(pairs_.size() + other.pairs_.size());
  // A line of n characters has n + 1 pairs.
  bool both_short =
      pairs_.size() <= kShortLineChars + 1 && other.pairs_.size() <= kShortLineChars + 1;
  return both_short ? std::max(dice, kShortLinesLikeness) : dice;
}

std::optional<ColumnsApart> CompareColumns(std::string_view a, std::string_view b,
                                           std::size_t enough) {
  const auto* a_data = reinterpret_cast<const unsigned char*>(a.data());
  const auto* b_data = reinterpret_cast<const unsigned char*>(b.data());
  ColumnsApart apart{0, 0};
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a_data[i] == b_data[j] && a_data[i] < 0x80) {
      // The common column, ASCII alike in both, without asking its size.
      ++i, ++j, ++apart.chars;
      continue;
    }
    std::size_t a_size = cp932::CharSize(a_data + i, a.size() - i);
    std::size_t b_size = cp932::CharSize(b_data + j, b.size() - j);
    bool same = a_size == b_size && a_data[i] == b_data[j] &&
                (a_size == 1 || a_data[i + 1] == b_data[j + 1]);
    ++apart.chars;
    i += a_size;
    j += b_size;
    if (!same && ++apart.differing >= enough) return apart;
  }
  if (i < a.size() || j < b.size()) return std::nullopt;
  return apart;
}

}  // namespace verify
