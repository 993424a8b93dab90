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
    MarkedCounts counts;
  };

  explicit ParallelMarking(OutputFile& out) : out_(out) {}

  static void WalkPart(InputWindow& a, InputWindow& b, Result& result) {
    result.marked.Clear();
    MarkedCopy<MarkedBytes> marking(result.marked);
    line_pairs::Walk<MarkedCopy<MarkedBytes>>(a, b, marking, nullptr).Run();
    result.counts = marking.counts;
  }
  void Take(Result& result, InputWindow&, InputWindow&) {
    result.marked.HandTo(out_);
    counts += result.counts;
  }
  void Equal(const EqualStretch& stretch) {
    WriteWithCrLf(out_, stretch.a());
    counts.lines += stretch.LineEnds();
  }
  void WalkHere(InputWindow& a, InputWindow& b) {
    MarkedCopy<OutputFile> marking(out_);
    line_pairs::Walk<MarkedCopy<OutputFile>>(a, b, marking, nullptr).Run();
    counts += marking.counts;
  }
  // Once lines differ in length, the copy is dropped: only the line counts
  // are still to be had, and they are taken without pairing the lines.
  bool Settled() const { return counts.lengths_differ; }

  // Of the line pairs walked so far, here and by the workers.
  MarkedCounts counts;

 private:
  OutputFile& out_;
};

}  // namespace verify
