// The one failure type of the text-file layer: what failed, on which path,
// and the system's reason.
#pragma once

#include <stdexcept>
#include <string>

namespace verify {

class FileError : public std::runtime_error {
 public:
  enum class Kind {
    NumberInUse,    // the file number is already open
    NumberNotOpen,  // no file is open under the number, or not for this use
    NotRegular,     // a folder, a device, a pipe
    Open,
    Read,
    PastEnd,  // ReadLine with no line left
    Changed,  // an input is not as the input check found it
    Write,
    Close,
  };

  FileError(Kind kind, std::string path, int error_number = 0);

  Kind kind() const { return kind_; }
  const std::string& path() const { return path_; }
  int error_number() const { return error_number_; }

 private:
  Kind kind_;
  std::string path_;
  int error_number_;
};

}  // namespace verify
