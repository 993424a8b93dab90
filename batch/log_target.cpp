#include "batch/log_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/io/io.h"
#include "core/io/output_file.h"
#include "core/io/paths.h"
#include "core/run/failure_cause.h"
#include "core/text/texts.h"

namespace verify {

std::optional<std::string> WhyLogCannotBeWritten(const std::string& path) {
  // The system's own limits, NAME_MAX for each part and PATH_MAX for the
  // whole, come back as ENAMETOOLONG here.
  struct stat target {};
  if (lstat(path.c_str(), &target) == 0) {
    if (S_ISDIR(target.st_mode)) return std::string(texts::kIsFolder);
    if (!S_ISREG(target.st_mode) && !S_ISLNK(target.st_mode)) {
      return std::string(texts::kNotRegular);
    }
  } else if (errno != ENOENT) {
    return CauseOf(errno, Access::Writing);
  }
  const std::string folder = OpenableFolderOf(path);
  struct stat place {};
  if (stat(folder.c_str(), &place) != 0) return CauseOf(errno, Access::Writing);
  if (!S_ISDIR(place.st_mode)) return CauseOf(ENOTDIR, Access::Writing);
  std::optional<FileError> obstacle = WhyCannotReplace(SystemIo(), path, FileRole::Log);
  if (!obstacle) return std::nullopt;
  return CauseOf(*obstacle);
}

}  // namespace verify
