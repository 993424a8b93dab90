#include "log_saving.h"

#include "paths.h"
#include "run_failure.h"
#include "run_files.h"
#include "texts.h"

namespace verify {
namespace {

// Writes the log, in its encoding, to its file.
class FileLogOutput final : public LogOutput {
 public:
  FileLogOutput(OutputFile& file, LogEncoding encoding) : file_(file), encoding_(encoding) {}
  void Write(std::string_view bytes) override { file_.Write(bytes); }
  LogEncoding encoding() const override { return encoding_; }
  void Hand(AlignedBuffer& bytes, std::size_t size) override { file_.Exchange(bytes, size); }

 private:
  OutputFile& file_;
  LogEncoding encoding_;
};

void WriteLog(Comparison& run, LogWriter write, int number, const std::string& path,
              LogEncoding encoding) {
  // A log holds characters of both files: no more readable than either.
  run.files.OpenReplacement(path, number, FileRole::Log,
                            run.state.FileASeen.mode & run.state.FileBSeen.mode);
  FileLogOutput out(run.files.Output(number), encoding);
  write(run, out);
  run.files.CloseFile(number);
}

}  // namespace

bool SaveLogAs(Comparison& run, LogWriter write, int number, bool busy_at_dialog) {
  Services& ui = run.services;
  CommonDialog& dialog = ui.cd1();
  dialog.Filter = std::string(texts::kLogFilter);
  dialog.FilterIndex = 1;
  // Beside File A, where the marked copy is too.
  std::string folder = FolderOf(run.state.FileAPath);
  dialog.InitDir = folder.empty() ? std::string("./") : std::move(folder);
  const std::string proposed_name = dialog.FileName;
  while (dialog.ShowSave()) {
    if (NamesRunFile(run.files.io(), dialog.FileName, run.state.FileAPath, run.state.FileBPath)) {
      // The log would destroy an input or the result it speaks of.
      run.state.LogSaveFailed = true;
      ui.SetBusy(false);
      ui.ShowMessage(texts::kLogOverRunFile, MessageStyle::Warning, texts::kSaveLogTitle);
      ui.SetBusy(busy_at_dialog);
      dialog.FileName = proposed_name;
      continue;
    }
    const LogEncoding encoding =
        dialog.FilterIndex == texts::kLogFilterUtf8 ? LogEncoding::Utf8 : LogEncoding::ShiftJis;
    ui.SetBusy(true);
    try {
      WriteLog(run, write, number, dialog.FileName, encoding);
      run.state.LogSaveFailed = false;
      ui.SetBusy(busy_at_dialog);
      return true;
    } catch (const FileError& failure) {
      // Another name cannot mend an input that changed or cannot be read.
      if (failure.about_input()) EndRunAfterFailure(run, failure);
      run.files.CloseAll();  // discards the unfinished file; the target is untouched
      run.state.LogSaveFailed = true;
      ui.SetBusy(false);
      ui.ShowMessage(texts::kLogSaveFailed, MessageStyle::Warning, texts::kSaveLogTitle);
      ui.SetBusy(busy_at_dialog);
    }
  }
  return false;
}

}  // namespace verify
