#include "core/review/review.h"

#include <ctime>

namespace verify {
namespace {

ReviewedFile ReviewedFileOf(const std::string& name, const FileSnapshot& seen) {
  return {name, seen.size,
          static_cast<std::int64_t>(seen.modified.tv_sec) * 1'000'000'000 + seen.modified.tv_nsec};
}

}  // namespace

Review::Review(Io& io, const ReviewedPair& pair, RunningWalk& running)
    : pair_(pair), reader_(io, pair_), builder_(io, pair_, index_, running) {
  decisions_.file_a = ReviewedFileOf(pair_.file_a, pair_.seen_a);
  decisions_.file_b = ReviewedFileOf(pair_.file_b, pair_.seen_b);
  decisions_.case_lines = pair_.case_lines;
}

std::int64_t Review::DecidedBefore(LineNumber line) const {
  std::int64_t decided = 0;
  for (auto it = decisions_.lines.begin(); it != decisions_.lines.end() && it->first < line; ++it) {
    decided += LeftOut(it->first);
  }
  return decided;
}

std::int64_t Review::Undecided() const {
  const DifferenceIndex::Progress now = index_.progress();
  std::int64_t decided = 0;
  for (const auto& [line, decision] : decisions_.lines) {
    if (line > now.lines) break;
    decided += index_.Differs(line);
  }
  return now.differing - decided;
}

std::int64_t Review::Rows() const {
  const DifferenceIndex::Progress now = index_.progress();
  return now.differing - (undecided_only_ ? DecidedBefore(now.lines + 1) : 0);
}

LineNumber Review::LineOfRow(std::int64_t row) const {
  std::int64_t rank = row;
  if (undecided_only_) {
    // Each decided line at or before the rank sought moves it one further.
    for (const auto& [line, decision] : decisions_.lines) {
      if (!LeftOut(line)) continue;
      if (index_.RankOf(line) > rank) break;
      ++rank;
    }
  }
  return index_.LineOfRank(rank);
}

std::optional<std::int64_t> Review::RowAtOrAfter(LineNumber line) const {
  std::int64_t row = index_.RankOf(line);
  if (undecided_only_) row -= DecidedBefore(line);
  if (row >= Rows()) return std::nullopt;
  return row;
}

const Decision* Review::DecisionFor(LineNumber line) const {
  auto found = decisions_.lines.find(line);
  return found == decisions_.lines.end() ? nullptr : &found->second;
}

void Review::Decide(LineNumber line, Choice choice, std::string own) {
  LinePair pair = Read(line);
  Decision decision;
  decision.choice = choice;
  decision.line_a = std::move(pair.a);
  decision.line_b = std::move(pair.b);
  if (choice == Choice::Own) decision.own = std::move(own);
  decision.time = static_cast<std::int64_t>(std::time(nullptr));
  decisions_.lines[line] = std::move(decision);
  if (undecided_only_) kept_.insert(line);
}

}  // namespace verify
