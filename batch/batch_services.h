// The platform services of a run without screens: every message is printed,
// results on standard output and trouble on standard error, every question
// answered as an operator going on would, and the end of the program is the
// end of the process with an exit status like cmp's.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "core/logs/log_encoding.h"
#include "core/platform/screenless_services.h"
#include "core/run/comparison.h"

namespace verify {

// 0 when all three stages passed with no difference, 1 when a stage found a
// difference, 2 on trouble (also a log that could not be saved).
int ExitStatusOf(const CompareState& state);

// The save dialog confirmed once with the log's name and encoding, when
// there is a log; asked again (after a failed save) or without one, it is
// cancelled.
class BatchDialog final : public CommonDialog {
 public:
  BatchDialog(std::optional<std::string> log_path, LogEncoding encoding)
      : log_path_(std::move(log_path)), encoding_(encoding) {}

  bool ShowOpen() override { return false; }
  // Confirms --log, which the batch checked before any stage and the caller
  // checks again, without asking `refused` first.
  bool ShowSave(const RefusedName& refused) override;

 private:
  std::optional<std::string> log_path_;
  LogEncoding encoding_;
  bool used_ = false;
};

class BatchServices final : public ScreenlessServices {
 public:
  // Messages go to `out`, one per line; trouble goes to `errors`.
  BatchServices(std::FILE* out, std::FILE* errors, BatchDialog& dialog)
      : out_(out), errors_(errors), dialog_(dialog) {}

  // Prints the prompt on one line; answers OK.
  Answer ShowMessage(std::string_view prompt, MessageStyle style, std::string_view title) override;
  // One line, as cmp and diff have it: "double-entry-verifier: NAME: cause",
  // or the message where no file is meant.
  void ShowTrouble(const Trouble& trouble) override;
  CommonDialog& cd1() override { return dialog_; }

  // Prints a text of CR LF lines as lines.
  void PrintLines(std::string_view text);

 protected:
  // Exits with the run's status.
  void EndProgramNow(const CompareState& state) override;

 private:
  std::FILE* out_;
  std::FILE* errors_;
  BatchDialog& dialog_;
};

}  // namespace verify
