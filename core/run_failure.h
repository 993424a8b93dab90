// How a check that cannot go on ends: every file closed (an unfinished
// marked copy or log discarded), a message that says what failed, the end
// of the program.
#pragma once

#include "comparison.h"
#include "file_error.h"

namespace verify {

[[noreturn]] void EndRunAfterFailure(Comparison& run, const FileError& failure);

}  // namespace verify
