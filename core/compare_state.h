// The one record that carries a comparison from stage to stage.
#pragma once

#include <string>

#include "log_text.h"
#include "text_files.h"

namespace verify {

// How the run stands, for a caller that reports it as an exit status: set
// by the stage that decides it.
enum class RunOutcome {
  Unfinished,
  NoDifference,  // all three stages passed and no line differed
  Differences,   // line counts, column counts or data differ
  Trouble,       // an entry refused, a file unreadable, an output not written
};

struct CompareState {
  // The logs spill through the same system calls as the text files.
  explicit CompareState(Io& io = SystemIo()) : ColLog(io), DiffLog(io) {}

  LogText ColLog;  // code page 932 bytes
  bool ColsMatch = false;
  LogText DiffLog;  // code page 932 bytes
  bool DataMatch = false;
  std::string FileAPath;  // UTF-8, exactly as entered or chosen
  std::string FileBPath;
  std::string EndText;  // UTF-8, shown on the result screen
  LineNumber DiffLineCount = 0;
  std::string OutPath;  // UTF-8
  int CaseLines = 0;
  RunOutcome Outcome = RunOutcome::Unfinished;
  bool LogSaveFailed = false;  // the last attempt to save a log failed
  // The inputs as the input check opened them; every later stage checks them.
  FileSnapshot FileASeen;
  FileSnapshot FileBSeen;
};

}  // namespace verify
