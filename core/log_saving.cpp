#include "log_saving.h"

#include "run_failure.h"
#include "texts.h"

namespace verify {

bool SaveLogAs(Comparison& run, const LogText& log, int number) {
  CommonDialog& dialog = run.services.cd1();
  while (dialog.ShowSave()) {
    try {
      run.files.OpenReplacement(dialog.FileName, number);
      log.ForEachPiece([&](std::string_view piece) { run.files.WriteText(number, piece); });
      run.files.WriteLine(number, "");
      run.files.CloseFile(number);
      return true;
    } catch (const FileError&) {
      CloseAllQuietly(run.files);  // discards the unfinished file; the target is untouched
      run.services.ShowMessage(texts::kLogSaveFailed, MessageStyle::Warning, texts::kSaveLogTitle);
    }
  }
  return false;
}

}  // namespace verify
