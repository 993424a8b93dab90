#include "core/io/file_snapshot.h"
#include "core/run/comparison.h"
#include "core/run/marked_copy_path.h"
#include "core/text/texts.h"

namespace verify {
namespace {

// Everything of the end but the end of the program.
void CloseRun(Comparison& run) {
  // First: the end may come from an event processed in the middle of a walk.
  run.walk.StopAndJoin();
  run.review.StopAndJoin();
  run.files.CloseAll();
  run.files.JoinBackgroundCloses();
  run.marked_copy_folder.Release();  // the next run on File A's folder may go
}

}  // namespace

void EndRun(Comparison& run) {
  CloseRun(run);
  run.services.EndProgram(run.state);
}

void ConfirmContinue(Comparison& run) {
  Services& ui = run.services;
  if (ui.ShowMessage(texts::kAskContinue, MessageStyle::Question, texts::kConfirmTitle) ==
      Answer::OK) {
    return;
  }
  // Told once the unfinished marked copy is gone, of what is left in its place.
  CloseRun(run);
  const bool earlier_kept =
      IdentityOf(run.files.io(), MarkedCopyPathFor(run.state.FileAPath)).has_value();
  ui.ShowMessage(earlier_kept ? texts::kStoppedEarlierKept : texts::kStoppedNoneWritten,
                 MessageStyle::Information, texts::kStoppedTitle);
  ui.EndProgram(run.state);
}

}  // namespace verify
