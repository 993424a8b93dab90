#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "paths.h"
#include "text_files.h"

namespace verify {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask

// A name beside `target` that no file has yet; the caller creates it with O_EXCL.
std::string TemporaryNameBeside(const std::string& target) {
  return RandomNameIn(FolderOf(target), ".tmp-");
}

}  // namespace

OutputFile::OutputFile(Io& io, std::string path, Mode mode) : io_(io), path_(std::move(path)) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  if (mode == Mode::Replace) {
    // A device or a pipe is never replaced by a file of ours.
    struct stat target {};
    if (io_.Stat(path_.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
      throw FileError(FileError::Kind::NotRegular, path_);
    }
    // The target must be one we could have written in place.
    int probe = io_.Open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (probe >= 0) {
      io_.Close(probe);
    } else if (errno != ENOENT) {
      throw FileError(FileError::Kind::Open, path_, errno);
    }
    for (int attempt = 0; fd_ < 0; ++attempt) {
      temporary_path_ = TemporaryNameBeside(path_);
      fd_ = io_.Open(temporary_path_.c_str(), flags | O_EXCL, kNewFileMode);
      if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
        throw FileError(FileError::Kind::Open, path_, errno);
      }
    }
  } else {
    fd_ =
        io_.Open(path_.c_str(), flags | (mode == Mode::Append ? O_APPEND : O_TRUNC), kNewFileMode);
    if (fd_ < 0) throw FileError(FileError::Kind::Open, path_, errno);
  }
  buffer_ = MakeAlignedBuffer(kBufferSize);
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::WriteAll(const unsigned char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = io_.Write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileError::Kind::Write, path_, errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void OutputFile::Flush() {
  std::size_t used = used_;
  used_ = 0;
  WriteAll(buffer_.get(), used);
}

void OutputFile::WriteLarge(std::string_view bytes) {
  // Through the aligned buffer, even when large: copying here costs less than
  // handing the kernel bytes that lie off a page boundary.
  while (!bytes.empty()) {
    std::size_t part = std::min(bytes.size(), kBufferSize - used_);
    bytes.copy(reinterpret_cast<char*>(buffer_.get()) + used_, part);
    used_ += part;
    bytes.remove_prefix(part);
    if (used_ == kBufferSize) Flush();
  }
}

void OutputFile::Close() {
  Flush();
  int fd = fd_;
  fd_ = -1;
  if (io_.Close(fd) != 0) {
    int error_number = errno;
    if (!temporary_path_.empty()) io_.Unlink(temporary_path_.c_str());
    temporary_path_.clear();
    throw FileError(FileError::Kind::Close, path_, error_number);
  }
  if (!temporary_path_.empty()) {
    std::string temporary = std::move(temporary_path_);
    temporary_path_.clear();
    PutInPlace(temporary);
  }
}

void OutputFile::PutInPlace(const std::string& temporary) {
  // Renaming over an existing file makes ext4 write the new one out at once,
  // which stalls the program for as long as that takes on a large file; so the
  // old one is moved aside first and removed once the new one is in place.
  // Until then one of the two is always on disk.
  std::string aside = TemporaryNameBeside(path_);
  bool moved_aside = io_.Rename(path_.c_str(), aside.c_str()) == 0;
  if (io_.Rename(temporary.c_str(), path_.c_str()) != 0) {
    int error_number = errno;
    // Should the old one not go back, it stays whole under its aside name.
    if (moved_aside) io_.Rename(aside.c_str(), path_.c_str());
    io_.Unlink(temporary.c_str());
    throw FileError(FileError::Kind::Write, path_, error_number);
  }
  // The new file is in place; an old one that cannot be removed costs only room.
  if (moved_aside) io_.Unlink(aside.c_str());
}

void OutputFile::Discard() noexcept {
  // Nothing of a discarded file is kept, so a failing close has nothing to report.
  if (fd_ >= 0) io_.Close(fd_);
  fd_ = -1;
  used_ = 0;
  if (!temporary_path_.empty()) io_.Unlink(temporary_path_.c_str());
  temporary_path_.clear();
}

}  // namespace verify
