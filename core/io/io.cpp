/*
 * Passes file operations straight to the kernel through one stateless object shared by the whole
 * process; results and errno come back untouched, so retrying after EINTR and finishing a short
 * write are left to callers, as in OutputFile::WriteAll.
 */
#include "core/io/io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace verify {
namespace {

class PosixIo final : public Io {
 public:
  // The mode counts only where the flags create a file (O_CREAT, O_TMPFILE), and the umask narrows
  // it.
  int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
    return ::openat(folder, name, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, size_t size) override { return ::read(fd, buffer, size); }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return ::write(fd, buffer, size);
  }
  // Leaves the descriptor's own offset where it was, unlike Read.
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    return ::pread(fd, buffer, size, offset);
  }
  int Close(int fd) override { return ::close(fd); }
  int Fstat(int fd, struct stat* info) override { return ::fstat(fd, info); }
  int Stat(const char* path, struct stat* info) override { return ::stat(path, info); }
  int StatAt(int folder, const char* name, struct stat* info) override {
    return ::fstatat(folder, name, info, AT_SYMLINK_NOFOLLOW);
  }
  // Without the flag the real ids would be checked, while opening a file goes by the effective
  // ones.
  int AccessAt(int folder, const char* name, int mode) override {
    return ::faccessat(folder, name, mode, AT_EACCESS);
  }
  int Fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int Fchown(int fd, uid_t owner, gid_t group) override { return ::fchown(fd, owner, group); }
  int Ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int Fallocate(int fd, int mode, off_t offset, off_t length) override {
    return ::fallocate(fd, mode, offset, length);
  }
  int Fstatvfs(int fd, struct statvfs* info) override { return ::fstatvfs(fd, info); }
  int Flock(int fd, int operation) override { return ::flock(fd, operation); }
  int Linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) override {
    return ::linkat(from_folder, from, to_folder, to, flags);
  }
  // Plain renameat takes no flags; renameat2 does, such as RENAME_NOREPLACE, which fails with
  // EEXIST instead of replacing.
  int Rename(int from_folder, const char* from, int to_folder, const char* to,
             unsigned flags) override {
    return ::renameat2(from_folder, from, to_folder, to, flags);
  }
  // With flags of 0 a folder is refused, and a link is removed itself.
  int UnlinkAt(int folder, const char* name) override { return ::unlinkat(folder, name, 0); }
};

}  // namespace

// The first call makes the object, once even when several threads arrive together.
Io& SystemIo() {
  // Never destroyed: a thread writing out an output may still call it while
  // the process exits.
  static PosixIo& io = *new PosixIo;
  return io;
}

}  // namespace verify
