#include "comparison.h"

namespace verify {

void EndRun(Comparison& run) {
  try {
    run.files.CloseAll();
  } catch (const FileError&) {
    // Every file is closed all the same; an output may be incomplete.
    run.state.Outcome = RunOutcome::Trouble;
  }
  run.services.EndProgram(run.state);
}

}  // namespace verify
