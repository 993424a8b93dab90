// The two logs, written when the operator saves them by walking both files
// again, so that no log is ever held or kept aside while a check runs.
#pragma once

#include <string>
#include <string_view>

#include "core/io/aligned_buffer.h"
#include "core/io/input_file.h"
#include "core/logs/log_encoding.h"
#include "core/walk/pacer.h"
#include "core/walk/running_walk.h"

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

// What a log is made from: both inputs, open at their start, the pacer of
// their reading, the names that head the log and the lines per case.
struct LogInputs {
  InputFile& a;
  InputFile& b;
  Pacer& pacer;
  RunningWalk& walk;               // the run's, so that its end can stop the workers
  const std::string& file_a_name;  // as the operator gave them
  const std::string& file_b_name;
  int case_lines;
};

// The saved column-count log: the header, one line for each line pair of
// unequal length, one more line end.
void WriteColumnLog(const LogInputs& inputs, LogOutput& out);

// The saved data log where some character differs: the header, an empty
// line, one entry for each differing character, one more line end.
void WriteDataLog(const LogInputs& inputs, LogOutput& out);
// The saved data log where nothing differed: the one sentence.
void WriteNoDifferenceLog(LogOutput& out);

}  // namespace verify
