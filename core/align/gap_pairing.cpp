#include "core/align/gap_pairing.h"

#include <algorithm>
#include <limits>

#include "core/align/likeness.h"

namespace verify {
namespace {

// Pairings weighed off the diagonal beyond the difference of the counts.
constexpr std::size_t kSlack = 16;
constexpr std::size_t kMostCells = 1u << 22;
// Scores in whole steps, so that ways that score alike tie exactly,
// whatever the order of their sums.
using Score = std::int64_t;
constexpr double kSteps = 1024;
// What each run of lines without a pair costs, so that a pair of two lines
// barely alike does not split a run of missing lines in two.
constexpr Score kRunCost = static_cast<Score>(0.3 * kSteps);

// The band of File B's lines weighed against each of File A's.
class Band {
 public:
  Band(std::size_t a_lines, std::size_t b_lines)
      : a_lines_(a_lines),
        b_lines_(b_lines),
        half_width_((a_lines > b_lines ? a_lines - b_lines : b_lines - a_lines) + kSlack) {}

  std::size_t width() const { return 2 * half_width_ + 1; }
  std::size_t Low(std::size_t i) const {
    std::size_t centre = Centre(i);
    return centre > half_width_ ? centre - half_width_ : 0;
  }
  std::size_t High(std::size_t i) const { return std::min(b_lines_, Centre(i) + half_width_); }
  bool Holds(std::size_t i, std::size_t j) const { return j >= Low(i) && j <= High(i); }
  std::size_t Cell(std::size_t i, std::size_t j) const { return i * width() + (j - Low(i)); }

 private:
  std::size_t Centre(std::size_t i) const { return a_lines_ == 0 ? 0 : i * b_lines_ / a_lines_; }

  std::size_t a_lines_, b_lines_, half_width_;
};

}  // namespace

std::optional<std::vector<GapStep>> PairGap(std::size_t a_lines, std::size_t b_lines,
                                            const GapLikeness& likeness) {
  std::vector<GapStep> steps;
  if (a_lines == 0 || b_lines == 0) {
    steps.assign(a_lines, GapStep::OnlyA);
    steps.insert(steps.end(), b_lines, GapStep::OnlyB);
    return steps;
  }
  const Band band(a_lines, b_lines);
  if ((a_lines + 1) > kMostCells / band.width()) return std::nullopt;
  constexpr Score kNone = std::numeric_limits<Score>::min() / 4;
  // The best score of the first i and j lines ending with a pair, and
  // ending with a line that has none.
  std::vector<Score> paired((a_lines + 1) * band.width(), kNone);
  std::vector<Score> unpaired(paired.size(), kNone);
  auto at = [&](const std::vector<Score>& scores, std::size_t i, std::size_t j) {
    return band.Holds(i, j) ? scores[band.Cell(i, j)] : kNone;
  };
  auto pair_gain = [&](std::size_t i, std::size_t j) {
    double like = likeness(i, j);
    return like > kMinLikeness ? static_cast<Score>((like - kMinLikeness) * kSteps) : kNone;
  };
  paired[band.Cell(0, 0)] = 0;
  for (std::size_t i = 0; i <= a_lines; ++i) {
    for (std::size_t j = band.Low(i); j <= band.High(i); ++j) {
      if (i > 0 && j > 0) {
        Score before = std::max(at(paired, i - 1, j - 1), at(unpaired, i - 1, j - 1));
        Score gain = before > kNone ? pair_gain(i - 1, j - 1) : kNone;
        if (gain > kNone) paired[band.Cell(i, j)] = before + gain;
      }
      Score best = kNone;
      if (i > 0) {
        best = std::max({best, at(paired, i - 1, j) - kRunCost, at(unpaired, i - 1, j)});
      }
      if (j > 0) {
        best = std::max({best, at(paired, i, j - 1) - kRunCost, at(unpaired, i, j - 1)});
      }
      if (!(i == 0 && j == 0)) unpaired[band.Cell(i, j)] = best;
    }
  }
  // Back from the end; where ways score alike, lines without a pair are
  // taken as late as can be, File B's after File A's: of two copies of a
  // record, the second is the one doubled.
  bool in_pair = at(paired, a_lines, b_lines) > at(unpaired, a_lines, b_lines);
  for (std::size_t i = a_lines, j = b_lines; i > 0 || j > 0;) {
    if (in_pair) {
      steps.push_back(GapStep::Paired);
      --i;
      --j;
      in_pair = at(paired, i, j) > at(unpaired, i, j);
      continue;
    }
    const Score here = at(unpaired, i, j);
    if (j > 0 && at(unpaired, i, j - 1) == here) {
      steps.push_back(GapStep::OnlyB);
      --j;
    } else if (j > 0 && at(paired, i, j - 1) - kRunCost == here) {
      steps.push_back(GapStep::OnlyB);
      --j;
      in_pair = true;
    } else if (at(unpaired, i - 1, j) == here) {
      steps.push_back(GapStep::OnlyA);
      --i;
    } else {
      steps.push_back(GapStep::OnlyA);
      --i;
      in_pair = true;
    }
  }
  std::reverse(steps.begin(), steps.end());
  return steps;
}

}  // namespace verify
