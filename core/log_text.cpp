/*
 * Gathers a log in a buffer and, once that reaches the threshold, moves it to a temporary file
 * that is opened once and then appended to. Append raises the total size and flushes the buffer
 * each time it fills; ForEachPiece reads back the file part first and the buffer after it, which
 * keeps the order of writing. The total less the buffer's length is therefore the length of the
 * file part.
 */
#include "log_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "file_error.h"
#include "paths.h"

namespace verify {
namespace {

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// A file without a name, gone with its descriptor on every way out.
int OpenUnnamedFile(Io& io, const std::string& folder) {
  int fd = io.Open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // EISDIR is what a kernel without O_TMPFILE answers for a folder; other errors, such as a
  // missing folder, would meet the second way too.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  // Where the file system has no unnamed files, unlink one right after creating it.
  std::string path = RandomNameIn(folder + "/", ".log-spill-");
  fd = io.Open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) io.Unlink(path.c_str());
  return fd;
}

}  // namespace

LogText::LogText(Io& io, std::size_t spill_threshold)
    : io_(io), spill_threshold_(spill_threshold) {}

LogText::~LogText() { Clear(); }

void LogText::Clear() {
  // The spill file holds nothing that is still wanted.
  if (spill_fd_ >= 0) io_.Close(spill_fd_);
  spill_fd_ = -1;
  memory_.clear();
  memory_.shrink_to_fit();
  size_ = 0;
}

void LogText::Assign(std::string_view bytes) {
  Clear();
  Append(bytes);
}

void LogText::Append(std::string_view bytes) {
  memory_.append(bytes);
  size_ += bytes.size();
  // With a threshold of 100, appends of 60 and 50 bytes flush 110 at once; the next 60 stay in
  // memory.
  if (memory_.size() >= spill_threshold_) {
    if (spill_fd_ < 0) Spill();
    FlushPending();
  }
}

void LogText::AppendNumber(long long number) {
  // A long long takes at most 20 characters with its sign, so the conversion cannot run out of
  // room.
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  Append(std::string_view(digits, end - digits));
}

void LogText::Spill() {
  std::string folder = TemporaryFolder();
  spill_fd_ = OpenUnnamedFile(io_, folder);
  if (spill_fd_ < 0) throw FileError(FileError::Kind::Open, folder, errno);
}

void LogText::FlushPending() {
  const char* data = memory_.data();
  std::size_t left = memory_.size();
  while (left > 0) {
    ssize_t written = io_.Write(spill_fd_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileError::Kind::Write, "(log)", errno);
    }
    // A write may take only part of the bytes; the rest goes round again.
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  memory_.clear();
}

void LogText::ForEachPiece(const std::function<void(std::string_view)>& sink) const {
  if (spill_fd_ >= 0) {
    std::string piece(1u << 20, '\0');
    off_t offset = 0;
    off_t spilled_size = static_cast<off_t>(size_ - memory_.size());
    while (offset < spilled_size) {
      // Pread leaves the file position alone, so later appends still land at the end.
      ssize_t got = io_.Pread(spill_fd_, piece.data(),
                              std::min<std::size_t>(piece.size(), spilled_size - offset), offset);
      if (got < 0 && errno == EINTR) continue;
      // An end of file before the counted size is a failure too, but sets no errno, hence EIO.
      if (got <= 0) throw FileError(FileError::Kind::Read, "(log)", got < 0 ? errno : EIO);
      sink(std::string_view(piece.data(), static_cast<std::size_t>(got)));
      offset += got;
    }
  }
  if (!memory_.empty()) sink(memory_);
}

std::string LogText::str() const {
  std::string all;
  all.reserve(size_);
  ForEachPiece([&all](std::string_view piece) { all.append(piece); });
  return all;
}

}  // namespace verify
