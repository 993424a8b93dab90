// The inputs of a run read through again by a later stage: opened as the
// input check recorded them, read, and checked once more at the end.
#pragma once

#include "core/io/file_error.h"
#include "core/io/input_file.h"
#include "core/io/text_files.h"
#include "core/run/comparison.h"
#include "core/run/recorded_inputs.h"
#include "core/walk/line_pairs.h"
#include "core/walk/pacer.h"

namespace verify {

// Opens File A and File B as files 1 and 2, has `read(a, b, pacer)` read
// them, checks that they are still as the input check found them, shows the
// stage done and closes them. Throws Changed otherwise.
template <typename Reading>
void ReadInputs(Comparison& run, Reading read) {
  TextFiles& files = run.files;
  OpenRecordedInputs(run);
  InputFile& a = files.Input(TextFiles::kFileA);
  Pacer pacer(run.services, a.size());
  try {
    read(a, files.Input(TextFiles::kFileB), pacer);
  } catch (const FileError& failure) {
    // The file that ended early may be the one that stayed: name the one that changed.
    if (failure.kind() == FileError::Kind::Changed) ExpectInputsAsRecordedNow(run);
    throw;
  }
  ExpectInputsReadAsRecorded(run);
  pacer.Finish();
  files.CloseFile(TextFiles::kFileA);
  files.CloseFile(TextFiles::kFileB);
}

// Reads File A and File B as ReadInputs does, walking them.
template <typename Visitor>
void WalkInputs(Comparison& run, Visitor& visitor) {
  ReadInputs(
      run, [&](InputFile& a, InputFile& b, Pacer& pacer) { WalkLinePairs(a, b, visitor, pacer); });
}

}  // namespace verify
