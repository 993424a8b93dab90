/*
 * Compares the character counts of paired lines in both inputs and tells the user the result. The
 * check starts from a match and a log holding just its header; walking the files clears the match
 * and adds an entry for each unequal pair. The match flag then decides between showing the next
 * screen and offering to save the log before the program ends.
 */
#include "comparison.h"
#include "line_pairs.h"
#include "log_header.h"
#include "log_saving.h"
#include "pacer.h"
#include "recorded_inputs.h"
#include "run_failure.h"
#include "texts.h"

namespace verify {
namespace {

Column CountCharsOfLine(InputFile& file) {
  Column count = 0;
  for (cp932::Char c; file.NextChar(c);) ++count;
  return count;
}

// Reads both files in step and logs every line pair of unequal length.
void CompareLineLengths(Comparison& run) {
  CompareState& state = run.state;
  static const std::string kEntry = cp932::Encode(texts::kColumnCountDiffers) + "\r\n";
  OpenRecordedInputs(run);
  InputFile& a = run.files.Input(TextFiles::kFileA);
  InputFile& b = run.files.Input(TextFiles::kFileB);
  Pacer pacer(run.services, a.size());
  LineNumber line = 0;
  while (!a.AtEnd()) {
    line += SkipEqualLines(a, b, nullptr, pacer);
    if (a.AtEnd()) break;
    // File A sets the length of the walk, so B ending first is a failure, not a difference to log.
    if (b.AtEnd()) throw FileError(FileError::Kind::PastEnd, state.FileBPath);
    ++line;
    // Characters are counted, not bytes: three two-byte characters match three one-byte ones,
    // though the lines take 6 and 3 bytes.
    if (CountCharsOfLine(a) != CountCharsOfLine(b)) {
      state.ColLog.AppendNumber(line);
      state.ColLog.Append(kEntry);
      state.ColsMatch = false;
    }
    pacer.Step(a.consumed());
  }
  ExpectInputsReadAsRecorded(run);
  run.files.CloseAll();
}

}  // namespace

void CheckColumnCounts(Comparison& run) {
  CompareState& state = run.state;
  Services& ui = run.services;
  ui.PumpEvents();
  state.ColsMatch = true;
  state.ColLog.Assign(LogHeader(state.FileAPath, state.FileBPath));
  try {
    CompareLineLengths(run);
  } catch (const FileError& failure) {
    EndRunAfterFailure(run, failure);
  }
  ui.HideScreen(Screen::frmWork1);

  if (state.ColsMatch) {
    ui.SetBusy(false);
    ui.ShowMessage(texts::kColumnsMatch, MessageStyle::Information, texts::kColumnCheckTitle);
    ui.LoadScreen(Screen::frmMSG2);
    ui.ShowScreen(Screen::frmMSG2);
    return;
  }
  // Set before the log is offered, so declining to save it does not lose the result.
  state.Outcome = RunOutcome::Differences;
  ui.ShowMessage(texts::kColumnsDiffer, MessageStyle::Warning, texts::kColumnCheckTitle);
  if (ui.ShowMessage(texts::kAskSaveLog, MessageStyle::Question, texts::kSaveLogTitle) ==
      Answer::OK) {
    ui.cd1().FileName = std::string(texts::kColumnLogName);
    // After a failed check the pointer stays busy until the end.
    SaveLogAs(run, state.ColLog, TextFiles::kOutput, true);
  }
  ui.EndProgram();
}

void ConfirmContinue(Comparison& run) {
  if (run.services.ShowMessage(texts::kAskContinue, MessageStyle::Question, texts::kConfirmTitle) !=
      Answer::OK) {
    run.services.EndProgram();
  }
}

}  // namespace verify
