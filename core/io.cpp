/*
 * Passes each file operation straight to the system call behind it. Results and errno reach the
 * caller untouched, so a short read or write, or a call interrupted by a signal, is the caller's
 * to handle.
 */
#include "io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace verify {
namespace {

class PosixIo final : public Io {
 public:
  int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t Read(int fd, void* buffer, size_t size) override { return ::read(fd, buffer, size); }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return ::write(fd, buffer, size);
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    return ::pread(fd, buffer, size, offset);
  }
  int Close(int fd) override { return ::close(fd); }
  int Fstat(int fd, struct stat* info) override { return ::fstat(fd, info); }
  int Stat(const char* path, struct stat* info) override { return ::stat(path, info); }
  int Rename(const char* from, const char* to) override { return std::rename(from, to); }
  int Unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

// One object without state serves all callers; it is made on the first call, which C++ keeps safe
// between threads.
Io& SystemIo() {
  static PosixIo io;
  return io;
}

}  // namespace verify
