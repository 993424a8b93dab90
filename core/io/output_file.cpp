#include "core/io/output_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/io/paths.h"
#include "core/io/spare_cores.h"

namespace verify {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask

}  // namespace

OutputFile::OutputFile(Io& io, std::string path, FileRole role, mode_t permitted,
                       BackgroundCloses& closes)
    : io_(io),
      closes_(closes),
      path_(std::move(path)),
      role_(role),
      permitted_(permitted),
      name_(NameOf(path_)) {
  try {
    OpenReplacement(kNewFileMode & permitted);
    buffer_ = MakeAlignedBuffer(kBufferSize);
  } catch (...) {
    Discard();  // no destructor runs for a file never made
    throw;
  }
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::WriteAll(const unsigned char* data, std::size_t size) {
  replaced_pages_.Drop(written_, size);
  while (size > 0) {
    ssize_t written = io_.Write(fd_, data, size);
    if (written < 0) {
      // A full disk is a failure like any other: nothing moves over the old
      // target then, which is given up only for a new file that is complete.
      if (errno == EINTR) continue;
      throw FileError(FileError::Kind::Write, role_, path_, errno);
    }
    written_ += written;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void OutputFile::Flush() {
  HandToWriter(buffer_, used_);
  used_ = 0;
}

void OutputFile::Exchange(AlignedBuffer& full, std::size_t size) {
  if (used_ > 0) Flush();
  HandToWriter(full, size);
}

void OutputFile::HandToWriter(AlignedBuffer& full, std::size_t size) {
  if (!writer_.joinable() && !writes_here_) {
    // A writer of its own only where a core is idle to take it: otherwise it
    // only waits for one, and this thread for it.
    writes_here_ = SpareCores() == 0;
    // Made with the writer, once the file outgrows one buffer: a small
    // file is written from the one buffer at Close.
    const int handed = role_ == FileRole::Log ? kLogBuffersHanded : kBuffersHanded;
    while (!writes_here_ && empty_.size() < static_cast<std::size_t>(handed)) {
      empty_.push_back(MakeAlignedBuffer(kBufferSize));
    }
    try {
      if (!writes_here_) writer_ = std::thread([this] { WriteHandedBuffers(); });
    } catch (const std::system_error&) {
      writes_here_ = true;
    }
  }
  if (writes_here_) {
    // No thread to be had: written out here, in turn, and the buffer fills again.
    WriteAll(full.get(), size);
    return;
  }
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !empty_.empty() || failure_; });
    // Kept: once writing failed, nothing more of the file may pass for whole.
    if (failure_) std::rethrow_exception(failure_);
    handed_.push_back({std::move(full), size});
    full = std::move(empty_.back());
    empty_.pop_back();
  }
  changed_.notify_all();
}

void OutputFile::WriteHandedBuffers() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !handed_.empty() || stopping_; });
    if (handed_.empty()) return;
    // Stays first while it is written; the others are only added behind it.
    Handed& next = handed_.front();
    bool failed = failure_ != nullptr;
    lock.unlock();
    std::exception_ptr failure;
    if (!failed) {
      try {
        WriteAll(next.buffer.get(), next.size);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    lock.lock();
    if (failure) failure_ = failure;
    empty_.push_back(std::move(next.buffer));
    handed_.pop_front();
    changed_.notify_all();
  }
}

void OutputFile::WaitForWriter() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return handed_.empty(); });
  if (failure_) std::rethrow_exception(failure_);
}

void OutputFile::StopWriter() noexcept {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();  // after the buffers handed, if any, are written
}

void OutputFile::WriteLarge(std::string_view bytes) {
  // A file reserved to fit its buffer is written on this thread in any case,
  // at Close: its large pieces go out at once, after what the buffer holds.
  if (bytes.size() >= kWrittenAsTheyLie && reserved_ > 0 &&
      reserved_ <= static_cast<off_t>(kBufferSize) && !writer_.joinable()) {
    WriteAll(buffer_.get(), used_);
    used_ = 0;
    WriteAll(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return;
  }
  // Otherwise through the aligned buffer, even when large: copying here
  // costs less than handing the kernel bytes that lie off a page boundary.
  while (!bytes.empty()) {
    std::size_t part = std::min(bytes.size(), kBufferSize - used_);
    bytes.copy(reinterpret_cast<char*>(buffer_.get()) + used_, part);
    used_ += part;
    bytes.remove_prefix(part);
    if (used_ == kBufferSize) Flush();
  }
}

void OutputFile::Close() {
  WaitForWriter();
  StopWriter();
  WriteAll(buffer_.get(), used_);
  used_ = 0;
  // Let go before the old file goes, whose last pages are freed elsewhere then.
  replaced_pages_ = {};
  if (way_ == Way::Unnamed || way_ == Way::Named) {
    // The room reserved and not taken goes back before the file takes the name.
    if (reserved_ > written_ && io_.Ftruncate(fd_, written_) != 0) {
      throw FileError(FileError::Kind::Write, role_, path_, errno);
    }
    KeepModeAndGroup();
    Name();  // may have moved the content over the old file instead
  }
  // Written over, the old file keeps no tail of its own.
  if (way_ == Way::InPlace && io_.Ftruncate(fd_, written_) != 0) {
    throw FileError(FileError::Kind::Write, role_, path_, errno);
  }
  CloseFolder();
  int fd = fd_;
  fd_ = -1;
  if (io_.Close(fd) != 0) throw FileError(FileError::Kind::Close, role_, path_, errno);
}

void OutputFile::Discard() noexcept {
  // Nothing of a discarded file is kept, so a failing call has nothing to
  // report, and the full buffers behind the one being written are not written.
  {
    std::lock_guard lock(mutex_);
    while (handed_.size() > 1) {
      empty_.push_back(std::move(handed_.back().buffer));
      handed_.pop_back();
    }
  }
  StopWriter();
  if (fd_ >= 0) {
    // An old file written over in part would mix two results; empty, it
    // cannot be taken for one. Not written yet, it gives back the room
    // reserved beyond its end.
    if (way_ == Way::InPlace && written_ > 0) {
      io_.Ftruncate(fd_, 0);
    } else if (way_ == Way::InPlace && reserved_ > 0) {
      io_.Ftruncate(fd_, found_->st_size);
    }
    io_.Close(fd_);
  }
  fd_ = -1;
  used_ = 0;
  if (temporary_) io_.UnlinkAt(folder_, NameOf(temporary_->path()).c_str());
  temporary_.reset();
  CloseFolder();
}

void OutputFile::CloseFolder() noexcept {
  // A descriptor only for finding names by: closing it has nothing to report.
  if (folder_ >= 0) io_.Close(folder_);
  folder_ = -1;
}

}  // namespace verify
