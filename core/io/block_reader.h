// A file read on ahead by a thread of its own, a block at a time, while the
// blocks before are walked: the walk then waits for the kernel's copying
// only where it outruns it, and two files are read at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/io/aligned_buffer.h"
#include "core/io/io.h"

namespace verify {

class BlockReader {
 public:
  // Where blocks go in their buffers, each of `capacity`: `size` bytes
  // read `room` into it, room that the caller's unread rest can move into.
  struct Layout {
    std::size_t capacity, room, size;
  };
  struct Block {
    AlignedBuffer buffer;
    std::size_t size = 0;  // none at the end of the file
    int error_number = 0;  // of a read that failed; no block follows
  };

  // Reads `fd` from where it stands into `blocks` buffers, which the reader
  // and its caller then pass between them. Throws std::system_error where
  // no thread can be had.
  BlockReader(Io& io, int fd, Layout layout, int blocks);
  // Stops reading; a read under way is finished first.
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // The next block in the file's order, once read.
  Block Next();
  // Gives back a buffer of the layout's capacity to read into.
  void Return(AlignedBuffer buffer);

 private:
  void Read();

  Io& io_;
  const int fd_;
  const Layout layout_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<AlignedBuffer> empty_;
  std::deque<Block> read_;  // in the file's order
  bool stopping_ = false;
  std::thread reader_;  // last: started once the rest is there
};

}  // namespace verify
