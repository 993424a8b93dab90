// An Io that hands every call to the system: the base of the test doubles,
// which override only the calls they change.
#pragma once

#include "io.h"

namespace verify::testing {

class PassThroughIo : public Io {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    return SystemIo().Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    return SystemIo().Read(fd, buffer, size);
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return SystemIo().Write(fd, buffer, size);
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    return SystemIo().Pread(fd, buffer, size, offset);
  }
  int Close(int fd) override { return SystemIo().Close(fd); }
  int Fstat(int fd, struct stat* info) override { return SystemIo().Fstat(fd, info); }
  int Stat(const char* path, struct stat* info) override { return SystemIo().Stat(path, info); }
  int Access(const char* path, int mode) override { return SystemIo().Access(path, mode); }
  int Fchmod(int fd, mode_t mode) override { return SystemIo().Fchmod(fd, mode); }
  int Fchown(int fd, uid_t owner, gid_t group) override {
    return SystemIo().Fchown(fd, owner, group);
  }
  int Ftruncate(int fd, off_t length) override { return SystemIo().Ftruncate(fd, length); }
  int Linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) override {
    return SystemIo().Linkat(from_folder, from, to_folder, to, flags);
  }
  int Rename(const char* from, const char* to, unsigned flags) override {
    return SystemIo().Rename(from, to, flags);
  }
  int Unlink(const char* path) override { return SystemIo().Unlink(path); }
};

}  // namespace verify::testing
