// A comparison without screens: the same stages as the screens run, from the
// input check to the saved log.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "core/logs/log_encoding.h"

namespace verify {

struct BatchOptions {
  std::string file_a;
  std::string file_b;
  std::string case_lines;  // as typed into the lines-per-case box; empty means 1
  std::optional<std::string> log_path;
  LogEncoding log_encoding = LogEncoding::ShiftJis;
  // --apply: the reconciled file is written from these decisions instead
  // of comparing.
  std::optional<std::string> decisions_path;
  std::string reconciled_path;
};

// Runs the comparison (or applies the decisions), printing the stages' messages and the summary to
// `out` and every trouble to `errors`. Returns or exits with the exit status.
int RunBatch(const BatchOptions& options, std::FILE* out, std::FILE* errors);

}  // namespace verify
