/*
 * Each override first counts itself through Hit, then either returns -1 with an errno set here or
 * forwards to the real call in SystemIo. One counter runs across all kinds of call, so an index
 * taken from a clean run means the same call later only as far as the order repeats. Descriptors
 * enter open_ when an open succeeds and leave it in Close. fault_ is read outside the mutex, so
 * Arm has to come before the calls start.
 */
#include "tests/robustness/faulty_io.h"

#include <fcntl.h>

#include <cerrno>

namespace verify::testing {
namespace {

template <typename T>
T FailWith(int error_number) {
  errno = error_number;
  return static_cast<T>(-1);
}

}  // namespace

// Compares the count before raising it: armed at 2, the first two calls give false, the third
// gives true and leaves calls_ at 3, so later calls pass. The initial -1 matches no call.
bool FaultyIo::Hit(const char* name) {
  std::lock_guard lock(mutex_);
  if (calls_++ != armed_) return false;
  hit_ = name;
  return true;
}

int FaultyIo::Open(const char* path, int flags, mode_t mode) {
  // Hit stands before the test of the fault so that the call is counted under every fault;
  // swapped, && would skip it and shift later indexes.
  if (Hit("open") && fault_ == Fault::Fail) return FailWith<int>(EACCES);
  // O_TMPFILE shares a bit with O_DIRECTORY on Linux, so the whole mask is compared; a mere
  // nonzero test would refuse plain directory opens too.
  if (refuse_unnamed && (flags & O_TMPFILE) == O_TMPFILE) return FailWith<int>(EOPNOTSUPP);
  return Opened(SystemIo().Open(path, flags, mode));
}

int FaultyIo::OpenAt(int folder, const char* name, int flags, mode_t mode) {
  if (Hit("openat") && fault_ == Fault::Fail) return FailWith<int>(EACCES);
  if (refuse_unnamed && (flags & O_TMPFILE) == O_TMPFILE) return FailWith<int>(EOPNOTSUPP);
  return Opened(SystemIo().OpenAt(folder, name, flags, mode));
}

int FaultyIo::Opened(int fd) {
  if (fd < 0) return fd;
  std::lock_guard lock(mutex_);
  open_.insert(fd);
  return fd;
}

void FaultyIo::Closed(int fd) {
  std::lock_guard lock(mutex_);
  open_.erase(fd);
}

ssize_t FaultyIo::Read(int fd, void* buffer, size_t size) {
  if (Hit("read")) {
    if (fault_ == Fault::Fail) return FailWith<ssize_t>(EIO);
    if (fault_ == Fault::Interrupt) return FailWith<ssize_t>(EINTR);
    // Kept at one byte or more, since a read of zero bytes looks like the end of the file: 4096
    // becomes 2048, 3 becomes 1, 1 stays 1.
    size = size > 1 ? size / 2 : size;
  }
  return SystemIo().Read(fd, buffer, size);
}

ssize_t FaultyIo::Write(int fd, const void* buffer, size_t size) {
  if (Hit("write")) {
    if (fault_ == Fault::Fail) return FailWith<ssize_t>(ENOSPC);
    if (fault_ == Fault::Interrupt) return FailWith<ssize_t>(EINTR);
    size = size > 1 ? size / 2 : size;
  }
  return SystemIo().Write(fd, buffer, size);
}

ssize_t FaultyIo::Pread(int fd, void* buffer, size_t size, off_t offset) {
  if (Hit("pread")) {
    if (fault_ == Fault::Fail) return FailWith<ssize_t>(EIO);
    if (fault_ == Fault::Interrupt) return FailWith<ssize_t>(EINTR);
    size = size > 1 ? size / 2 : size;
  }
  return SystemIo().Pread(fd, buffer, size, offset);
}

int FaultyIo::Close(int fd) {
  bool hit = Hit("close");
  // Linux releases the descriptor even when close reports an error.
  Closed(fd);
  // The number has left open_ by now: once released, another thread's open may get it again, and
  // erasing afterwards would drop that new entry. The real close runs even when a failure is to be
  // reported.
  int result = SystemIo().Close(fd);
  if (hit && fault_ == Fault::Fail) return FailWith<int>(EIO);
  return result;
}

int FaultyIo::Fstat(int fd, struct stat* info) {
  if (Hit("fstat") && fault_ == Fault::Fail) return FailWith<int>(EIO);
  return SystemIo().Fstat(fd, info);
}

int FaultyIo::Stat(const char* path, struct stat* info) {
  if (Hit("stat") && fault_ == Fault::Fail) return FailWith<int>(EIO);
  return SystemIo().Stat(path, info);
}

int FaultyIo::StatAt(int folder, const char* name, struct stat* info) {
  if (Hit("statat") && fault_ == Fault::Fail) return FailWith<int>(EIO);
  return SystemIo().StatAt(folder, name, info);
}

int FaultyIo::AccessAt(int folder, const char* name, int mode) {
  if (Hit("accessat") && fault_ == Fault::Fail) return FailWith<int>(EACCES);
  return SystemIo().AccessAt(folder, name, mode);
}

int FaultyIo::Fchmod(int fd, mode_t mode) {
  if (Hit("fchmod") && fault_ == Fault::Fail) return FailWith<int>(EIO);
  return SystemIo().Fchmod(fd, mode);
}

int FaultyIo::Fchown(int fd, uid_t owner, gid_t group) {
  if (Hit("fchown") && fault_ == Fault::Fail) return FailWith<int>(EIO);
  return SystemIo().Fchown(fd, owner, group);
}

int FaultyIo::Ftruncate(int fd, off_t length) {
  if (Hit("ftruncate") && fault_ == Fault::Fail) return FailWith<int>(EIO);
  return SystemIo().Ftruncate(fd, length);
}

int FaultyIo::Fallocate(int fd, int mode, off_t offset, off_t length) {
  if (Hit("fallocate") && fault_ == Fault::Fail) return FailWith<int>(ENOSPC);
  return SystemIo().Fallocate(fd, mode, offset, length);
}

int FaultyIo::Fstatvfs(int fd, struct statvfs* info) {
  if (Hit("fstatvfs") && fault_ == Fault::Fail) return FailWith<int>(EIO);
  return SystemIo().Fstatvfs(fd, info);
}

int FaultyIo::Flock(int fd, int operation) {
  // As another run holding the lock would make it.
  if (Hit("flock") && fault_ == Fault::Fail) return FailWith<int>(EWOULDBLOCK);
  return SystemIo().Flock(fd, operation);
}

int FaultyIo::Linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
  if (Hit("linkat") && fault_ == Fault::Fail) return FailWith<int>(EACCES);
  return SystemIo().Linkat(from_folder, from, to_folder, to, flags);
}

int FaultyIo::Rename(int from_folder, const char* from, int to_folder, const char* to,
                     unsigned flags) {
  // The real rename is not made, so both names stay as they were.
  if (Hit("rename") && fault_ == Fault::Fail) return FailWith<int>(EXDEV);
  return SystemIo().Rename(from_folder, from, to_folder, to, flags);
}

}  // namespace verify::testing
