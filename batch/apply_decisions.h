// The batch mode's --apply: the reconciled file from a decisions file, with
// no comparison and no screens.
#pragma once

#include <cstdio>

#include "batch/batch_run.h"

namespace verify {

// Writes File A with the decisions of `options.decisions_path` applied to
// `options.reconciled_path`. Tells on `errors` how many differing lines had
// no decision, and every refusal: decisions that do not read, or were made
// for other files. 0 when written, 2 otherwise.
int ApplyDecisions(const BatchOptions& options, std::FILE* out, std::FILE* errors);

}  // namespace verify
