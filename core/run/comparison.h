// The comparison core: the state, the open files and the platform services
// of one run, and the procedures that the screens call.
#pragma once

#include <optional>
#include <string>

#include "core/io/folder_lock.h"
#include "core/io/text_files.h"
#include "core/platform/services.h"
#include "core/run/compare_state.h"
#include "core/text/positions.h"
#include "core/walk/running_walk.h"

namespace verify {

// What the data comparison made with the line counts found, for the stages
// after them.
struct ComparedAhead {
  LineNumber lines_a = 0, lines_b = 0;
  bool lengths_differ = false;
  // The lines that differ and their characters, where the marked copy was
  // kept, open as kOutput.
  LineNumber differing_lines = 0;
  LineNumber differing_chars = 0;
  bool KeptMarkedCopy() const { return lines_a == lines_b && !lengths_differ; }
};

struct Comparison {
  explicit Comparison(Services& services_, Io& io = SystemIo())
      : files(io), marked_copy_folder(io), services(services_) {}

  CompareState state;
  TextFiles files;
  FolderLock marked_copy_folder;  // held from the input check to the run's end
  RunningWalk walk;
  RunningWalk review;  // the review window's index, which may be built while a log is saved
  Services& services;
  // Where no operator stands between the stages, as in the batch mode, the
  // input check makes the marked copy while it counts the lines, so that
  // both files are read once; the later stages take what it found.
  bool compare_ahead = false;
  std::optional<ComparedAhead> ahead;
};

// The input check: validates the three entries, stores them and compares the
// line counts. True when the operator may go on, with the busy pointer on;
// false after a message, with the busy pointer off and no file open. Ends
// the program when the line counts differ.
bool CheckInput(Comparison& run, const std::string& file_a, const std::string& file_b,
                const std::string& case_lines);
// With File A open as file 1 and File B as file 2.
void CheckLineCounts(Comparison& run);

// The column-count check. Returns on success with frmMSG2 shown; otherwise
// ends the program.
void CheckColumnCounts(Comparison& run);
// The cancel button of a screen whose stage runs: asks whether to go on;
// unless the answer is OK, ends the run and then the program, having said
// that the comparison stopped and whether an earlier cmp_out.txt is left.
void ConfirmContinue(Comparison& run);

// The data comparison: writes the marked copy, counts the differing lines,
// then loads and shows frmEnd.
void CompareData(Comparison& run);

// Ends the run, the one way it ends: the workers of a walk under way
// stopped and joined, every file closed (an unfinished marked copy or log
// removed), then the platform ends the program.
[[noreturn]] void EndRun(Comparison& run);

// Builds EndText.
void ComposeSummary(Comparison& run);
// Asks for a name and saves the data log there, made by comparing the
// files again.
void SaveDiffLog(Comparison& run);

}  // namespace verify
