/*
 * Reads an input file through a page-aligned buffer and walks its bytes by lines, characters or
 * whole blocks. The unread bytes lie between begin_ and end_: the window methods get them with
 * Fill and give them up with Consume, while Refill moves the unread rest and reads more behind it.
 * The constructor keeps a snapshot of the opened file, and Now takes a fresh one from the same
 * descriptor.
 */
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

// The permission bits are left out, so a change of mode alone does not count as a change of the
// file.
bool FileSnapshot::SameFileAndContent(const FileSnapshot& other) const {
  return identity == other.identity && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

InputFile::InputFile(Io& io, std::string path, FileRole role)
    : InputWindow(std::move(path), role), io_(io) {
  // Non-blocking, so that a named pipe is refused instead of waiting for a writer.
  fd_ = io_.Open(this->path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd_ < 0) throw FileError(FileError::Kind::Open, this->role(), this->path(), errno);
  struct stat info {};
  if (io_.Fstat(fd_, &info) != 0) {
    // Saved first, since Close may overwrite errno. The descriptor is closed by hand because the
    // destructor does not run when the constructor throws.
    int error_number = errno;
    io_.Close(fd_);
    throw FileError(FileError::Kind::Open, this->role(), this->path(), error_number);
  }
  if (!S_ISREG(info.st_mode)) {
    io_.Close(fd_);
    throw FileError(FileError::Kind::NotRegular, this->role(), this->path());
  }
  opened_ = FileSnapshot::Of(info);
  buffer_ = MakeAlignedBuffer(kCapacity);
  data_ = buffer_.get();
}

InputFile::~InputFile() {
  if (fd_ >= 0) Close();
}

FileSnapshot InputFile::Now() {
  struct stat info {};
  if (io_.Fstat(fd_, &info) != 0) throw FileError(FileError::Kind::Read, role(), path(), errno);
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
  // Rounded up to whole pages: with 4096-byte pages, a rest of 5000 bytes gives read_at 8192 and
  // lies from 3192 to 8192. An empty rest gives 0, the start of the buffer.
  std::size_t read_at = (available + kPageSize - 1) / kPageSize * kPageSize;
  if (begin_ != read_at - available) {
    std::memmove(buffer_.get() + read_at - available, data_ + begin_, available);
    begin_ = read_at - available;
    end_ = read_at;
  }
  wanted = std::min(wanted, kBlockSize);
  // Fill the whole block, not just what was asked for, so that reads stay large.
  while (end_ < kCapacity && !eof_) {
    ssize_t got = io_.Read(fd_, buffer_.get() + end_, kCapacity - end_);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileError::Kind::Read, role(), path(), errno);
    }
    if (got == 0) eof_ = true;
    end_ += static_cast<std::size_t>(got);
    read_ += static_cast<std::uint64_t>(got);
    // A short read does not end the loop: it goes on until the request is met and the buffer is
    // filled at least to its middle. At the end of the file the result may be less than wanted.
    if (end_ - begin_ >= wanted && end_ >= kCapacity / 2) break;
  }
  return end_ - begin_;
}

// Hands over the next `count` bytes in `into` and returns the offset at which they start there.
// Only the shorter part is copied: of 100 unread bytes with a count of 80, the 20 left over are
// copied to 4076 in `into`, and the two buffers change places. `count` must not exceed the unread
// bytes, or the subtraction wraps, and `into` must be able to serve as the file's buffer
// afterwards.
std::size_t InputFile::Give(std::size_t count, AlignedBuffer& into) {
  std::size_t rest = end_ - begin_ - count;
  if (count <= rest) {
    std::memcpy(into.get(), data_ + begin_, count);
    Consume(count);
    return 0;
  }
  // Where Refill would move it.
  std::size_t rest_at = (rest + kPageSize - 1) / kPageSize * kPageSize - rest;
  std::memcpy(into.get() + rest_at, data_ + begin_ + count, rest);
  std::size_t given_at = begin_;
  std::swap(into, buffer_);
  data_ = buffer_.get();
  begin_ = rest_at;
  end_ = rest_at + rest;
  return given_at;
}

// Takes CR LF, a lone CR or a lone LF as one line end, and leaves the window alone when something
// else or nothing follows.
bool InputWindow::ConsumeLineEnd() {
  if (Fill(1) == 0) return false;
  unsigned char b = data_[begin_];
  if (b == '\n') {
    Consume(1);
    return true;
  }
  if (b != '\r') return false;
  Consume(1);
  // Filled again because the LF of a CR LF may not have been read yet when the CR is the last byte
  // in the window.
  if (Fill(1) > 0 && data_[begin_] == '\n') Consume(1);
  return true;
}

void InputWindow::ReadLine(std::string& line) {
  // The caller counts on another line, so finding none means that the file no longer is what it
  // was.
  if (AtEnd()) throw FileError(FileError::Kind::Changed, role(), path());
  line.clear();
  for (;;) {
    std::string_view window = Window();
    std::size_t stop = FindLineEnd(data_ + begin_, window.size());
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

// Leaves the character unread. Two bytes are asked for so that a double-byte character is not cut
// at the window's edge; only the last byte of the file comes alone.
InputWindow::Next InputWindow::Peek(cp932::Char& c) {
  std::size_t available = Fill(2);
  if (available == 0) return Next::End;
  const unsigned char* data = data_ + begin_;
  if (data[0] == '\r' || data[0] == '\n') return Next::LineEnd;
  c.size = static_cast<std::uint8_t>(cp932::CharSize(data, available));
  c.bytes[0] = data[0];
  c.bytes[1] = c.size == 2 ? data[1] : 0;
  return Next::Char;
}

void InputWindow::SkipToLineEnd() {
  while (Fill(InputFile::kBlockSize) > 0) {
    std::size_t size = end_ - begin_;
    std::size_t stop = FindLineEnd(data_ + begin_, size);
    Consume(stop);
    if (stop < size) return;
  }
}

LineNumber InputWindow::CountRemainingLines() {
  LineCounter counter(false);
  while (counter.CountBlock(*this)) continue;
  return counter.lines();
}

bool LineCounter::CountBlock(InputWindow& file) {
  std::size_t size = file.Fill(InputFile::kBlockSize);
  if (size == 0) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(file.Window().data());
  line_ends_ += CountLineEnds(data, size, after_cr_).line_ends;
  after_cr_ = data[size - 1] == '\r';
  // Tells whether the file so far ends in a line without a line end.
  line_open_ = data[size - 1] != '\n' && !after_cr_;
  file.Consume(size);
  return true;
}

}  // namespace verify
