// The one line of --summary, for a script collecting the results of many
// pairs: how the run ended, of which files, and what it counted.
#pragma once

#include <string>
#include <string_view>

#include "batch/batch_run.h"
#include "core/run/compare_state.h"

namespace verify {

// Eight fields separated by tabs, then a line feed: the result (same, lines,
// columns, data or trouble, as the exit status 0, 1 or 2 says), File A and
// File B as given, the lines of File A and of File B, the differing lines,
// the differing characters, and the log saved (empty when none). A count
// the run did not finish is "-": the differences after the line counts or
// the column counts differ, every count after trouble.
std::string SummaryLine(const CompareState& state, const BatchOptions& options);

// A name as a field of that line, whatever bytes it holds: a backslash, tab,
// line feed and carriage return as \\, \t, \n and \r, every other byte as
// it is.
std::string AsField(std::string_view name);

}  // namespace verify
