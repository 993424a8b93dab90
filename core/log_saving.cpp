#include "log_saving.h"

#include "log_encoding.h"
#include "run_failure.h"
#include "texts.h"

namespace verify {

bool SaveLogAs(Comparison& run, const LogText& log, int number) {
  CommonDialog& dialog = run.services.cd1();
  dialog.Filter = std::string(texts::kLogFilter);
  dialog.FilterIndex = 1;
  while (dialog.ShowSave()) {
    const LogEncoding encoding =
        dialog.FilterIndex == texts::kLogFilterUtf8 ? LogEncoding::Utf8 : LogEncoding::ShiftJis;
    try {
      run.files.OpenReplacement(dialog.FileName, number);
      LogEncoder out(encoding, [&](std::string_view bytes) { run.files.WriteText(number, bytes); });
      log.ForEachPiece([&](std::string_view piece) { out.Write(piece); });
      out.Write("\r\n");
      out.Finish();
      run.files.CloseFile(number);
      run.state.LogSaveFailed = false;
      return true;
    } catch (const FileError&) {
      CloseAllQuietly(run.files);  // discards the unfinished file; the target is untouched
      run.state.LogSaveFailed = true;
      run.services.ShowMessage(texts::kLogSaveFailed, MessageStyle::Warning, texts::kSaveLogTitle);
    }
  }
  return false;
}

}  // namespace verify
