#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace verify {

bool FolderLock::Take(const std::string& folder) {
  Release();  // a lock of this process's own would refuse it too
  const int fd = io_.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  // A folder that may be entered but not read cannot be locked. Its outputs
  // are still only ever exchanged whole, there is nothing else to do about
  // it, and the check that follows says whether the marked copy can be written.
  if (fd < 0) return true;
  if (io_.Flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return true;
  }
  const int error_number = errno;
  io_.Close(fd);
  // Another failure (a file system without locks) is no other run.
  return error_number != EWOULDBLOCK;
}

void FolderLock::Release() noexcept {
  // Closing lets go of the lock; it has nothing else to report.
  if (fd_ >= 0) io_.Close(fd_);
  fd_ = -1;
}

}  // namespace verify
