#include "batch_run.h"

#include "batch_services.h"
#include "comparison.h"
#include "run_files.h"
#include "texts.h"

namespace verify {

int RunBatch(const BatchOptions& options, std::FILE* out, std::FILE* errors) {
  if (options.log_path &&
      NamesRunFile(SystemIo(), *options.log_path, options.file_a, options.file_b)) {
    std::fprintf(errors, "%s\n", texts::kLogIsRunFile.data());
    return 2;
  }
  BatchDialog dialog(options.log_path, options.log_encoding);
  BatchServices services(out, dialog);
  Comparison run(services);

  // The screens' road: frmFileLoad's Next, frmMSG's OK, frmMSG2's OK, then
  // frmEnd with its summary and the answer "はい" when a log is wanted.
  if (!CheckInput(run, options.file_a, options.file_b, options.case_lines)) {
    return std::fflush(out) == 0 ? ExitStatusOf(run.state) : 2;
  }
  CheckColumnCounts(run);
  CompareData(run);
  ComposeSummary(run);
  services.PrintLines(run.state.EndText);
  if (options.log_path) SaveDiffLog(run);
  EndRun(run);
}

}  // namespace verify
