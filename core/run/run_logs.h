// The two logs of a run, made when the operator saves them by reading both
// inputs again, as the input check recorded them.
#pragma once

#include "core/logs/log_writing.h"
#include "core/run/comparison.h"

namespace verify {

// The list of the lines that one input has and the other lacks.
void WriteLineListLog(Comparison& run, LogOutput& out);
// The column-count log of the run's inputs.
void WriteColumnLog(Comparison& run, LogOutput& out);
// The data log: the one sentence where the data comparison found no
// difference, otherwise the entries of the run's inputs.
void WriteDataLog(Comparison& run, LogOutput& out);

}  // namespace verify
