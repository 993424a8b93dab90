#include "core/run/compare_ahead.h"

#include <new>

#include "core/io/output_file.h"
#include "core/run/marked_copy_path.h"
#include "core/run/parallel_marking.h"
#include "core/run/recorded_inputs.h"
#include "core/walk/line_reader.h"
#include "core/walk/pacer.h"
#include "core/walk/parallel_walk.h"

namespace verify {
namespace {

ComparedAhead WalkBoth(Comparison& run, OutputFile& out) {
  TextFiles& files = run.files;
  InputFile& a = files.Input(TextFiles::kFileA);
  InputFile& b = files.Input(TextFiles::kFileB);
  Pacer pacer(run.services, a.size());
  ParallelMarking marking(out);
  ParallelWalk<ParallelMarking>(marking, run.walk).Run(a, b, pacer);
  // Lines longer than a window, and a last line without a line end, unless
  // the copy is to be dropped or File B has no line left to pair (the
  // walk would take that for a change).
  if (!marking.Settled() && b.Fill(1) > 0) {
    MarkedCopy<OutputFile> rest(out);
    WalkLinePairs(a, b, rest, pacer);
    marking.counts += rest.counts;
  }
  // Both stand at the same line pair; what either has beyond is counted alone.
  const MarkedCounts& counts = marking.counts;
  ComparedAhead found{.lines_a = counts.lines + CountRemainingLines(a),
                      .lines_b = counts.lines + CountRemainingLines(b),
                      .lengths_differ = counts.lengths_differ,
                      .differing_lines = counts.differing_lines,
                      .differing_chars = counts.differing_chars};
  // Counts of a file that changed while being read say nothing.
  ExpectInputsReadAsRecorded(run);
  return found;
}

// The inputs as the input check left them, for counting them afresh.
void OpenAgain(Comparison& run) {
  run.files.DiscardFile(TextFiles::kFileA);
  run.files.DiscardFile(TextFiles::kFileB);
  OpenRecordedInputs(run);
}

}  // namespace

std::optional<ComparedAhead> CompareAhead(Comparison& run) {
  CompareState& state = run.state;
  TextFiles& files = run.files;
  try {
    files.OpenReplacement(MarkedCopyPathFor(state.FileAPath), TextFiles::kOutput,
                          FileRole::MarkedCopy, state.FileASeen.mode);
    OutputFile& out = files.Output(TextFiles::kOutput);
    // Written over the old copy, the copy would be lost where the line
    // counts then differ.
    if (!out.WritesInPlace()) {
      // The line count being unknown yet, File A's size: all the copy takes
      // where File A's line ends are CR LF. Where they are not, the rest is
      // found as the copy is written, and a disk without it fails the
      // writing with the earlier copy whole. The most a copy could take
      // (lines of one byte each) would be given back at the end, about as
      // much again, which a file system that discards freed blocks does
      // before the run can end.
      out.ReserveRoom(MostMarkedCopyBytes(state.FileASeen.size, 0));
      ComparedAhead found = WalkBoth(run, out);
      if (!found.KeptMarkedCopy()) files.DiscardFile(TextFiles::kOutput);
      return found;
    }
  } catch (const FileError&) {
    // Counted afresh, the stages meet the failure again where they say it.
  } catch (const std::bad_alloc&) {
    // As a failure: the stages may have the memory where this had not.
  }
  files.DiscardFile(TextFiles::kOutput);
  OpenAgain(run);
  return std::nullopt;
}

}  // namespace verify
