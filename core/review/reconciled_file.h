// File A with a review's decisions applied: each decided line replaced by
// the text chosen for it, every other line byte for byte as File A has it.
#pragma once

#include <stdexcept>
#include <string>

#include "core/io/file_error.h"
#include "core/io/io.h"
#include "core/review/decisions.h"
#include "core/text/positions.h"

namespace verify {

// A decided line that no longer reads in its file as it did when it was
// decided: the decisions were made for other files.
class ChangedLine : public FileError {
 public:
  ChangedLine(FileRole file, const std::string& path, LineNumber line)
      : FileError(Kind::Changed, file, path), line_(line) {}
  LineNumber line() const { return line_; }

 private:
  LineNumber line_;
};

// The reconciled file was to be written over File A, File B, the marked copy
// or the decisions kept beside File A.
class OutputIsRunFile : public std::runtime_error {
 public:
  explicit OutputIsRunFile(const std::string& path)
      : std::runtime_error("the reconciled file would replace a file of the run: " + path),
        path_(path) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Whether `out` names File A, File B, the marked copy or the decisions kept
// beside File A, which a reconciled file never replaces.
bool NamesFileOfTheRun(Io& io, const std::string& out, const std::string& file_a,
                       const std::string& file_b);

// Writes the reconciled file of `file_a` and `file_b` to `out`, made beside
// it and named only once complete, no more readable than File A; an earlier
// file at `out` stays whole on every failure. Every line end is File A's.
// Returns how many lines differ between File A and File B and have no
// decision: they are written as File A has them.
//
// Throws OutputIsRunFile before anything is read; FileError::Kind::Changed
// where either file is not of the size and modification time the decisions
// record, or changes while it is read, or File B has other lines than File
// A; ChangedLine where a decided line does not read as decided in either
// file; FileError for what cannot be read or written.
LineNumber WriteReconciledFile(Io& io, const std::string& file_a, const std::string& file_b,
                               const Decisions& decisions, const std::string& out);

}  // namespace verify
