#include "core/io/replaced_pages.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace verify {
namespace {

// Whether none of a file's cached pages waits to be written out. False
// where the kernel cannot tell (before Linux 6.5, which added cachestat).
bool NothingToWriteOut(int fd) {
#ifndef SYS_cachestat
  constexpr long SYS_cachestat = 451;  // the same on every architecture
#endif
  struct {
    std::uint64_t offset, length;  // a length of 0 reaches the end
  } whole{0, 0};
  struct {
    std::uint64_t cached, dirty, writeback, evicted, recently_evicted;
  } pages{};
  return ::syscall(SYS_cachestat, fd, &whole, &pages, 0) == 0 && pages.dirty == 0 &&
         pages.writeback == 0;
}

}  // namespace

ReplacedPages::ReplacedPages(int folder, const std::string& name, const struct stat& target)
    : fd_(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {
  if (fd_ < 0) return;
  struct stat now {};
  if (::fstat(fd_, &now) != 0 || now.st_dev != target.st_dev || now.st_ino != target.st_ino ||
      now.st_nlink != 1 || !NothingToWriteOut(fd_)) {
    ::close(fd_);
    fd_ = -1;
  }
}

ReplacedPages::~ReplacedPages() {
  if (fd_ >= 0) ::close(fd_);
}

ReplacedPages::ReplacedPages(ReplacedPages&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReplacedPages& ReplacedPages::operator=(ReplacedPages&& other) noexcept {
  std::swap(fd_, other.fd_);
  return *this;
}

void ReplacedPages::Drop(off_t offset, std::size_t size) const {
  if (fd_ >= 0) ::posix_fadvise(fd_, offset, static_cast<off_t>(size), POSIX_FADV_DONTNEED);
}

}  // namespace verify
