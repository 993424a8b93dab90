// Lines of one file read ahead while the two files are aligned, where they
// part: their text (cut after kMostTextBytes), their size and a hash of all
// their bytes, so that long lines are told apart without being held whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/input_file.h"
#include "core/text/positions.h"

namespace verify {

class StoredLines {
 public:
  static constexpr std::size_t kMostTextBytes = 64u << 10;

  std::size_t count() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // The bytes of text held, for the limit of what may be read ahead.
  std::size_t text_bytes() const { return text_.size(); }
  // The number in its file of the first line held, or of the next line to
  // come where none is.
  LineNumber first() const { return first_; }

  std::string_view Text(std::size_t i) const {
    return std::string_view(text_).substr(lines_[i].offset, lines_[i].text_size);
  }
  // The line is longer than its text.
  bool Cut(std::size_t i) const { return lines_[i].text_size < lines_[i].size; }
  std::uint64_t Hash(std::size_t i) const { return lines_[i].hash; }
  // Line `i` here and line `j` of `other` have the same bytes.
  bool Same(std::size_t i, const StoredLines& other, std::size_t j) const {
    const Line& a = lines_[i];
    const Line& b = other.lines_[j];
    return a.size == b.size && a.hash == b.hash && Text(i) == other.Text(j);
  }

  // Reads the next line of `window`, which is not at its end, and its line end.
  void ReadFrom(InputWindow& window);
  // The first `count` lines are done with.
  void DropFront(std::size_t count);
  // The next line went by in the window, while none was held.
  void PassedOne() { ++first_; }

 private:
  struct Line {
    std::size_t offset;
    std::size_t text_size;
    std::uint64_t size;
    std::uint64_t hash;
  };

  void Take(std::string_view bytes, Line& line);

  std::vector<Line> lines_;
  std::string text_;
  LineNumber first_ = 1;
};

}  // namespace verify
