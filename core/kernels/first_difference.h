// Where two runs of bytes first differ, for the walk over stretches that are
// mostly equal.
#pragma once

#include <cstddef>

#include "core/kernels/processor.h"

namespace verify {

// The offset of the first byte where `a` and `b` differ, or `size`.
std::size_t FirstDifference(const char* a, const char* b, std::size_t size);
// The same at `level`.
std::size_t FirstDifference(processor::Level level, const char* a, const char* b, std::size_t size);

}  // namespace verify
