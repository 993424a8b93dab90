/*
 * Keeps the decisions of a review in step with an index that may still be growing, and translates
 * between rows on the screen and line numbers. Without the filter a row is the rank of a differing
 * line, counted from 0; with it, the decided lines left out are subtracted or skipped. Decisions
 * are walked in line order, so each walk can stop early. Deciding a line changes the record in
 * memory first and then saves it whole.
 */
#include "core/review/review.h"

#include <cerrno>
#include <ctime>

#include "core/review/decisions_file.h"
#include "core/review/login_name.h"

namespace verify {

namespace {

// The decisions kept at `path` for the pair, or none yet.
Decisions KeptDecisions(Io& io, const std::string& path, const ReviewedPair& pair) {
  const ReviewedFile file_a = ReviewedFileOf(pair.file_a, pair.seen_a);
  const ReviewedFile file_b = ReviewedFileOf(pair.file_b, pair.seen_b);
  Decisions decisions;
  try {
    decisions = LoadDecisions(io, path);
  } catch (const FileError& failure) {
    // Only a missing file means that nothing was decided yet. Any other failure goes up, or the
    // next decision saved would replace decisions that merely could not be read.
    if (failure.kind() != FileError::Kind::Open || failure.error_number() != ENOENT) throw;
    decisions.file_a = file_a;
    decisions.file_b = file_b;
    decisions.case_lines = pair.case_lines;
    return decisions;
  }
  ExpectDecisionsFor(decisions, file_a, file_b);
  return decisions;
}

}  // namespace

// Members are set up in the order the class declares them: the reader checks both files before the
// kept decisions are loaded, and both are done before the builder starts.
Review::Review(Io& io, const ReviewedPair& pair, RunningWalk& running)
    : io_(io),
      pair_(pair),
      decisions_path_(DecisionsPathFor(pair_.file_a)),
      user_(LoginName()),
      reader_(io, pair_),
      decisions_(KeptDecisions(io, decisions_path_, pair_)),
      builder_(io, pair_, index_, running) {}

std::int64_t Review::DecidedBefore(LineNumber line) const {
  std::int64_t decided = 0;
  for (auto it = decisions_.lines.begin(); it != decisions_.lines.end() && it->first < line; ++it) {
    decided += LeftOut(it->first);
  }
  return decided;
}

std::int64_t Review::Undecided() const {
  // Taken once, so that both counts speak of the same stretch of lines while the index grows;
  // decisions beyond it are not subtracted.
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
  // Read before anything is changed: if it throws, the earlier decisions stand as they were.
  LinePair pair = Read(line);
  Decision decision;
  decision.choice = choice;
  decision.line_a = std::move(pair.a);
  decision.line_b = std::move(pair.b);
  if (choice == Choice::Own) decision.own = std::move(own);
  decision.time = static_cast<std::int64_t>(std::time(nullptr));
  decision.user = user_;
  decisions_.lines[line] = std::move(decision);
  if (undecided_only_) kept_.insert(line);
  // No more readable than the files whose lines it holds.
  SaveDecisions(io_, decisions_path_, decisions_, pair_.seen_a.mode & pair_.seen_b.mode);
}

}  // namespace verify
