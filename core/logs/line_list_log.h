// The list saved where the line counts differ: the lines that one file has
// and the other lacks, found by aligning the two.
#pragma once

#include "core/align/line_aligner.h"
#include "core/logs/log_writing.h"

namespace verify {

// The header, an empty line, for each place where lines of one file have
// none in the other an entry of two lines for each such line (which file,
// its line and case, then its text indented) and an empty line, the sentence
// where the files part too far, one more line end.
void WriteLineListLog(const LogInputs& inputs, LogOutput& out, AlignmentReach reach = {});

}  // namespace verify
