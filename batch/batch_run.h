// A comparison without screens: the same stages as the screens run, from the
// input check to the saved log.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "core/logs/log_encoding.h"

namespace verify {

// What standard output holds; trouble goes to standard error in every case.
enum class BatchOutput {
  Messages,  // the stages' messages, one per line
  Summary,   // one line for a script (batch/summary_line.h)
  Quiet,     // nothing: the exit status alone
};

struct BatchOptions {
  std::string file_a;
  std::string file_b;
  std::string case_lines;  // as typed into the lines-per-case box; empty means 1
  std::optional<std::string> log_path;
  LogEncoding log_encoding = LogEncoding::ShiftJis;
  BatchOutput output = BatchOutput::Messages;
  // --apply: the reconciled file is written from these decisions instead
  // of comparing.
  std::optional<std::string> decisions_path;
  std::string reconciled_path;
};

// Runs the comparison (or applies the decisions), printing its results to
// `out` as `options.output` says and every trouble to `errors`. Returns or
// exits with the exit status.
int RunBatch(const BatchOptions& options, std::FILE* out, std::FILE* errors);

}  // namespace verify
