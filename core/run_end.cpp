/*
 * Closes the run's files before the program is ended with its state.
 */
#include "comparison.h"

namespace verify {

void EndRun(Comparison& run) {
  run.files.CloseAll();
  run.services.EndProgram(run.state);
}

}  // namespace verify
