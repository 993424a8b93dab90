/*
 * Turns the result of a stat call into a file's identity or snapshot, and compares two snapshots
 * to the nanosecond.
 */
#include "core/io/file_snapshot.h"

namespace verify {

std::optional<FileIdentity> IdentityOf(Io& io, const std::string& path) {
  struct stat info {};
  if (io.Stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

FileSnapshot FileSnapshot::Of(const struct stat& info) {
  return {{info.st_dev, info.st_ino},
          info.st_size,
          info.st_mtim,
          info.st_ctim,
          static_cast<mode_t>(info.st_mode & 07777)};
}

namespace {

bool SameTime(const timespec& one, const timespec& other) {
  return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

}  // namespace

// The mode is not compared, yet a chmod still shows, because it moves the change time.
bool FileSnapshot::SameFileAndContent(const FileSnapshot& other) const {
  return identity == other.identity && size == other.size && SameTime(modified, other.modified) &&
         SameTime(changed, other.changed);
}

}  // namespace verify
