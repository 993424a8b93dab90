#include "core/io/input_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace verify {

InputFile::InputFile(Io& io, std::string path, FileRole role)
    : InputWindow(std::move(path), role), io_(io) {
  // Non-blocking, so that a named pipe is refused instead of waiting for a writer.
  fd_ = io_.Open(this->path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd_ < 0) throw FileError(FileError::Kind::Open, this->role(), this->path(), errno);
  struct stat info {};
  if (io_.Fstat(fd_, &info) != 0) {
    int error_number = errno;
    io_.Close(fd_);
    throw FileError(FileError::Kind::Open, this->role(), this->path(), error_number);
  }
  if (!S_ISREG(info.st_mode)) {
    io_.Close(fd_);
    throw FileError(FileError::Kind::NotRegular, this->role(), this->path(),
                    S_ISDIR(info.st_mode) ? EISDIR : 0);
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
  reader_.reset();
  io_.Close(fd_);
  fd_ = -1;
}

void InputFile::ReadAhead() {
  if (reader_ || eof_) return;
  try {
    reader_ = std::make_unique<BlockReader>(io_, fd_, kReadAhead, kBlocksAhead);
  } catch (const std::system_error&) {
    // No thread to be had: read here, in turn, as before.
  }
}

void InputFile::MoveRestBeforePage() {
  // The unread rest goes just before a page boundary, so that every read
  // lands on whole pages.
  std::size_t available = end_ - begin_;
  std::size_t read_at = (available + kPageSize - 1) / kPageSize * kPageSize;
  if (begin_ != read_at - available) {
    std::memmove(buffer_.get() + read_at - available, data_ + begin_, available);
    begin_ = read_at - available;
    end_ = read_at;
  }
}

std::size_t InputFile::Refill(std::size_t wanted) {
  wanted = std::min(wanted, kBlockSize);
  if (reader_) return RefillFromReader(wanted);
  MoveRestBeforePage();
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
    if (end_ - begin_ >= wanted && end_ >= kCapacity / 2) break;
  }
  return end_ - begin_;
}

std::size_t InputFile::RefillFromReader(std::size_t wanted) {
  wanted = std::min(wanted, kReadAhead.size);
  while (end_ - begin_ < wanted && !eof_) {
    if (!next_.buffer) {
      TakeNextBlock();
    } else if (next_used_ == 0 && end_ - begin_ <= kReadAhead.room) {
      SwapInNextBlock();
    } else {
      CopyFromNextBlock();
    }
  }
  return end_ - begin_;
}

void InputFile::TakeNextBlock() {
  if (read_error_ == 0) {
    next_ = reader_->Next();
    next_used_ = 0;
    read_error_ = next_.error_number;
    if (read_error_ != 0 || next_.size == 0) next_ = {};  // the reader has stopped
  }
  if (read_error_ != 0) throw FileError(FileError::Kind::Read, role(), path(), read_error_);
  eof_ = !next_.buffer;
}

// The usual way: the rest is short, and the next block becomes the window
// with the rest moved in front of it.
void InputFile::SwapInNextBlock() {
  std::size_t rest = end_ - begin_;
  std::memcpy(next_.buffer.get() + kReadAhead.room - rest, data_ + begin_, rest);
  reader_->Return(std::exchange(buffer_, std::move(next_.buffer)));
  data_ = buffer_.get();
  begin_ = kReadAhead.room - rest;
  end_ = kReadAhead.room + next_.size;
  read_ += next_.size;
  next_ = {};
}

// Where the rest is longer, as much of the next block as the window has room for.
void InputFile::CopyFromNextBlock() {
  MoveRestBeforePage();
  std::size_t taken = std::min(kCapacity - end_, next_.size - next_used_);
  std::memcpy(buffer_.get() + end_, next_.buffer.get() + kReadAhead.room + next_used_, taken);
  end_ += taken;
  read_ += taken;
  next_used_ += taken;
  if (next_used_ == next_.size) {
    reader_->Return(std::move(next_.buffer));
    next_ = {};
  }
}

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

}  // namespace verify
