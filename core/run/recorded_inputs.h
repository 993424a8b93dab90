// The inputs as the input check found them. Every later stage opens them
// through here and checks them again at its end, so that a file changed in
// any way while the run goes on ends it with a failure, never a result.
#pragma once

#include "core/run/comparison.h"

namespace verify {

// Throws FileError::Kind::Changed unless `file`, just opened, is the file
// `recorded`, with the same size and modification time.
void ExpectAsRecorded(InputFile& file, const FileSnapshot& recorded);
// Throws FileError::Kind::Changed unless `file` ends where it is now, after
// exactly `recorded.size` bytes read, and it and its name are still as recorded.
void ExpectReadAsRecorded(InputFile& file, const FileSnapshot& recorded);

// Records both inputs, open as files 1 and 2, as the later stages are to find them.
void RecordOpenInputs(Comparison& run);

// Opens File A as file 1 and File B as file 2 and checks both against the record.
void OpenRecordedInputs(Comparison& run);
// Checks both open inputs at the end of a stage that has read them through.
void ExpectInputsReadAsRecorded(Comparison& run);
// Throws Changed for the first open input that is not as recorded now; for
// a walk that found one file ending early, which may be the one that
// stayed while the other grew.
void ExpectInputsAsRecordedNow(Comparison& run);

}  // namespace verify
