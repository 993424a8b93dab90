// The three stages' reading done at once, for a run with nobody between
// them to decide on each.
#pragma once

#include <optional>

#include "core/run/comparison.h"

namespace verify {

// With both inputs open as the input check found them: walks them once,
// making the marked copy while counting the lines of each. Keeps the copy
// open as kOutput, its target untouched until the data comparison closes
// it, where the line counts and the lengths of all lines agree; drops it
// otherwise. Nothing where the walk could not say: a file that failed or
// changed, an output that could only be written over the old one, or a
// shortage; the inputs are then open again from their starts, to be counted
// as if nothing had been tried.
std::optional<ComparedAhead> CompareAhead(Comparison& run);

}  // namespace verify
