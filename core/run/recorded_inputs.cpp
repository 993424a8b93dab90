/*
 * Holds both inputs to the snapshots taken when they were first opened, throwing a Changed failure
 * at the first mismatch. RecordOpenInputs has to run first, as the checks of both inputs compare
 * with what it stored. File A is checked before File B, so when both changed the failure names
 * File A.
 */
#include "core/run/recorded_inputs.h"

#include "core/io/input_file.h"

namespace verify {
namespace {

[[noreturn]] void Changed(const InputFile& file) {
  throw FileError(FileError::Kind::Changed, file.role(), file.path());
}

void ExpectNowAsRecorded(InputFile& file, const FileSnapshot& recorded) {
  if (!file.Now().SameFileAndContent(recorded)) Changed(file);
  // Another file renamed into its place leaves the open one untouched.
  std::optional<FileIdentity> named = IdentityOf(file.io(), file.path());
  // A name that no longer leads to a file counts as changed too.
  if (!named || *named != recorded.identity) Changed(file);
}

}  // namespace

void ExpectAsRecorded(InputFile& file, const FileSnapshot& recorded) {
  if (!file.opened().SameFileAndContent(recorded)) Changed(file);
}

// With 100 bytes recorded, a file cut to 80 is at its end but has only 80 read, so it fails.
void ExpectReadAsRecorded(InputFile& file, const FileSnapshot& recorded) {
  // AtEnd reads on where bytes were added past the recorded end.
  if (!file.AtEnd() || file.bytes_read() != static_cast<std::uint64_t>(recorded.size)) {
    Changed(file);
  }
  // An overwrite of equal length passes the byte count; the modification time gives it away here.
  ExpectNowAsRecorded(file, recorded);
}

void RecordOpenInputs(Comparison& run) {
  run.state.FileASeen = run.files.Input(TextFiles::kFileA).opened();
  run.state.FileBSeen = run.files.Input(TextFiles::kFileB).opened();
}

// Closes nothing when a check throws: both files stay open for the caller to close.
void OpenRecordedInputs(Comparison& run) {
  CompareState& state = run.state;
  run.files.OpenInput(state.FileAPath, TextFiles::kFileA);
  run.files.OpenInput(state.FileBPath, TextFiles::kFileB);
  ExpectAsRecorded(run.files.Input(TextFiles::kFileA), state.FileASeen);
  ExpectAsRecorded(run.files.Input(TextFiles::kFileB), state.FileBSeen);
}

// Asks nothing about how far the files were read, so it also serves a walk that stopped midway.
void ExpectInputsAsRecordedNow(Comparison& run) {
  ExpectNowAsRecorded(run.files.Input(TextFiles::kFileA), run.state.FileASeen);
  ExpectNowAsRecorded(run.files.Input(TextFiles::kFileB), run.state.FileBSeen);
}

void ExpectInputsReadAsRecorded(Comparison& run) {
  ExpectReadAsRecorded(run.files.Input(TextFiles::kFileA), run.state.FileASeen);
  ExpectReadAsRecorded(run.files.Input(TextFiles::kFileB), run.state.FileBSeen);
}

}  // namespace verify
