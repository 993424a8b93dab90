// The system calls behind the text-file layer, behind one seam so that tests
// can make any single call fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace verify {

class Io {
 public:
  virtual ~Io() = default;
  // Each returns what its POSIX namesake returns and leaves errno set on failure.
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
  virtual ssize_t Write(int fd, const void* buffer, size_t size) = 0;
  virtual ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) = 0;
  virtual int Close(int fd) = 0;
  virtual int Fstat(int fd, struct stat* info) = 0;
  virtual int Stat(const char* path, struct stat* info) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;
};

// The real calls.
Io& SystemIo();

}  // namespace verify
