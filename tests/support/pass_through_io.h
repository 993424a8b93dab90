// An Io that hands every call to the system: the base of the test doubles,
// which override only the calls they change.
#pragma once

#include "core/io/io.h"

namespace verify::testing {

// The methods go straight to SystemIo() and not through each other, so overriding Open leaves
// OpenAt as it was: a double that has to see every open overrides both. Nothing runs after the
// system's call, so its result and errno reach the caller untouched; an override that does more
// work afterwards has to keep errno itself.
class PassThroughIo : public Io {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    return SystemIo().Open(path, flags, mode);
  }
  int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
    return SystemIo().OpenAt(folder, name, flags, mode);
  }
  // A count smaller than `size` is passed on as it is, so reading on is left to the caller.
  ssize_t Read(int fd, void* buffer, size_t size) override {
    return SystemIo().Read(fd, buffer, size);
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return SystemIo().Write(fd, buffer, size);
  }
  // Reads at `offset` without moving the descriptor's position. A double that changes Read does
  // not affect these reads.
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    return SystemIo().Pread(fd, buffer, size, offset);
  }
  int Close(int fd) override { return SystemIo().Close(fd); }
  int Fstat(int fd, struct stat* info) override { return SystemIo().Fstat(fd, info); }
  int Stat(const char* path, struct stat* info) override { return SystemIo().Stat(path, info); }
  int StatAt(int folder, const char* name, struct stat* info) override {
    return SystemIo().StatAt(folder, name, info);
  }
  int AccessAt(int folder, const char* name, int mode) override {
    return SystemIo().AccessAt(folder, name, mode);
  }
  int Fchmod(int fd, mode_t mode) override { return SystemIo().Fchmod(fd, mode); }
  int Fchown(int fd, uid_t owner, gid_t group) override {
    return SystemIo().Fchown(fd, owner, group);
  }
  int Ftruncate(int fd, off_t length) override { return SystemIo().Ftruncate(fd, length); }
  int Fallocate(int fd, int mode, off_t offset, off_t length) override {
    return SystemIo().Fallocate(fd, mode, offset, length);
  }
  int Fstatvfs(int fd, struct statvfs* info) override { return SystemIo().Fstatvfs(fd, info); }
  int Flock(int fd, int operation) override { return SystemIo().Flock(fd, operation); }
  // A file can get its name through Linkat as well as through Rename, so a double that makes this
  // step fail may need both.
  int Linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) override {
    return SystemIo().Linkat(from_folder, from, to_folder, to, flags);
  }
  int Rename(int from_folder, const char* from, int to_folder, const char* to,
             unsigned flags) override {
    return SystemIo().Rename(from_folder, from, to_folder, to, flags);
  }
  int UnlinkAt(int folder, const char* name) override { return SystemIo().UnlinkAt(folder, name); }
};

}  // namespace verify::testing
