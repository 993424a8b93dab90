#include "core/run/comparison.h"

namespace verify {

void EndRun(Comparison& run) {
  // First: the end may come from an event processed in the middle of a walk.
  run.walk.StopAndJoin();
  run.review.StopAndJoin();
  run.files.CloseAll();
  run.files.JoinBackgroundCloses();
  run.marked_copy_folder.Release();  // the next run on File A's folder may go
  run.services.EndProgram(run.state);
}

}  // namespace verify
