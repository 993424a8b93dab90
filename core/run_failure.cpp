/*
 * Ends a run after a file error: the outcome is recorded, the files are closed, and a warning
 * chosen by file and kind is shown before EndRun takes over.
 */
#include "run_failure.h"

#include "texts.h"

namespace verify {
namespace {

std::string_view MessageFor(const FileError& failure) {
  // Comes before the switch, so the kind does not matter for the marked copy.
  if (failure.file() == FileRole::MarkedCopy) return texts::kMarkedCopyWriteFailed;
  switch (failure.kind()) {
    case FileError::Kind::Changed:
      return texts::kFileChanged;
    case FileError::Kind::Open:
    case FileError::Kind::NotRegular:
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
  run.state.Outcome = RunOutcome::Trouble;
  // Done before the message, so the files are not held while it is shown.
  run.files.CloseAll();
  run.services.SetBusy(false);
  run.services.ShowMessage(MessageFor(failure), MessageStyle::Warning, texts::kFileErrorTitle);
  EndRun(run);
}

}  // namespace verify
