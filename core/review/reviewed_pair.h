// The pair a review is about: both files as the run named them and as the
// input check found them, and the lines per case.
#pragma once

#include <string>

#include "core/io/file_snapshot.h"
#include "core/run/compare_state.h"

namespace verify {

struct ReviewedPair {
  std::string file_a, file_b;
  FileSnapshot seen_a, seen_b;
  int case_lines = 1;
  LineNumber lines = 0;  // of File A, as counted by the input check

  static ReviewedPair Of(const CompareState& state) {
    return {state.FileAPath, state.FileBPath, state.FileASeen,
            state.FileBSeen, state.CaseLines, state.FileALines};
  }
  LineNumber CaseOf(LineNumber line) const { return (line + case_lines - 1) / case_lines; }
};

}  // namespace verify
