/*
 * Turns a failure inside a run into a message and then ends the program. A FileError is mapped to
 * a text and joined with its path and cause into a Trouble, while running out of memory brings a
 * fixed text of its own. Both go through EndRunWith, which records the outcome, closes the files,
 * shows the trouble and ends the run, in that order.
 */
#include "core/run/run_failure.h"

#include "core/run/failure_cause.h"
#include "core/text/texts.h"

namespace verify {
namespace {

// The marked copy is tested first, so a failure on it gets its one text whatever the kind.
std::string_view MessageFor(const FileError& failure) {
  if (failure.file() == FileRole::MarkedCopy) return texts::kMarkedCopyWriteFailed;
  switch (failure.kind()) {
    case FileError::Kind::Changed:
      return texts::kFileChanged;
    case FileError::Kind::Open:
    case FileError::Kind::NotRegular:
      // A file that is not an input but cannot be opened is reported as a temporary file.
      return failure.about_input() ? texts::kFileNotFound : texts::kTemporaryFileFailed;
    case FileError::Kind::Write:
      return texts::kTemporaryFileFailed;
    case FileError::Kind::Read:
    case FileError::Kind::Close:
      break;
  }
  return texts::kReadFailed;
}

}  // namespace

void EndRunAfterFailure(Comparison& run, const FileError& failure) {
  EndRunWith(run, {MessageFor(failure), texts::kFileErrorTitle, failure.path(), CauseOf(failure)});
}

void EndRunWith(Comparison& run, const Trouble& trouble) {
  // Set before EndRun, which ends the program.
  run.state.Outcome = RunOutcome::Trouble;
  // Frees what the unfinished files held before anything is shown.
  run.files.CloseAll();
  run.services.SetBusy(false);
  run.services.ShowTrouble(trouble);
  EndRun(run);
}

// Only message and title are given, as no file is at fault.
void EndRunOutOfMemory(Comparison& run) {
  EndRunWith(run, {texts::kOutOfMemoryMessage, texts::kErrorTitle});
}

}  // namespace verify
