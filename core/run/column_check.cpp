#include <new>

#include "core/run/comparison.h"
#include "core/run/log_saving.h"
#include "core/run/run_failure.h"
#include "core/run/run_inputs.h"
#include "core/run/run_logs.h"
#include "core/text/texts.h"
#include "core/walk/line_pairs.h"

namespace verify {
namespace {

// Only whether some pair of lines differs in length, so that the first pair
// that does settles it; the log of which ones is made again if the operator
// saves it.
class LengthCheck {
 public:
  static constexpr bool kLengthsOnly = true;

  void Equal(const EqualStretch&) {}
  void LengthsDiffer() { lengths_differ = true; }
  void LineEnd() {}
  bool Settled() const { return lengths_differ; }

  bool lengths_differ = false;
};

}  // namespace

void CheckColumnCounts(Comparison& run) {
  CompareState& state = run.state;
  Services& ui = run.services;
  ui.PumpEvents();
  state.ColsMatch = true;
  try {
    if (run.ahead) {
      state.ColsMatch = !run.ahead->lengths_differ;
    } else {
      LengthCheck check;
      WalkInputs(run, check);
      state.ColsMatch = !check.lengths_differ;
    }
  } catch (const FileError& failure) {
    EndRunAfterFailure(run, failure);
  } catch (const std::bad_alloc&) {
    EndRunOutOfMemory(run);
  }
  ui.HideScreen(Screen::frmWork1);

  if (state.ColsMatch) {
    ui.SetBusy(false);
    ui.ShowMessage(texts::kColumnsMatch, MessageStyle::Information, texts::kColumnCheckTitle);
    ui.LoadScreen(Screen::frmMSG2);
    ui.ShowScreen(Screen::frmMSG2);
    return;
  }
  state.Outcome = RunOutcome::Differences;
  ui.ShowMessage(texts::kColumnsDiffer, MessageStyle::Warning, texts::kColumnCheckTitle);
  if (ui.ShowMessage(texts::kAskSaveLog, MessageStyle::Question, texts::kSaveLogTitle) ==
      Answer::OK) {
    ui.cd1().FileName = std::string(texts::kColumnLogName);
    // After a failed check the pointer stays busy until the end.
    SaveLogAs(
        run, [](Comparison& again, LogOutput& out) { WriteColumnLog(again, out); },
        TextFiles::kOutput, true);
  }
  EndRun(run);
}

}  // namespace verify
