// The line counts of the input check, made by reading both inputs through
// while the screen stays alive, as in the later stages.
#pragma once

#include "core/run/comparison.h"
#include "core/text/positions.h"

namespace verify {

struct LineCounts {
  LineNumber a = 0, b = 0;
};

// With File A open as file 1 and File B as file 2, both at their starts:
// counts the lines of each, File B's on a thread of its own where that
// helps, stepping a pacer over the bytes of both. Throws what reading threw,
// and Changed for a file not as recorded.
LineCounts CountInputLines(Comparison& run);

}  // namespace verify
