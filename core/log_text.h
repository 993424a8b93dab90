// A log built during a check: code page 932 bytes, held in memory while small
// and spilled to an unnamed temporary file beyond that, so that memory stays
// flat however many differences there are.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "io.h"

namespace verify {

class LogText {
 public:
  static constexpr std::size_t kDefaultSpillThreshold = 4u << 20;

  explicit LogText(Io& io = SystemIo(), std::size_t spill_threshold = kDefaultSpillThreshold);
  ~LogText();
  LogText(const LogText&) = delete;
  LogText& operator=(const LogText&) = delete;

  // Drops the content, memory and spill file alike.
  void Clear();
  void Assign(std::string_view bytes);
  // Throws FileError when the spill file cannot be written.
  void Append(std::string_view bytes);
  void AppendNumber(long long number);

  std::size_t size() const { return size_; }
  bool spilled() const { return spill_fd_ >= 0; }

  // Hands the content to `sink` in order, in pieces. Throws FileError when
  // the spill file cannot be read back.
  void ForEachPiece(const std::function<void(std::string_view)>& sink) const;
  // The whole content; for small logs and tests.
  std::string str() const;

 private:
  void Spill();
  void FlushPending();

  Io& io_;
  std::size_t spill_threshold_;
  std::string memory_;  // the whole log until it spills, then the unwritten tail
  int spill_fd_ = -1;
  std::size_t size_ = 0;
};

}  // namespace verify
