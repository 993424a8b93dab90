#include "batch/batch_run.h"

#include <csignal>

#include "batch/apply_decisions.h"
#include "batch/batch_services.h"
#include "batch/log_target.h"
#include "core/run/comparison.h"
#include "core/run/decisions_path.h"
#include "core/run/run_files.h"
#include "core/text/texts.h"

namespace verify {
namespace {

// A log that could only fail after the stages had replaced cmp_out.txt is
// refused before them.
bool LogCanBeSaved(const BatchOptions& options, BatchServices& services) {
  if (!options.log_path) return true;
  const std::string& log = *options.log_path;
  if (NamesRunFile(SystemIo(), log, options.file_a, options.file_b)) {
    services.ShowTrouble({texts::kLogIsRunFile, texts::kSaveLogTitle});
    return false;
  }
  if (NamesSameFile(SystemIo(), log, DecisionsPathFor(options.file_a))) {
    services.ShowTrouble({texts::kLogIsDecisionsFile, texts::kSaveLogTitle});
    return false;
  }
  if (std::optional<std::string> cause = WhyLogCannotBeWritten(log)) {
    services.ShowTrouble({texts::kLogSaveFailed, texts::kSaveLogTitle, log, *cause});
    return false;
  }
  return true;
}

}  // namespace

int RunBatch(const BatchOptions& options, std::FILE* out, std::FILE* errors) {
  // A reader that goes away is trouble told by the status, as any other
  // failed write, not a death by signal.
  std::signal(SIGPIPE, SIG_IGN);
  if (options.decisions_path) return ApplyDecisions(options, out, errors);
  BatchServices services(options, out, errors);
  Comparison run(services);
  run.compare_ahead = true;
  // Ended as any trouble ends a run, so that --summary has its line.
  if (!LogCanBeSaved(options, services)) {
    run.state.Outcome = RunOutcome::Trouble;
    services.EndProgram(run.state);
  }

  // The screens' road: frmFileLoad's Next, frmMSG's OK, frmMSG2's OK, then
  // frmEnd with its summary and the answer "はい" when a log is wanted.
  if (!CheckInput(run, options.file_a, options.file_b, options.case_lines)) {
    services.EndProgram(run.state);
  }
  CheckColumnCounts(run);
  CompareData(run);
  ComposeSummary(run);
  services.PrintEndText(run.state.EndText);
  if (options.log_path) SaveDiffLog(run);
  EndRun(run);
}

}  // namespace verify
