// The last lines of one file that the alignment is done with, so that a
// record keyed twice is told by the copy just before it, which has gone by.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/align/stored_lines.h"

namespace verify {

class RecentLines {
 public:
  // Records longer than this are not told as copies of the one before.
  static constexpr std::size_t kMostLines = 64;

  explicit RecentLines(std::size_t lines) : most_(lines < kMostLines ? lines : kMostLines) {}

  std::size_t count() const { return lines_.count(); }
  // The lines held, oldest first.
  const StoredLines& lines() const { return lines_; }

  // `line`, a whole line without its line end, is done with.
  void Add(std::string_view line);
  // Line `i` of `lines` is done with.
  void AddFrom(const StoredLines& lines, std::size_t i);

 private:
  void KeepMost() {
    if (lines_.count() > most_) lines_.DropFront(lines_.count() - most_);
  }

  std::size_t most_;
  StoredLines lines_;
};

}  // namespace verify
