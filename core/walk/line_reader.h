// Lines read over a window of a file's bytes: a line ends at CR LF, CR or
// LF, and its characters are code page 932 bytes, left undecoded.
#pragma once

#include <string>
#include <string_view>

#include "core/io/input_file.h"
#include "core/text/cp932.h"
#include "core/text/positions.h"

namespace verify {

// The next line of `window` into `line`, without its line end. Throws
// Changed at the end: the line counts promised a line.
void ReadLine(InputWindow& window, std::string& line);
// ReadLine that tells the line end it consumed: "\r\n", "\r", "\n", or
// nothing after a last line without one.
std::string_view ReadLineKeepingEnd(InputWindow& window, std::string& line);

enum class NextInWindow { End, LineEnd, Char };
// What `window` starts with; a character is read into `c`, not consumed.
NextInWindow Peek(InputWindow& window, cp932::Char& c);
// Consumes a line end at the window's start, if there is one.
bool ConsumeLineEnd(InputWindow& window);
// Consumes the rest of the current line, up to its line end.
void SkipToLineEnd(InputWindow& window);
// The number of lines from here to the end, without decoding; consumes them.
LineNumber CountRemainingLines(InputWindow& window);

// Counts the lines of a file from where it stands, a block at a time, so
// that a caller can do other work between blocks.
class LineCounter {
 public:
  // `within_line`: the file stands inside a line, which counts whether it
  // ends or not.
  explicit LineCounter(bool within_line) : line_open_(within_line) {}

  // Counts and consumes the next block of `file`; false at its end.
  bool CountBlock(InputWindow& file);
  // The lines counted so far; a last line without a line end is a line all the same.
  LineNumber lines() const { return line_ends_ + (line_open_ ? 1 : 0); }

 private:
  LineNumber line_ends_ = 0;
  bool after_cr_ = false;
  bool line_open_;
};

}  // namespace verify
