#pragma once

#include <functional>

#include "core/logs/log_writing.h"
#include "core/run/comparison.h"

namespace verify {

// Writes a log's whole content, comparing the files again where it needs to,
// or from what it holds (a review's decisions).
using LogWriter = std::function<void(Comparison& run, LogOutput& out)>;

// Asks for a name with the save dialog, whose FileName the caller has
// preset, and writes there what `write` makes, in the encoding of the file
// type chosen. A name of File A, File B, the marked copy or the decisions is
// refused while the dialog is open, before it asks whether to replace the
// file; a file that cannot be written is reported and the dialog asked
// again, with the operator's name. An input that changed or cannot be read
// any more ends the run as in the stages. A cancelled dialog writes nothing.
// True when the log was saved. The pointer is busy while the log is written
// and off during the message; over the dialog it is as `busy_at_dialog` says.
bool SaveLogAs(Comparison& run, LogWriter write, int number, bool busy_at_dialog);

}  // namespace verify
