// The platform services of a run without screens: results on standard
// output as --summary or --quiet have them, trouble on standard error, every
// question answered as an operator going on would, and the end of the
// program is the end of the process with an exit status like cmp's.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "batch/batch_run.h"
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
  // Results go to `out` as `options.output` says; trouble goes to `errors`.
  // `options` outlives the services.
  BatchServices(const BatchOptions& options, std::FILE* out, std::FILE* errors)
      : options_(options),
        out_(out),
        errors_(errors),
        dialog_(options.log_path, options.log_encoding) {}

  // Prints the prompt on one line, where messages are printed, and answers
  // OK; the question whether to save a log is answered by --log and never
  // printed, since nobody is there to answer it.
  Answer ShowMessage(std::string_view prompt, MessageStyle style, std::string_view title) override;
  // One line, as cmp and diff have it: "double-entry-verifier: NAME: cause",
  // or the message where no file is meant.
  void ShowTrouble(const Trouble& trouble) override;
  CommonDialog& cd1() override { return dialog_; }

  // Prints a text of CR LF lines as lines, where messages are printed.
  void PrintLines(std::string_view text);
  // The result screen's text, less its question whether to save the log.
  void PrintEndText(std::string_view end_text);

 protected:
  // Prints the summary line where it is wanted, then exits with the run's
  // status.
  void EndProgramNow(const CompareState& state) override;

 private:
  const BatchOptions& options_;
  std::FILE* out_;
  std::FILE* errors_;
  BatchDialog dialog_;
};

}  // namespace verify
