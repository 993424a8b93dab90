#include "run_failure.h"

#include "texts.h"

namespace verify {
namespace {

std::string_view MessageFor(const Comparison& run, const FileError& failure) {
  const CompareState& state = run.state;
  if (!state.OutPath.empty() && failure.path() == state.OutPath) {
    return texts::kMarkedCopyWriteFailed;
  }
  switch (failure.kind()) {
    case FileError::Kind::PastEnd:
    case FileError::Kind::Changed:
      return texts::kFileChanged;
    case FileError::Kind::Open:
    case FileError::Kind::NotRegular:
      if (failure.path() == state.FileAPath || failure.path() == state.FileBPath) {
        return texts::kFileNotFound;
      }
      return texts::kTemporaryFileFailed;
    case FileError::Kind::Write:
      return texts::kTemporaryFileFailed;
    default:
      return texts::kReadFailed;
  }
}

}  // namespace

void CloseAllQuietly(TextFiles& files) noexcept {
  try {
    files.CloseAll();
  } catch (const FileError&) {
  }
}

void EndRunAfterFailure(Comparison& run, const FileError& failure) {
  run.state.Outcome = RunOutcome::Trouble;
  CloseAllQuietly(run.files);
  run.services.SetBusy(false);
  run.services.ShowMessage(MessageFor(run, failure), MessageStyle::Warning, texts::kFileErrorTitle);
  run.services.EndProgram();
}

}  // namespace verify
