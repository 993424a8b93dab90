#include "input_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "line_ends.h"

namespace verify {

std::optional<FileIdentity> IdentityOf(Io& io, const std::string& path) {
  struct stat info {};
  if (io.Stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

FileSnapshot FileSnapshot::Of(const struct stat& info) {
  return {{info.st_dev, info.st_ino},
          info.st_size,
          info.st_mtim,
          static_cast<mode_t>(info.st_mode & 07777)};
}

bool FileSnapshot::SameFileAndContent(const FileSnapshot& other) const {
  return identity == other.identity && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

InputFile::InputFile(Io& io, std::string path, FileRole role)
    : io_(io), path_(std::move(path)), role_(role) {
  // Non-blocking, so that a named pipe is refused instead of waiting for a writer.
  fd_ = io_.Open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd_ < 0) throw FileError(FileError::Kind::Open, role_, path_, errno);
  struct stat info {};
  if (io_.Fstat(fd_, &info) != 0) {
    int error_number = errno;
    io_.Close(fd_);
    throw FileError(FileError::Kind::Open, role_, path_, error_number);
  }
  if (!S_ISREG(info.st_mode)) {
    io_.Close(fd_);
    throw FileError(FileError::Kind::NotRegular, role_, path_);
  }
  opened_ = FileSnapshot::Of(info);
  buffer_ = MakeAlignedBuffer(kCapacity);
}

InputFile::~InputFile() {
  if (fd_ >= 0) Close();
}

FileSnapshot InputFile::Now() {
  struct stat info {};
  if (io_.Fstat(fd_, &info) != 0) throw FileError(FileError::Kind::Read, role_, path_, errno);
  return FileSnapshot::Of(info);
}

void InputFile::Close() noexcept {
  // Nothing read can be lost when closing fails, and every byte has been
  // read by then: reporting it would only turn a finished check into a failure.
  io_.Close(fd_);
  fd_ = -1;
}

std::size_t InputFile::Refill(std::size_t wanted) {
  // The unread rest goes just before a page boundary, so that every read
  // lands on whole pages.
  std::size_t available = end_ - begin_;
  std::size_t read_at = (available + kPageSize - 1) / kPageSize * kPageSize;
  if (begin_ != read_at - available) {
    std::memmove(buffer_.get() + read_at - available, buffer_.get() + begin_, available);
    begin_ = read_at - available;
    end_ = read_at;
  }
  wanted = std::min(wanted, kBlockSize);
  // Fill the whole block, not just what was asked for, so that reads stay large.
  while (end_ < kCapacity && !eof_) {
    ssize_t got = io_.Read(fd_, buffer_.get() + end_, kCapacity - end_);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileError::Kind::Read, role_, path_, errno);
    }
    if (got == 0) eof_ = true;
    end_ += static_cast<std::size_t>(got);
    read_ += static_cast<std::uint64_t>(got);
    if (end_ - begin_ >= wanted && end_ >= kCapacity / 2) break;
  }
  return end_ - begin_;
}

bool InputFile::ConsumeLineEnd() {
  if (Fill(1) == 0) return false;
  unsigned char b = buffer_[begin_];
  if (b == '\n') {
    Consume(1);
    return true;
  }
  if (b != '\r') return false;
  Consume(1);
  if (Fill(1) > 0 && buffer_[begin_] == '\n') Consume(1);
  return true;
}

void InputFile::ReadLine(std::string& line) {
  if (AtEnd()) throw FileError(FileError::Kind::Changed, role_, path_);
  line.clear();
  for (;;) {
    std::string_view window = Window();
    std::size_t stop = FindLineEnd(buffer_.get() + begin_, window.size());
    line.append(window.substr(0, stop));
    if (stop < window.size()) {
      Consume(stop);
      ConsumeLineEnd();
      return;
    }
    Consume(window.size());
    if (Fill(InputFile::kBlockSize) == 0) return;  // a last line without a line end
  }
}

InputFile::Next InputFile::Peek(cp932::Char& c) {
  std::size_t available = Fill(2);
  if (available == 0) return Next::End;
  const unsigned char* data = buffer_.get() + begin_;
  if (data[0] == '\r' || data[0] == '\n') return Next::LineEnd;
  c.size = static_cast<std::uint8_t>(cp932::CharSize(data, available));
  c.bytes[0] = data[0];
  c.bytes[1] = c.size == 2 ? data[1] : 0;
  return Next::Char;
}

void InputFile::SkipToLineEnd() {
  while (Fill(kBlockSize) > 0) {
    std::size_t size = end_ - begin_;
    std::size_t stop = FindLineEnd(buffer_.get() + begin_, size);
    Consume(stop);
    if (stop < size) return;
  }
}

LineNumber InputFile::CountRemainingLines() {
  LineCounter counter(false);
  while (counter.CountBlock(*this)) continue;
  return counter.lines();
}

bool LineCounter::CountBlock(InputFile& file) {
  std::size_t size = file.Fill(InputFile::kBlockSize);
  if (size == 0) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(file.Window().data());
  line_ends_ += CountLineEnds(data, size, after_cr_).line_ends;
  after_cr_ = data[size - 1] == '\r';
  line_open_ = data[size - 1] != '\n' && !after_cr_;
  file.Consume(size);
  return true;
}

}  // namespace verify
