#include "core/run/log_saving.h"

#include <new>

#include "core/io/output_file.h"
#include "core/io/paths.h"
#include "core/run/decisions_path.h"
#include "core/run/failure_cause.h"
#include "core/run/run_failure.h"
#include "core/run/run_files.h"
#include "core/text/texts.h"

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

void WriteLog(Comparison& run, const LogWriter& write, int number, const std::string& path,
              LogEncoding encoding) {
  // A log holds characters of both files: no more readable than either.
  run.files.OpenReplacement(path, number, FileRole::Log,
                            run.state.FileASeen.mode & run.state.FileBSeen.mode);
  FileLogOutput out(run.files.Output(number), encoding);
  write(run, out);
  run.files.CloseFile(number);
}

// Says why the log was not saved; the dialog, still open or asked again, follows.
void NotSaved(Comparison& run, const Trouble& trouble, bool busy_at_dialog) {
  run.files.CloseAll();  // discards an unfinished file; the target is untouched
  run.state.LogSaveFailed = true;
  run.services.SetBusy(false);
  run.services.ShowTrouble(trouble);
  run.services.SetBusy(busy_at_dialog);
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
  const RefusedName refused = [&](const std::string& name) {
    // The log would destroy an input, the result it speaks of or a review's decisions.
    const bool run_file =
        NamesRunFile(run.files.io(), name, run.state.FileAPath, run.state.FileBPath);
    if (!run_file && !NamesSameFile(run.files.io(), name, DecisionsPathFor(run.state.FileAPath))) {
      return false;
    }
    NotSaved(
        run,
        {run_file ? texts::kLogOverRunFile : texts::kLogOverDecisions, texts::kSaveLogTitle, name},
        busy_at_dialog);
    return true;
  };
  while (dialog.ShowSave(refused)) {
    // Asked again whatever the dialog asked: only this keeps the inputs whole.
    if (refused(dialog.FileName)) continue;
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
      NotSaved(run, {texts::kLogSaveFailed, texts::kSaveLogTitle, failure.path(), CauseOf(failure)},
               busy_at_dialog);
    } catch (const std::bad_alloc&) {
      NotSaved(run,
               {texts::kLogSaveFailed, texts::kSaveLogTitle, dialog.FileName,
                std::string(texts::kOutOfMemory)},
               busy_at_dialog);
    }
  }
  return false;
}

}  // namespace verify
