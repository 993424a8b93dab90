#include <cerrno>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "core/io/output_file.h"
#include "core/run/byte_order_mark.h"
#include "core/run/case_lines.h"
#include "core/run/compare_ahead.h"
#include "core/run/comparison.h"
#include "core/run/failure_cause.h"
#include "core/run/line_counts.h"
#include "core/run/log_saving.h"
#include "core/run/marked_copy_path.h"
#include "core/run/recorded_inputs.h"
#include "core/run/run_failure.h"
#include "core/run/run_logs.h"
#include "core/text/cp932.h"
#include "core/text/texts.h"

namespace verify {
namespace {

bool Refuse(Comparison& run, std::string_view message, std::string_view title,
            std::string file = {}, std::string cause = {}) {
  run.state.Outcome = RunOutcome::Trouble;
  run.services.ShowTrouble({message, title, std::move(file), std::move(cause)});
  return false;
}

// Refuses after step 3 has turned the busy pointer on.
bool RefuseOpened(Comparison& run, std::string_view message, std::string_view title,
                  std::string file = {}, std::string cause = {}) {
  run.files.CloseAll();
  run.marked_copy_folder.Release();
  run.services.SetBusy(false);
  return Refuse(run, message, title, std::move(file), std::move(cause));
}

// The first line is the one every such failure has had; the second says
// which file and why.
bool RefuseFailure(Comparison& run, const FileError& failure) {
  bool changed = failure.kind() == FileError::Kind::Changed;
  return RefuseOpened(run, changed ? texts::kFileChanged : texts::kFileNotFound,
                      texts::kFileErrorTitle, failure.path(), CauseOf(failure));
}

// File A as file 1, then File B as file 2.
bool OpenInputs(Comparison& run) {
  for (auto [path, number] : {std::pair{&run.state.FileAPath, TextFiles::kFileA},
                              std::pair{&run.state.FileBPath, TextFiles::kFileB}}) {
    try {
      run.files.OpenInput(*path, number);
    } catch (const FileError& failure) {
      return RefuseFailure(run, failure);
    } catch (const std::bad_alloc&) {
      return RefuseOpened(run, texts::kFileNotFound, texts::kFileErrorTitle, *path,
                          std::string(texts::kOutOfMemory));
    }
  }
  return true;
}

// The marked copy would be replaced while it is read: by its name, or by
// being the same file under another.
bool IsMarkedCopy(Comparison& run, const std::string& path, const FileIdentity& file) {
  std::string marked_copy_path = MarkedCopyPathFor(run.state.FileAPath);
  if (path == marked_copy_path) return true;
  std::optional<FileIdentity> marked_copy = IdentityOf(run.files.io(), marked_copy_path);
  return marked_copy && *marked_copy == file;
}

// A file with a byte order mark is Unicode text; the operator may still
// know better. False when the operator cancels.
bool ConfirmEncodings(Comparison& run) {
  const std::pair<int, std::string_view> questions[] = {
      {TextFiles::kFileA, texts::kFileANotShiftJis}, {TextFiles::kFileB, texts::kFileBNotShiftJis}};
  for (const auto& [number, question] : questions) {
    if (!StartsWithByteOrderMark(run.files.Input(number))) continue;
    run.services.SetBusy(false);
    if (run.services.ShowMessage(question, MessageStyle::Question, texts::kConfirmTitle) !=
        Answer::OK) {
      return false;
    }
    run.services.SetBusy(true);
  }
  return true;
}

}  // namespace

bool CheckInput(Comparison& run, const std::string& file_a, const std::string& file_b,
                const std::string& case_lines) {
  if (file_a.empty() || file_b.empty()) {
    return Refuse(run, texts::kEnterFileNames, texts::kEnterFileNamesTitle);
  }
  if (file_a == file_b) return Refuse(run, texts::kSameFile, texts::kErrorTitle);

  run.services.SetBusy(true);
  std::optional<int> lines_per_case = ParseCaseLines(case_lines);
  if (!lines_per_case) return RefuseOpened(run, texts::kBadCaseLines, texts::kBadCaseLinesTitle);
  CompareState& state = run.state;
  state.CaseLines = *lines_per_case;
  state.FileAPath = file_a;
  state.FileBPath = file_b;

  // Before the files, so that a limit on open files or memory meets the
  // run here, where it can say so, and not inside a stage.
  try {
    cp932::OpenConversions();
  } catch (const std::system_error& failure) {
    return RefuseOpened(run, texts::kConversionsUnavailable, texts::kErrorTitle, {},
                        CauseOf(failure.code().value(), Access::Reading));
  }

  if (!OpenInputs(run)) return false;
  RecordOpenInputs(run);
  FileIdentity a = state.FileASeen.identity;
  FileIdentity b = state.FileBSeen.identity;
  if (a == b) return RefuseOpened(run, texts::kSameFile, texts::kErrorTitle);
  if (IsMarkedCopy(run, state.FileAPath, a) || IsMarkedCopy(run, state.FileBPath, b)) {
    return RefuseOpened(run, texts::kMarkedCopyAsInput, texts::kErrorTitle);
  }
  // Before anything is counted: another run's result would be replaced by
  // this one's, or mixed with it.
  const std::string marked_copy = MarkedCopyPathFor(state.FileAPath);
  if (int error = run.marked_copy_folder.Take(OpenableFolderOf(state.FileAPath)); error != 0) {
    if (error == EWOULDBLOCK) {
      return RefuseOpened(run, texts::kMarkedCopyBusy, texts::kFileErrorTitle);
    }
    return RefuseOpened(run, texts::kMarkedCopyWriteFailed, texts::kFileErrorTitle, marked_copy,
                        CauseOf(error, Access::Writing));
  }
  // Found now rather than after two stages.
  if (std::optional<FileError> obstacle =
          WhyCannotReplace(run.files.io(), marked_copy, FileRole::MarkedCopy)) {
    return RefuseOpened(run, texts::kMarkedCopyWriteFailed, texts::kFileErrorTitle, marked_copy,
                        CauseOf(*obstacle));
  }

  try {
    if (!ConfirmEncodings(run)) {
      run.files.CloseAll();  // only read
      run.marked_copy_folder.Release();
      return false;
    }
    CheckLineCounts(run);
  } catch (const FileError& failure) {
    return RefuseFailure(run, failure);
  } catch (const std::bad_alloc&) {
    return RefuseOpened(run, texts::kFileNotFound, texts::kFileErrorTitle, {},
                        std::string(texts::kOutOfMemory));
  }
  return true;
}

namespace {

// The counts, made with frmFileLoad showing their progress; it answers no
// more once they are made, before anything is told of them.
LineCounts CountLines(Comparison& run) {
  Services& ui = run.services;
  ui.SetCounting(true);
  try {
    LineCounts lines;
    if (run.compare_ahead && (run.ahead = CompareAhead(run))) {
      lines = {run.ahead->lines_a, run.ahead->lines_b};
    } else {
      lines = CountInputLines(run);
    }
    ui.SetCounting(false);
    return lines;
  } catch (const std::exception&) {
    ui.SetCounting(false);
    throw;
  }
}

}  // namespace

void CheckLineCounts(Comparison& run) {
  const LineCounts lines = CountLines(run);
  run.state.FileALines = lines.a;
  run.state.FileBLines = lines.b;
  if (lines.a != lines.b) {
    run.state.Outcome = RunOutcome::Differences;
    Services& ui = run.services;
    ui.ShowMessage(texts::kLineCountsDiffer, MessageStyle::Warning, texts::kWarningTitle);
    run.files.CloseAll();  // the list reads both again
    if (ui.ShowMessage(texts::kAskSaveLineList, MessageStyle::Question, texts::kSaveLogTitle) ==
        Answer::OK) {
      ui.cd1().FileName = std::string(texts::kLineListName);
      // As after a failed column check, the pointer stays busy until the end.
      SaveLogAs(run, WriteLineListLog, TextFiles::kOutput, true);
    }
    EndRun(run);
  }
  // Read through; a marked copy made meanwhile stays open for the data comparison.
  run.files.DiscardFile(TextFiles::kFileA);
  run.files.DiscardFile(TextFiles::kFileB);
}

}  // namespace verify
