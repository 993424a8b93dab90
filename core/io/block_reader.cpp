/*
 * Reads a file ahead on its own thread, with a fixed set of buffers going round between the thread
 * and the caller. Read fills an empty buffer and queues it, Next takes it, and Return makes it
 * available again; one mutex guards both lists.
 */
#include "core/io/block_reader.h"

#include <cerrno>

namespace verify {

BlockReader::BlockReader(Io& io, int fd, Layout layout, int blocks)
    : io_(io), fd_(fd), layout_(layout) {
  for (int i = 0; i < blocks; ++i) empty_.push_back(MakeAlignedBuffer(layout_.capacity));
  reader_ = std::thread([this] { Read(); });
}

BlockReader::~BlockReader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

BlockReader::Block BlockReader::Next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !read_.empty(); });
  Block block = std::move(read_.front());
  read_.pop_front();
  return block;
}

void BlockReader::Return(AlignedBuffer buffer) {
  {
    std::lock_guard lock(mutex_);
    empty_.push_back(std::move(buffer));
  }
  changed_.notify_all();
}

void BlockReader::Read() {
  for (bool last = false; !last;) {
    Block block;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !empty_.empty(); });
      // Checked before an empty buffer is taken, so a stop wins even where there is room to read
      // on.
      if (stopping_) return;
      block.buffer = std::move(empty_.back());
      empty_.pop_back();
    }
    ssize_t got;
    do {
      got = io_.Read(fd_, block.buffer.get() + layout_.room, layout_.size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      block.error_number = errno;
    } else {
      block.size = static_cast<std::size_t>(got);
    }
    // An empty or failed block is still queued but ends the thread, so calling Next after it would
    // wait forever.
    last = got <= 0;
    {
      std::lock_guard lock(mutex_);
      read_.push_back(std::move(block));
    }
    changed_.notify_all();
  }
}

}  // namespace verify
