// The one record that carries a comparison from stage to stage.
#pragma once

#include <string>

#include "core/io/file_snapshot.h"
#include "core/text/positions.h"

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
  // The logs are not kept: they are made again from the files when saved.
  bool ColsMatch = false;
  bool DataMatch = false;
  std::string FileAPath;  // UTF-8, exactly as entered or chosen
  std::string FileBPath;
  std::string EndText;  // UTF-8, shown on the result screen
  LineNumber DiffLineCount = 0;
  // The differing characters of those lines, as the data log has them.
  LineNumber DiffCharCount = 0;
  std::string OutPath;  // UTF-8
  int CaseLines = 0;
  RunOutcome Outcome = RunOutcome::Unfinished;
  bool LogSaveFailed = false;  // the last attempt to save a log failed
  // The inputs as the input check opened them; every later stage checks them.
  FileSnapshot FileASeen;
  FileSnapshot FileBSeen;
  LineNumber FileALines = 0;  // counted by the input check
  LineNumber FileBLines = 0;
};

}  // namespace verify
