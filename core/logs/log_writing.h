// The two logs, written when the operator saves them by walking both files
// again, so that no log is ever held or kept aside while a check runs.
#pragma once

#include <string_view>

#include "core/io/aligned_buffer.h"
#include "core/logs/log_encoding.h"
#include "core/run/comparison.h"

namespace verify {

// Where the bytes of a log go, in its encoding: the file being saved, or
// whatever wraps it. Each piece ends at the end of a log line.
class LogOutput {
 public:
  virtual ~LogOutput() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual LogEncoding encoding() const { return LogEncoding::ShiftJis; }
  // Writes the first `size` bytes of `bytes`, whole log lines, a buffer of
  // OutputFile::kBufferSize that may be taken in exchange for an empty one.
  virtual void Hand(AlignedBuffer& bytes, std::size_t size) {
    Write({reinterpret_cast<const char*>(bytes.get()), size});
  }
};

// The saved column-count log: the header, one line for each line pair of
// unequal length, one more line end.
void WriteColumnLog(Comparison& run, LogOutput& out);

// The saved data log: when nothing differed, the one sentence; otherwise the
// header, an empty line, one entry for each differing character, one more
// line end.
void WriteDataLog(Comparison& run, LogOutput& out);

}  // namespace verify
