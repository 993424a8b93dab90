/*
 * Turns a failed file operation into the short reason a message shows. A FileError is judged by
 * its kind first, and only open, read, write and close failures go on to the errno table. There
 * the reading or writing side picks the wording.
 */
#include "core/run/failure_cause.h"

#include <cerrno>
#include <string_view>

#include "core/text/texts.h"

namespace verify {
namespace {

struct Cause {
  int error_number;
  std::string_view reading;
  std::string_view writing;
};

// For ENOENT a file to be read is itself missing, but one to be written may be new, so its folder
// is what is missing.
constexpr Cause kCauses[] = {
    {EACCES, texts::kCannotRead, texts::kCannotWrite},
    {EPERM, texts::kCannotRead, texts::kCannotWrite},
    {EISDIR, texts::kIsFolder, texts::kIsFolder},
    {EMFILE, texts::kTooManyOpenFiles, texts::kTooManyOpenFiles},
    {ENFILE, texts::kTooManyOpenFiles, texts::kTooManyOpenFiles},
    {ENOMEM, texts::kOutOfMemory, texts::kOutOfMemory},
    {ENOSPC, texts::kDiskFull, texts::kDiskFull},
    {EDQUOT, texts::kDiskFull, texts::kDiskFull},
    {ENOENT, texts::kNoSuchFile, texts::kNoSuchFolder},
    {ENOTDIR, texts::kNoSuchFolder, texts::kNoSuchFolder},
    {ENAMETOOLONG, texts::kNameTooLong, texts::kNameTooLong},
    {EROFS, texts::kReadOnlyFileSystem, texts::kReadOnlyFileSystem},
    {EIO, texts::kInputOutputError, texts::kInputOutputError},
};

}  // namespace

std::string CauseOf(int error_number, Access access) {
  for (const Cause& cause : kCauses) {
    if (cause.error_number == error_number) {
      return std::string(access == Access::Reading ? cause.reading : cause.writing);
    }
  }
  // An errno without a row is still told, by number: 27 gives the kErrorNumber text followed by
  // "27".
  return std::string(texts::kErrorNumber) + std::to_string(error_number);
}

std::string CauseOf(const FileError& failure) {
  switch (failure.kind()) {
    case FileError::Kind::Changed:
      return std::string(texts::kWasChanged);
    case FileError::Kind::NotRegular:
      return std::string(failure.error_number() == EISDIR ? texts::kIsFolder : texts::kNotRegular);
    case FileError::Kind::Open:
    case FileError::Kind::Read:
    case FileError::Kind::Write:
    case FileError::Kind::Close:
      break;
  }
  // Being an input, not the step that failed, picks the side: a failed Close of an input takes the
  // reading text.
  return CauseOf(failure.error_number(), failure.about_input() ? Access::Reading : Access::Writing);
}

}  // namespace verify
