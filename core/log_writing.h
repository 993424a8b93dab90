// The two logs, written when the operator saves them by walking both files
// again, so that no log is ever held or kept aside while a check runs.
#pragma once

#include <string_view>

#include "comparison.h"

namespace verify {

// Where the bytes of a log go: the file being saved, or whatever wraps it.
// Each piece ends at the end of a log line.
class LogOutput {
 public:
  virtual ~LogOutput() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// The saved column-count log: the header, one line for each line pair of
// unequal length, one more line end.
void WriteColumnLog(Comparison& run, LogOutput& out);

// The saved data log: when nothing differed, the one sentence; otherwise the
// header, an empty line, one entry for each differing character, one more
// line end.
void WriteDataLog(Comparison& run, LogOutput& out);

}  // namespace verify
