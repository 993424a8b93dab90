#include <new>

#include "core/run/comparison.h"
#include "core/run/marked_copy_path.h"
#include "core/run/parallel_marking.h"
#include "core/run/run_failure.h"
#include "core/run/run_inputs.h"
#include "core/walk/line_pairs.h"
#include "core/walk/marked_copy.h"
#include "core/walk/parallel_walk.h"

namespace verify {
namespace {

void CompareAllLines(Comparison& run) {
  CompareState& state = run.state;
  TextFiles& files = run.files;
  state.OutPath = MarkedCopyPathFor(state.FileAPath);
  if (run.ahead) {
    files.CloseFile(TextFiles::kOutput);
    state.DiffLineCount = run.ahead->differing_lines;
    state.DiffCharCount = run.ahead->differing_chars;
    state.DataMatch = state.DiffLineCount == 0;
    return;
  }
  // Written beside the old marked copy and put in its place once complete;
  // no more readable than File A.
  files.OpenReplacement(state.OutPath, TextFiles::kOutput, FileRole::MarkedCopy,
                        state.FileASeen.mode);
  OutputFile& out = files.Output(TextFiles::kOutput);
  // A disk that cannot hold the whole of it says so now, the old one whole.
  out.ReserveRoom(MostMarkedCopyBytes(state.FileASeen.size, state.FileALines));
  MarkedCounts counts;
  // Checks the inputs before the marked copy takes its name: a result of
  // changed files is none.
  ReadInputs(run, [&](InputFile& a, InputFile& b, Pacer& pacer) {
    ParallelMarking marking(out);
    ParallelWalk<ParallelMarking>(marking, run.walk).Run(a, b, pacer);
    // Lines longer than a window, and a last line without a line end.
    MarkedCopy<OutputFile> rest(out);
    WalkLinePairs(a, b, rest, pacer);
    counts = marking.counts;
    counts += rest.counts;
  });
  files.CloseFile(TextFiles::kOutput);
  state.DiffLineCount = counts.differing_lines;
  state.DiffCharCount = counts.differing_chars;
  state.DataMatch = counts.differing_lines == 0;
}

}  // namespace

void CompareData(Comparison& run) {
  CompareState& state = run.state;
  Services& ui = run.services;
  ui.ShowScreen(Screen::frmWork2);
  ui.PumpEvents();
  state.DataMatch = true;
  state.DiffLineCount = 0;
  state.DiffCharCount = 0;
  try {
    CompareAllLines(run);
  } catch (const FileError& failure) {
    EndRunAfterFailure(run, failure);
  } catch (const std::bad_alloc&) {
    EndRunOutOfMemory(run);
  }
  state.Outcome = state.DataMatch ? RunOutcome::NoDifference : RunOutcome::Differences;
  ui.HideScreen(Screen::frmWork2);
  ui.SetBusy(false);
  ui.LoadScreen(Screen::frmEnd);
  ui.ShowScreen(Screen::frmEnd);
}

}  // namespace verify
