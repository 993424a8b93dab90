#include "core/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace verify {

int FolderLock::Take(const std::string& folder) {
  Release();  // a lock of this process's own would refuse it too
  const int fd = io_.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    // A folder that may be entered but not read cannot be locked. Its
    // outputs are still only ever exchanged whole, there is nothing else to
    // do about it, and the check that follows says whether the marked copy
    // can be written.
    return errno == EACCES ? 0 : errno;
  }
  if (io_.Flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return 0;
  }
  const int error_number = errno;
  io_.Close(fd);
  // Another failure (a file system without locks) is no other run.
  return error_number == EWOULDBLOCK ? EWOULDBLOCK : 0;
}

void FolderLock::Release() noexcept {
  // Closing lets go of the lock; it has nothing else to report.
  if (fd_ >= 0) io_.Close(fd_);
  fd_ = -1;
}

}  // namespace verify
