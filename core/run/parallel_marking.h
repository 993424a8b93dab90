// The marked copy made by the walk's workers, a part of both files each,
// and passed on to the output in order without copying.
#pragma once

#include "core/io/input_file.h"
#include "core/io/output_file.h"
#include "core/text/positions.h"
#include "core/walk/line_pair_visitor.h"
#include "core/walk/line_pairs.h"
#include "core/walk/marked_copy.h"

namespace verify {

class ParallelMarking {
 public:
  static constexpr std::size_t kMostOfFileA = MarkedBytes::kMostOfFileA;
  struct Result {
    MarkedBytes marked;
    LineNumber lines = 0;
    LineNumber differing_lines = 0;
    LineNumber differing_chars = 0;
    bool lengths_differ = false;
  };

  explicit ParallelMarking(OutputFile& out) : out_(out) {}

  static void WalkPart(InputWindow& a, InputWindow& b, Result& result) {
    result.marked.Clear();
    MarkedCopy<MarkedBytes> marking(result.marked);
    line_pairs::Walk<MarkedCopy<MarkedBytes>>(a, b, marking, nullptr).Run();
    result.lines = marking.lines;
    result.differing_lines = marking.differing_lines;
    result.differing_chars = marking.differing_chars;
    result.lengths_differ = marking.lengths_differ;
  }
  void Take(Result& result, InputWindow&, InputWindow&) {
    result.marked.HandTo(out_);
    lines += result.lines;
    differing_lines += result.differing_lines;
    differing_chars += result.differing_chars;
    lengths_differ |= result.lengths_differ;
  }
  void Equal(const EqualStretch& stretch) {
    WriteWithCrLf(out_, stretch.a());
    lines += stretch.LineEnds();
  }
  void WalkHere(InputWindow& a, InputWindow& b) {
    MarkedCopy<OutputFile> marking(out_);
    line_pairs::Walk<MarkedCopy<OutputFile>>(a, b, marking, nullptr).Run();
    Add(marking);
  }
  // With the counts of a walk of the rest that wrote to the same output.
  void Add(const MarkedCopy<OutputFile>& rest) {
    lines += rest.lines;
    differing_lines += rest.differing_lines;
    differing_chars += rest.differing_chars;
    lengths_differ |= rest.lengths_differ;
  }
  // Once lines differ in length, the copy is dropped: only the line counts
  // are still to be had, and they are taken without pairing the lines.
  bool Settled() const { return lengths_differ; }

  LineNumber lines = 0;  // the line pairs walked
  LineNumber differing_lines = 0;
  LineNumber differing_chars = 0;
  bool lengths_differ = false;

 private:
  OutputFile& out_;
};

}  // namespace verify
