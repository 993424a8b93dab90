// The one failure type of the files of a run: what happened, to which of
// them, on which path, with the system's reason in the text.
#pragma once

#include <stdexcept>
#include <string>

namespace verify {

// Which of the run's files it is, named where the file is opened, so that a
// failure says what it means for the run without comparing paths.
enum class FileRole {
  FileA,
  FileB,
  MarkedCopy,
  Log,         // the column-count log, the data log or the audit log of a review
  Decisions,   // the decisions of a review, beside File A
  Reconciled,  // File A with the decisions of a review applied
};

class FileError : public std::runtime_error {
 public:
  enum class Kind {
    NotRegular,  // a folder, a device, a pipe
    Open,
    Read,
    Changed,  // an input is not as the input check found it: other, shorter or longer
    Write,
    Close,
  };

  // `error_number` is the errno of the failing call, 0 for none; for
  // NotRegular, EISDIR where the file is a folder.
  FileError(Kind kind, FileRole file, const std::string& path, int error_number = 0);

  Kind kind() const { return kind_; }
  FileRole file() const { return file_; }
  const std::string& path() const { return path_; }
  int error_number() const { return error_number_; }
  bool about_input() const { return file_ == FileRole::FileA || file_ == FileRole::FileB; }

 private:
  Kind kind_;
  FileRole file_;
  std::string path_;
  int error_number_;
};

}  // namespace verify
