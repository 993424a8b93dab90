#include "core/io/replaced_pages.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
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
      now.st_nlink != 1) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  to_write_out_ = !NothingToWriteOut(fd_);
}

ReplacedPages::~ReplacedPages() {
  if (fd_ >= 0) ::close(fd_);
}

ReplacedPages::ReplacedPages(ReplacedPages&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      to_write_out_(other.to_write_out_),
      written_out_to_(other.written_out_to_) {}

ReplacedPages& ReplacedPages::operator=(ReplacedPages&& other) noexcept {
  std::swap(fd_, other.fd_);
  std::swap(to_write_out_, other.to_write_out_);
  std::swap(written_out_to_, other.written_out_to_);
  return *this;
}

void ReplacedPages::Drop(off_t offset, std::size_t size) {
  if (fd_ < 0) return;
  const off_t length = static_cast<off_t>(size);
  if (to_write_out_) {
    // A dirty page is not dropped, only written out: started ahead, so that
    // the disk writes while the comparison goes on, and waited for here.
    if (const off_t ahead = offset + length + kWrittenOutAhead; ahead > written_out_to_) {
      const off_t from = std::max(written_out_to_, offset);
      ::sync_file_range(fd_, from, ahead - from, SYNC_FILE_RANGE_WRITE);
      written_out_to_ = ahead;
    }
    ::sync_file_range(
        fd_, offset, length,
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  }
  ::posix_fadvise(fd_, offset, length, POSIX_FADV_DONTNEED);
}

}  // namespace verify
