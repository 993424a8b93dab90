// One review of a pair's differing lines: the index built as it is shown,
// the lines read on demand, and the decisions taken. The rows are the
// differing lines in order, or only those not decided yet; a line decided
// while only those are shown stays among them until the filter is applied
// again, so that it can be decided character by character.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "core/io/io.h"
#include "core/review/decisions.h"
#include "core/review/difference_index.h"
#include "core/review/index_builder.h"
#include "core/review/pair_reader.h"
#include "core/review/reviewed_pair.h"
#include "core/walk/running_walk.h"

namespace verify {

class Review {
 public:
  // Opens both files, takes up the decisions kept beside File A and starts
  // the index. Throws FileError: Changed where either file is not as the run
  // found it, or the decisions kept were made for another pair; and
  // DecisionsError where the decisions kept do not read.
  Review(Io& io, const ReviewedPair& pair, RunningWalk& running);

  const ReviewedPair& pair() const { return pair_; }
  DifferenceIndex::Progress progress() const { return index_.progress(); }
  std::optional<FileError> failure() const { return index_.failure(); }

  void ShowUndecidedOnly(bool on) {
    undecided_only_ = on;
    kept_.clear();
  }
  bool undecided_only() const { return undecided_only_; }
  std::int64_t Rows() const;
  // The line of a row below Rows().
  LineNumber LineOfRow(std::int64_t row) const;
  // The row of the first line shown at or after `line`, if any.
  std::optional<std::int64_t> RowAtOrAfter(LineNumber line) const;
  bool Differs(LineNumber line) const { return index_.Differs(line); }

  // Throws FileError where a file changed or cannot be read.
  LinePair Read(LineNumber line) { return reader_.Read(index_.StartBefore(line), line); }

  const Decisions& decisions() const { return decisions_; }
  const Decision* DecisionFor(LineNumber line) const;
  // Decides a differing line: `own` is the text for Choice::Own. Reads the
  // line pair as it is now, for the record, and saves the decisions beside
  // File A at once; throws FileError where they cannot be saved, the
  // decision kept here all the same.
  void Decide(LineNumber line, Choice choice, std::string own = {});
  const std::string& decisions_path() const { return decisions_path_; }
  // How many differing lines have no decision, of those indexed.
  std::int64_t Undecided() const;

  // Stops building the index; the rows found so far stay.
  void StopIndex() { builder_.StopAndJoin(); }

 private:
  // Decided differing lines before `line`, among those indexed, that the
  // filter leaves out.
  std::int64_t DecidedBefore(LineNumber line) const;
  bool LeftOut(LineNumber line) const { return !kept_.contains(line) && index_.Differs(line); }

  Io& io_;
  const ReviewedPair pair_;
  const std::string decisions_path_;
  const std::string user_;
  DifferenceIndex index_;
  PairReader reader_;
  Decisions decisions_;
  bool undecided_only_ = false;
  std::set<LineNumber> kept_;  // decided while filtered, still shown
  IndexBuilder builder_;       // last: stopped before what it fills goes
};

}  // namespace verify
