#include <new>

#include "core/run/comparison.h"
#include "core/run/marked_copy_path.h"
#include "core/run/run_failure.h"
#include "core/run/run_inputs.h"
#include "core/walk/line_pairs.h"
#include "core/walk/marked_copy.h"
#include "core/walk/parallel_walk.h"

namespace verify {
namespace {

// The line pairs that differ, and their differing characters.
struct Differing {
  LineNumber lines = 0;
  LineNumber chars = 0;

  Differing& operator+=(const Differing& more) {
    lines += more.lines;
    chars += more.chars;
    return *this;
  }
};

template <typename Sink>
Differing CountsOf(const MarkedCopy<Sink>& marking) {
  return {marking.differing_lines, marking.differing_chars};
}

// Marks the lines of both parts into `out` and returns how many differ.
template <typename Sink>
Differing MarkLines(InputWindow& a, InputWindow& b, Sink& out) {
  MarkedCopy<Sink> marking(out);
  line_pairs::Walk<MarkedCopy<Sink>>(a, b, marking, nullptr).Run();
  return CountsOf(marking);
}

// The marked copy made by workers, and passed on to the output in order
// without copying.
class ParallelMarking {
 public:
  static constexpr std::size_t kMostOfFileA = MarkedBytes::kMostOfFileA;
  struct Result {
    MarkedBytes marked;
    Differing differing;
  };

  explicit ParallelMarking(OutputFile& out) : out_(out) {}

  static void WalkPart(InputWindow& a, InputWindow& b, Result& result) {
    result.marked.Clear();
    result.differing = MarkLines(a, b, result.marked);
  }
  void Take(Result& result, InputWindow&, InputWindow&) {
    result.marked.HandTo(out_);
    differing += result.differing;
  }
  void Equal(const EqualStretch& stretch) { WriteWithCrLf(out_, stretch.a()); }
  void WalkHere(InputWindow& a, InputWindow& b) { differing += MarkLines(a, b, out_); }

  Differing differing;

 private:
  OutputFile& out_;
};

void CompareAllLines(Comparison& run) {
  CompareState& state = run.state;
  TextFiles& files = run.files;
  state.OutPath = MarkedCopyPathFor(state.FileAPath);
  // Written beside the old marked copy and put in its place once complete;
  // no more readable than File A.
  files.OpenReplacement(state.OutPath, TextFiles::kOutput, FileRole::MarkedCopy,
                        state.FileASeen.mode);
  OutputFile& out = files.Output(TextFiles::kOutput);
  // A disk that cannot hold the whole of it says so now, the old one whole.
  out.ReserveRoom(MostMarkedCopyBytes(state.FileASeen.size, state.FileALines));
  Differing differing;
  // Checks the inputs before the marked copy takes its name: a result of
  // changed files is none.
  ReadInputs(run, [&](InputFile& a, InputFile& b, Pacer& pacer) {
    ParallelMarking marking(out);
    ParallelWalk<ParallelMarking>(marking, run.walk).Run(a, b, pacer);
    // Lines longer than a window, and a last line without a line end.
    MarkedCopy<OutputFile> rest(out);
    WalkLinePairs(a, b, rest, pacer);
    differing = marking.differing;
    differing += CountsOf(rest);
  });
  files.CloseFile(TextFiles::kOutput);
  state.DiffLineCount = differing.lines;
  state.DiffCharCount = differing.chars;
  state.DataMatch = differing.lines == 0;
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
