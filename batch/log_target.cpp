#include "batch/log_target.h"

#include "core/io/io.h"
#include "core/io/output_file.h"
#include "core/run/failure_cause.h"

namespace verify {

std::optional<std::string> WhyLogCannotBeWritten(const std::string& path) {
  // The same check as for cmp_out.txt: the name itself, never followed, in
  // its folder; the system's limits on names come back as ENAMETOOLONG.
  std::optional<FileError> obstacle = WhyCannotReplace(SystemIo(), path, FileRole::Log);
  if (!obstacle) return std::nullopt;
  return CauseOf(*obstacle);
}

}  // namespace verify
