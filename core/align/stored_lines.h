// Lines of one file read ahead while the two files are aligned, where they
// part: their text (cut after kMostTextBytes), their size and, for a line
// cut, a hash of all its bytes, so that long lines are told apart without
// being held whole.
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

  std::size_t count() const { return lines_.size() - front_; }
  bool empty() const { return count() == 0; }
  // The bytes of text held, for the limit of what may be read ahead.
  std::size_t text_bytes() const { return text_.size() - Front().offset; }
  // The number in its file of the first line held, or of the next line to
  // come where none is.
  LineNumber first() const { return first_; }

  std::string_view Text(std::size_t i) const {
    const Line& line = At(i);
    return std::string_view(text_).substr(line.offset, line.text_size);
  }
  // The line is longer than its text.
  bool Cut(std::size_t i) const { return At(i).text_size < At(i).size; }
  // Line `i` here and line `j` of `other` have the same bytes.
  bool Same(std::size_t i, const StoredLines& other, std::size_t j) const {
    const Line& a = At(i);
    const Line& b = other.At(j);
    return a.size == b.size && a.hash == b.hash && Text(i) == other.Text(j);
  }

  // Reads the next line of `window`, which is not at its end, and its line end.
  void ReadFrom(InputWindow& window);
  // Holds `line`, a whole line without its line end, as the next line.
  void Append(std::string_view line);
  // Holds line `i` of `other` as the next line.
  void AppendFrom(const StoredLines& other, std::size_t i);
  // The first `count` lines are done with.
  void DropFront(std::size_t count);
  // The next line went by in the window, while none was held.
  void PassedOne() { ++first_; }
  // `count` lines went by in the window, while none was held.
  void Passed(LineNumber count) { first_ += count; }

 private:
  struct Line {
    std::size_t offset;
    std::size_t text_size;
    std::uint64_t size;
    std::uint64_t hash;  // of the bytes beyond the text; 0 where there are none
  };

  const Line& At(std::size_t i) const { return lines_[front_ + i]; }
  const Line& Front() const {
    static constexpr Line kNone{0, 0, 0, 0};
    return empty() ? kNone : lines_[front_];
  }
  void Take(std::string_view bytes, Line& line);
  void Finish(Line& line);

  // Lines dropped stay in front until they are the most of what is held,
  // so that dropping a line at a time costs no move of the rest.
  std::vector<Line> lines_;
  std::size_t front_ = 0;
  std::string text_;
  LineNumber first_ = 1;
};

}  // namespace verify
