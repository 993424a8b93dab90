/*
 * Leads the operator through saving the results of a review: a question about undecided lines, the
 * save dialog, the writing and the report of how it went. The reconciled file is tried again under
 * another name until it is written, the dialog is cancelled or the pair proves changed. The audit
 * log instead goes through the saving shared with the run's other logs.
 */
#include "core/review/review_saving.h"

#include <new>

#include "core/io/paths.h"
#include "core/review/audit_log.h"
#include "core/review/reconciled_file.h"
#include "core/run/failure_cause.h"
#include "core/run/log_saving.h"
#include "core/text/texts.h"

namespace verify {
namespace {

// The trouble of a reconciled file not written.
Trouble TroubleOf(const FileError& failure) {
  if (failure.kind() == FileError::Kind::Changed) {
    std::string cause(texts::kWasChanged);
    // A decided line that reads differently is also of kind Changed, so the derived type is looked
    // for to name the line; otherwise the cause stays the general one.
    if (const auto* line = dynamic_cast<const ChangedLine*>(&failure)) {
      cause = std::to_string(line->line()) + std::string(texts::kLineNotAsDecided);
    }
    return {texts::kChangedSinceReview, texts::kFileErrorTitle, failure.path(), cause};
  }
  return {failure.about_input() ? texts::kReadFailed : texts::kReconciledFailed,
          texts::kFileErrorTitle, failure.path(), CauseOf(failure)};
}

}  // namespace

std::string ReconciledNameFor(const std::string& file_a) {
  // Nothing is put between the folder and the prefix, so the folder's text has to end in its own
  // separator.
  return FolderOf(file_a) + std::string(texts::kReconciledPrefix) + NameOf(file_a);
}

bool SaveReconciledAs(Comparison& run, const Review& review) {
  Services& ui = run.services;
  const std::int64_t undecided = review.Undecided();
  if (undecided > 0) {
    const std::string question = std::string(texts::kUndecidedBefore) + std::to_string(undecided) +
                                 std::string(texts::kUndecidedAfter) + "\r\n" +
                                 std::string(texts::kAskSaveUndecided);
    if (ui.ShowMessage(question, MessageStyle::Question, texts::kSaveReconciledTitle) !=
        Answer::OK) {
      return false;
    }
  }
  // The audit log is saved through this same dialog, so the name, filter and folder are set afresh
  // here.
  CommonDialog& dialog = ui.cd1();
  dialog.FileName = ReconciledNameFor(review.pair().file_a);
  dialog.Filter.clear();
  const std::string folder = FolderOf(review.pair().file_a);
  dialog.InitDir = folder.empty() ? std::string("./") : folder;
  // Called with the name while the dialog is open; true refuses it, after the operator has been
  // told why. It holds references to this function's locals, so it must not be kept beyond the
  // loop.
  const RefusedName refused = [&](const std::string& name) {
    if (!NamesFileOfTheRun(run.files.io(), name, review.pair().file_a, review.pair().file_b)) {
      return false;
    }
    ui.ShowTrouble({texts::kReconciledOverRunFile, texts::kSaveReconciledTitle, name});
    return true;
  };
  while (dialog.ShowSave(refused)) {
    Trouble trouble;
    try {
      ui.SetBusy(true);
      WriteReconciledFile(run.files.io(), review.pair().file_a, review.pair().file_b,
                          review.decisions(), dialog.FileName);
      // Ended before the message, which waits for the operator; the failure paths skip this line
      // and end it after the catches.
      ui.SetBusy(false);
      ui.ShowMessage(std::string(texts::kReconciledWritten) + dialog.FileName,
                     MessageStyle::Information, texts::kSaveReconciledTitle);
      return true;
    } catch (const OutputIsRunFile&) {
      // WriteReconciledFile tests the name again itself, as what a path leads to can change after
      // the dialog has accepted it.
      trouble = {texts::kReconciledOverRunFile, texts::kSaveReconciledTitle, dialog.FileName};
    } catch (const FileError& failure) {
      trouble = TroubleOf(failure);
    } catch (const std::bad_alloc&) {
      trouble = {texts::kReconciledFailed, texts::kSaveReconciledTitle, dialog.FileName,
                 std::string(texts::kOutOfMemory)};
    }
    ui.SetBusy(false);
    ui.ShowTrouble(trouble);
    // Another name cannot mend a pair that changed since.
    if (trouble.message == texts::kChangedSinceReview) return false;
  }
  return false;
}

bool SaveAuditLogAs(Comparison& run, const Review& review) {
  run.services.cd1().FileName = std::string(texts::kAuditLogName);
  const Decisions& decisions = review.decisions();
  // Written from the decisions in memory, so the run handed to the writer goes unused. They are
  // captured by reference and belong to the review, which has to outlive the saving.
  return SaveLogAs(
      run, [&decisions](Comparison&, LogOutput& out) { WriteAuditLog(decisions, out); },
      TextFiles::kDataLog, false);
}

}  // namespace verify
