// Where File A's and File B's lines do not correspond: the lines that one
// file has and the other lacks, found by aligning the two as they are read.
// Equal lines pass in the windows as they are; where the files part, lines
// are read ahead into a bounded store until an anchor is found, a stretch of
// equal lines or an equal line unique near it, and the lines before it are
// paired by likeness, so that a line keyed with slips is not taken for a
// missing one. A record that is a copy of the one before it in its file is
// taken as keyed twice, whatever it is like; and of identical lines, those
// named are the ones that start a case, or else the later ones.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/align/gap_pairing.h"
#include "core/align/likeness.h"
#include "core/align/recent_lines.h"
#include "core/align/stored_lines.h"
#include "core/io/input_file.h"
#include "core/walk/pacer.h"

namespace verify {

enum class Side { A, B };

// What the alignment finds, in the order of the files.
class AlignmentSink {
 public:
  virtual ~AlignmentSink() = default;
  // Line `line` of `side`'s file has no line of the other file; `text`
  // without its line end, cut short where `cut`.
  virtual void OnlyIn(Side side, LineNumber line, std::string_view text, bool cut) = 0;
  // From these lines on the files could not be aligned within the store.
  virtual void PartedFrom(LineNumber line_a, LineNumber line_b) = 0;
};

// How far ahead lines are read where the files part, in each file.
struct AlignmentReach {
  std::size_t lines = 4096;
  std::size_t bytes = 4u << 20;
};

class LineAligner {
 public:
  // Equal lines that make an anchor where none of them is unique near it.
  static constexpr std::size_t kAnchorStretch = 4;
  // Lines around an equal line among which it must be unique to anchor alone.
  static constexpr std::size_t kNeighbourhood = 64;

  // Lines that make an equal stretch passed at once are looked for this
  // many bytes at a time at least.
  static constexpr std::size_t kStretchBytes = 64u << 10;

  // `case_lines`: the lines of a record, as the data log counts cases.
  LineAligner(InputWindow& a, InputWindow& b, AlignmentSink& sink, Pacer& pacer,
              std::size_t case_lines, AlignmentReach reach = {})
      : a_(a),
        b_(b),
        sink_(sink),
        pacer_(pacer),
        case_lines_(case_lines),
        reach_(reach),
        a_recent_(case_lines),
        b_recent_(case_lines) {}

  // Aligns both files from where they stand to their ends, which both are
  // read to even after the files part.
  void Run();

 private:
  struct Source {
    InputWindow& window;
    StoredLines& lines;
  };
  // One file's side of a gap as its plan weighs it.
  struct GapSide {
    const StoredLines& lines;
    const RecentLines& recent;
    std::vector<bool>& doubled;
    std::vector<CharPairs>& pairs;
    std::vector<double>& kin_likeness;  // how alike each line is to its kin
    std::vector<bool>& made;
  };

  void PassEqualLines();
  // Passes the equal whole lines at the start of both windows at once;
  // false where there are none.
  bool PassEqualStretch();
  // Finds the nearest anchor and settles the lines before it; false where
  // none is within reach.
  bool Resync();
  bool IsAnchor(std::size_t a_at, std::size_t b_at);
  bool UniqueNear(std::size_t a_at, std::size_t b_at);
  // How the first `a_lines` and `b_lines` lines held would be paired.
  struct GapPlan {
    std::size_t a_lines, b_lines;
    // Lines the plan leaves without a pair, and pairs barely alike.
    std::size_t unsure;
    std::vector<GapStep> steps;
  };
  // Nullopt where the gap is beyond pairing.
  std::optional<GapPlan> PlanGap(std::size_t a_lines, std::size_t b_lines);
  // Pairs the lines of each stretch without a pair that has as many lines
  // of each file, fewer than a record: no record skipped or doubled made it.
  void PairShortOfARecord(std::vector<GapStep>& steps) const;
  // Every line of the gap paired with the line across, each surely the
  // same line keyed with slips.
  bool OneForOne(std::size_t lines);
  // Line `i` of each side is the same line, keyed with slips: most of the
  // columns in which it differs from its kin are as they were.
  bool SurelyAlike(std::size_t i);
  // The record from line `k` of each side is the same but for slips: a
  // record that both files repeat, not one keyed twice.
  bool TwinAcross(std::size_t k);
  // Marks the lines of `side` that are copies of the record before them.
  void MarkDoubles(GapSide side, std::size_t lines);
  // The line of the same field in a record next to line `i`, where held
  // and not its twin.
  std::optional<std::string_view> Kin(GapSide side, std::size_t i, bool after) const;
  // Line `i`'s pairs of characters, made once, and how alike it is to its kin.
  const CharPairs& PairsOf(GapSide side, std::size_t i);
  // Takes the lines named as late as identical lines allow, the
  // start of a case first: equal pairs just after the gap are taken in.
  void SlideRuns(GapPlan& plan);
  // Tells the plan's lines without a pair and drops its lines.
  bool SettleGap(GapPlan& plan);
  // Tells the rest of `side`'s file, the other having ended.
  void TellRest(Side side);
  // Line `at` of `source` is held, reading on as far as the reach allows.
  bool Holds(Source source, std::size_t at);
  // `source`'s file ends after the first `at` lines held.
  bool EndsAt(Source source, std::size_t at);

  InputWindow& a_;
  InputWindow& b_;
  AlignmentSink& sink_;
  Pacer& pacer_;
  std::size_t case_lines_;
  AlignmentReach reach_;
  StoredLines a_lines_, b_lines_;
  RecentLines a_recent_, b_recent_;
  std::vector<CharPairs> a_pairs_, b_pairs_;  // of a gap's lines, their room kept
  std::vector<double> a_kin_likeness_, b_kin_likeness_;
  std::vector<bool> a_made_, b_made_;        // for the gap weighed now
  std::vector<bool> a_doubled_, b_doubled_;  // copies of the record before, in the gap
  CharPairs kin_;
};

}  // namespace verify
