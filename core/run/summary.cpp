/*
 * Builds the closing text of a run and saves its data log. ComposeSummary takes the result from
 * run.state and leaves the text in EndText; SaveDiffLog presets the dialog's file name and hands
 * SaveLogAs a callback that writes the log.
 */
#include <string>

#include "core/run/comparison.h"
#include "core/run/log_saving.h"
#include "core/run/run_logs.h"
#include "core/text/texts.h"

namespace verify {

void ComposeSummary(Comparison& run) {
  CompareState& state = run.state;
  std::string& text = state.EndText;
  // Replaces what EndText held, so composing twice does not double it.
  text.assign(texts::kSummaryDone).append("\r\n");
  if (state.DataMatch) {
    text.append(texts::kNoDifferences).append("\r\n");
  } else {
    // A DiffLineCount of 3 gives "ファイルに3個間違いがありました。訂正してください。".
    text.append(texts::kDifferencesBefore)
        .append(std::to_string(state.DiffLineCount))
        .append(texts::kDifferencesAfter)
        .append("\r\n")
        .append(texts::kSeeLog)
        .append("\r\n");
  }
  text.append("\r\n").append(texts::kAskSaveDataLog);
}

void SaveDiffLog(Comparison& run) {
  CommonDialog& dialog = run.services.cd1();
  dialog.FileName = std::string(texts::kDataLogName);
  SaveLogAs(
      run, [](Comparison& again, LogOutput& out) { WriteDataLog(again, out); }, TextFiles::kDataLog,
      false);
}

}  // namespace verify
