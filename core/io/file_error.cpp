/*
 * Builds the text of a file failure from its kind, its path and the system's reason, and keeps the
 * parts for callers that act on them.
 */
#include "core/io/file_error.h"

#include <cstring>

namespace verify {
namespace {

const char* Describe(FileError::Kind kind) {
  switch (kind) {
    case FileError::Kind::NotRegular:
      return "not a regular file";
    case FileError::Kind::Open:
      return "cannot open";
    case FileError::Kind::Read:
      return "cannot read";
    case FileError::Kind::Changed:
      return "changed since the input check";
    case FileError::Kind::Write:
      return "cannot write";
    case FileError::Kind::Close:
      return "cannot close";
  }
  return "file error";
}

// ENOENT on opening a.txt gives "cannot open: a.txt (No such file or directory)"; with error
// number 0 the brackets are left out.
std::string Compose(FileError::Kind kind, const std::string& path, int error_number) {
  std::string what = std::string(Describe(kind)) + ": " + path;
  if (error_number != 0) what += std::string(" (") + std::strerror(error_number) + ")";
  return what;
}

}  // namespace

FileError::FileError(Kind kind, FileRole file, const std::string& path, int error_number)
    : std::runtime_error(Compose(kind, path, error_number)),
      kind_(kind),
      file_(file),
      path_(path),
      error_number_(error_number) {}

}  // namespace verify
