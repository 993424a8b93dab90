// How the stages read File A and File B: in large blocks through a window,
// so that equal stretches pass whole instead of line by line.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/io/aligned_buffer.h"
#include "core/io/block_reader.h"
#include "core/io/file_error.h"
#include "core/io/file_snapshot.h"
#include "core/io/io.h"

namespace verify {

// Bytes of a file seen through a window: the part read and not consumed
// yet, which Fill extends where more is to come.
class InputWindow {
 public:
  InputWindow(std::string path, FileRole role) : path_(std::move(path)), role_(role) {}
  virtual ~InputWindow() = default;
  InputWindow(const InputWindow&) = delete;
  InputWindow& operator=(const InputWindow&) = delete;

  const std::string& path() const { return path_; }
  FileRole role() const { return role_; }
  // How many bytes have been read into the window, and how many of those consumed.
  std::uint64_t bytes_read() const { return read_; }
  std::uint64_t consumed() const { return read_ - (end_ - begin_); }

  // True when no byte is left.
  bool AtEnd() { return Fill(1) == 0; }

  std::string_view Window() const {
    return {reinterpret_cast<const char*>(data_ + begin_), end_ - begin_};
  }
  // Makes at least `wanted` bytes available where the file has them; returns
  // how many are.
  std::size_t Fill(std::size_t wanted) {
    return end_ - begin_ >= wanted || eof_ ? end_ - begin_ : Refill(wanted);
  }
  // True when the window holds everything that is left of the file.
  bool WindowReachesEnd() const { return eof_; }
  void Consume(std::size_t count) { begin_ += count; }

 protected:
  // Reads on; called only before the end.
  virtual std::size_t Refill(std::size_t wanted) = 0;

  const unsigned char* data_ = nullptr;
  std::uint64_t read_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;

 private:
  std::string path_;
  FileRole role_;
};

// A regular file read in large blocks.
class InputFile final : public InputWindow {
 public:
  static constexpr std::size_t kBlockSize = 1u << 20;
  // A block and the page that the unread rest of the last one moves into.
  static constexpr std::size_t kCapacity = kBlockSize + kPageSize;
  // Where the file is read ahead: blocks a little smaller, each read into
  // a buffer of kCapacity after room for the window's rest. A rest and a
  // block then make a window no larger than a part of a parallel walk, so
  // that the part leaves no more than a line behind, and the next block
  // takes the window's place again instead of being copied into it.
  static constexpr std::size_t kReadAheadRoom = 16u << 10;
  static constexpr BlockReader::Layout kReadAhead{kCapacity, kReadAheadRoom,
                                                  kBlockSize - 2 * kReadAheadRoom};
  static constexpr int kBlocksAhead = 4;

  InputFile(Io& io, std::string path, FileRole role);
  ~InputFile() override;

  Io& io() const { return io_; }
  FileIdentity identity() const { return opened_.identity; }
  // The file as it was when opened.
  const FileSnapshot& opened() const { return opened_; }
  // The file as it is now. Throws Read.
  FileSnapshot Now();
  // The size when opened.
  std::uint64_t size() const { return static_cast<std::uint64_t>(opened_.size); }
  // True once as many bytes are read as the file had when opened: a small
  // file, read whole by its first block.
  bool ReadAsFarAsOpened() const { return bytes_read() >= size(); }

  // Moves the first `count` bytes of the window into `into`, a buffer of
  // kCapacity, and consumes them; swaps `into` for the block that holds them
  // instead where the rest of the window is the less to copy. Returns where
  // they begin in `into`.
  std::size_t Give(std::size_t count, AlignedBuffer& into);

  // From here the file is read on ahead by a thread of its own, where one
  // can be had; a read that fails is thrown in its turn, once the bytes
  // before it are consumed.
  void ReadAhead();

  void Close() noexcept;

 private:
  std::size_t Refill(std::size_t wanted) override;
  std::size_t RefillFromReader(std::size_t wanted);
  void MoveRestBeforePage();
  void TakeNextBlock();
  void SwapInNextBlock();
  void CopyFromNextBlock();

  Io& io_;
  int fd_ = -1;
  FileSnapshot opened_;
  AlignedBuffer buffer_;
  std::unique_ptr<BlockReader> reader_;  // where the file is read ahead
  BlockReader::Block next_;              // read ahead, its first `next_used_` bytes taken
  std::size_t next_used_ = 0;
  int read_error_ = 0;  // of the read ahead that failed
};

// Whole lines of a file read already, walked apart from the file.
class InputChunk final : public InputWindow {
 public:
  InputChunk(std::string path, FileRole role, const unsigned char* bytes, std::size_t size)
      : InputWindow(std::move(path), role) {
    data_ = bytes;
    end_ = size;
    read_ = size;
    eof_ = true;
  }

 private:
  std::size_t Refill(std::size_t) override { return end_ - begin_; }
};

}  // namespace verify
