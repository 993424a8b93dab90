#include "core/run/comparison.h"

namespace verify {

void EndRun(Comparison& run) {
  run.files.CloseAll();
  run.marked_copy_folder.Release();  // the next run on File A's folder may go
  run.services.EndProgram(run.state);
}

}  // namespace verify
