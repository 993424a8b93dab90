// How a check that cannot go on ends: every file closed (an unfinished
// marked copy or log discarded), a message that says what failed, the end
// of the program.
#pragma once

#include "core/io/file_error.h"
#include "core/run/comparison.h"

namespace verify {

[[noreturn]] void EndRunAfterFailure(Comparison& run, const FileError& failure);
[[noreturn]] void EndRunWith(Comparison& run, const Trouble& trouble);
// Memory ran out (std::bad_alloc) inside a check.
[[noreturn]] void EndRunOutOfMemory(Comparison& run);

}  // namespace verify
