// What a file is and was: its identity, to tell two names of one file
// apart, and a snapshot of it, to tell whether it changed.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

#include "core/io/io.h"

namespace verify {

// Which file a path names, to tell two names of one file apart.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(Io& io, const std::string& path);

// What a file was when it was looked at: any change of its content changes
// its size or its modification time, and its change time too, which unlike
// the modification time its owner cannot put back; a file put in its place
// changes its identity.
struct FileSnapshot {
  FileIdentity identity{};
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  mode_t mode = 0;  // permission bits, for the files derived from it

  static FileSnapshot Of(const struct stat& info);
  bool SameFileAndContent(const FileSnapshot& other) const;
};

}  // namespace verify
