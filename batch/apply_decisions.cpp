/*
 * Carries out --apply: loads the decisions, writes the reconciled file and turns the outcome into
 * messages and a status. Load and Reconcile each tell their own trouble through the shared
 * BatchServices and return nullopt, so ApplyDecisions then just ends with 2. Lines left undecided
 * are a warning and do not change the status.
 */
#include "batch/apply_decisions.h"

#include <new>
#include <optional>

#include "batch/batch_services.h"
#include "core/review/decisions_file.h"
#include "core/review/reconciled_file.h"
#include "core/run/failure_cause.h"
#include "core/run/run_files.h"
#include "core/text/texts.h"

namespace verify {
namespace {

std::optional<Decisions> Load(const std::string& path, BatchServices& services) {
  try {
    return LoadDecisions(SystemIo(), path);
  } catch (const DecisionsError& error) {
    services.ShowTrouble(
        {texts::kDecisionsUnreadable, texts::kErrorTitle, path, DescribeDecisionsError(error)});
  } catch (const FileError& failure) {
    // Read, never written: its causes are those of a file read.
    const std::string cause = failure.kind() == FileError::Kind::NotRegular
                                  ? CauseOf(failure)
                                  : CauseOf(failure.error_number(), Access::Reading);
    services.ShowTrouble({texts::kDecisionsUnreadable, texts::kErrorTitle, path, cause});
  }
  return std::nullopt;
}

// The trouble of a reconciled file that could not be written.
Trouble TroubleOf(const FileError& failure) {
  // Comes before the general case so that a changed file is told as such. A ChangedLine also knows
  // which line differs, and its number replaces the general cause; the pointer cast gives null for
  // any other failure.
  if (failure.kind() == FileError::Kind::Changed) {
    std::string cause = std::string(texts::kWasChanged);
    if (const auto* line = dynamic_cast<const ChangedLine*>(&failure)) {
      cause = std::to_string(line->line()) + std::string(texts::kLineNotAsDecided);
    }
    return {texts::kChangedSinceReview, texts::kFileErrorTitle, failure.path(), cause};
  }
  // Tells a failure on one of the files read from a failure on the file being written.
  return {failure.about_input() ? texts::kFileNotFound : texts::kReconciledFailed,
          texts::kFileErrorTitle, failure.path(), CauseOf(failure)};
}

// The reconciled file written, or nullopt after the trouble is told.
std::optional<LineNumber> Reconcile(const BatchOptions& options, const Decisions& decisions,
                                    BatchServices& services) {
  // Not even decisions kept elsewhere than beside File A.
  if (NamesSameFile(SystemIo(), options.reconciled_path, *options.decisions_path)) {
    services.ShowTrouble({texts::kReconciledOverRunFile, texts::kErrorTitle});
    return std::nullopt;
  }
  try {
    return WriteReconciledFile(SystemIo(), options.file_a, options.file_b, decisions,
                               options.reconciled_path);
  } catch (const OutputIsRunFile&) {
    services.ShowTrouble({texts::kReconciledOverRunFile, texts::kErrorTitle});
  } catch (const FileError& failure) {
    services.ShowTrouble(TroubleOf(failure));
  } catch (const std::bad_alloc&) {
    services.ShowTrouble({texts::kOutOfMemoryMessage, texts::kErrorTitle});
  }
  return std::nullopt;
}

}  // namespace

int ApplyDecisions(const BatchOptions& options, std::FILE* out, std::FILE* errors) {
  BatchServices services(options, out, errors);
  // The path may be dereferenced because RunBatch comes here only when it is set.
  const std::optional<Decisions> decisions = Load(*options.decisions_path, services);
  if (!decisions) return 2;
  const std::optional<LineNumber> undecided = Reconcile(options, *decisions, services);
  // Tests for a missing result, not for zero: an optional holding 0 means that no line was left
  // undecided, and goes on.
  if (!undecided) return 2;
  if (*undecided > 0) {
    const std::string undecided_lines = std::string(texts::kUndecidedBefore) +
                                        std::to_string(*undecided) +
                                        std::string(texts::kUndecidedAfter);
    // Goes to standard error whatever the output mode, so --quiet does not hide it.
    services.ShowTrouble({undecided_lines, texts::kWarningTitle});
  }
  services.PrintLines(std::string(texts::kReconciledWritten) + options.reconciled_path);
  // Results that did not all reach their reader are no result, as in a comparison.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    services.ShowTrouble({texts::kStandardOutputFailed, {}});
    return 2;
  }
  std::fflush(errors);
  return 0;
}

}  // namespace verify
