// The system calls behind the text-file layer, behind one seam so that tests
// can make any single call fail.
#pragma once

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

namespace verify {

class Io {
 public:
  virtual ~Io() = default;
  // Each returns what its POSIX or Linux namesake returns and leaves errno set on failure.
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  virtual int OpenAt(int folder, const char* name, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
  virtual ssize_t Write(int fd, const void* buffer, size_t size) = 0;
  virtual ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) = 0;
  virtual int Close(int fd) = 0;
  virtual int Fstat(int fd, struct stat* info) = 0;
  virtual int Stat(const char* path, struct stat* info) = 0;
  // fstatat with AT_SYMLINK_NOFOLLOW: the name itself, never what a link names.
  virtual int StatAt(int folder, const char* name, struct stat* info) = 0;
  // faccessat with AT_EACCESS: the permissions of the effective ids.
  virtual int AccessAt(int folder, const char* name, int mode) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int Ftruncate(int fd, off_t length) = 0;
  virtual int Fallocate(int fd, int mode, off_t offset, off_t length) = 0;
  virtual int Fstatvfs(int fd, struct statvfs* info) = 0;
  virtual int Flock(int fd, int operation) = 0;
  virtual int Linkat(int from_folder, const char* from, int to_folder, const char* to,
                     int flags) = 0;
  virtual int Rename(int from_folder, const char* from, int to_folder, const char* to,
                     unsigned flags) = 0;
  virtual int UnlinkAt(int folder, const char* name) = 0;
};

// The real calls.
Io& SystemIo();

}  // namespace verify
