// How alike two lines are, for pairing the lines between two anchors: a
// line keyed in with slips keeps most pairs of neighbouring characters, a
// line of another record shares few.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace verify {

// Lines less alike than this are not taken for one line keyed twice.
inline constexpr double kMinLikeness = 0.3;
// Lines at least this alike are surely one line keyed twice.
inline constexpr double kSureLikeness = 0.6;
// Lines of a few characters share too few pairs to tell a slip from another
// line; two such lines are taken as this alike at least, which pairs them.
inline constexpr double kShortLinesLikeness = 0.5;
inline constexpr std::size_t kShortLineChars = 3;

// Two lines no more alike than this beyond how alike a line is to its kin,
// the same field of a record next to it, share only what every record has
// (the layout of a field) and are not taken for one line keyed twice.
inline constexpr double kBeyondKin = 0.1;

// The pairs of neighbouring characters of a line, the line's start and end
// counting as characters, sorted.
class CharPairs {
 public:
  explicit CharPairs(std::string_view line = {}) { Of(line); }
  // Made anew for `line`, keeping the room.
  void Of(std::string_view line);

  // Twice the pairs the two have in common over the pairs of both (Dice's
  // coefficient), from 0 (none) to 1 (the same pairs); kShortLinesLikeness
  // at least where both lines are short.
  double LikenessTo(const CharPairs& other) const;

 private:
  std::vector<std::uint32_t> pairs_;
};

// How many characters `a` and `b` have and how many of them differ, column
// by column, counting no further than `enough` that differ; nullopt where
// the counts differ. For telling a line keyed with slips without weighing
// pairs.
struct ColumnsApart {
  std::size_t chars, differing;
};
std::optional<ColumnsApart> CompareColumns(std::string_view a, std::string_view b,
                                           std::size_t enough = SIZE_MAX);

}  // namespace verify
