// The lines between two anchors of an alignment, paired in order where they
// are alike enough to be one line keyed twice; the rest are lines that one
// file has and the other lacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace verify {

enum class GapStep : std::uint8_t { Paired, OnlyA, OnlyB };

// How alike line `i` of File A's side of the gap is to line `j` of File
// B's, from 0 to 1.
using GapLikeness = std::function<double(std::size_t i, std::size_t j)>;

// The steps through a gap of `a_lines` and `b_lines` that pair, in order,
// lines more alike than kMinLikeness, the more alike the better: each pair
// weighs what its likeness exceeds that by. Only pairings near
// the gap's diagonal are weighed, as far as the two sides' counts differ and
// some more; nullopt where even that is too much work, a gap that no
// alignment of a few missing lines makes.
std::optional<std::vector<GapStep>> PairGap(std::size_t a_lines, std::size_t b_lines,
                                            const GapLikeness& likeness);

}  // namespace verify
