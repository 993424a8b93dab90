/*
 * Reads, skips and counts lines through an InputWindow, refilling it as it runs out, so a line may
 * be longer than the window. Line ends are found by searching raw bytes, which works because no
 * trail byte in code page 932 is a CR or LF. Reading a line consumes its line end too, while
 * skipping stops in front of it, for ConsumeLineEnd to take.
 */
#include "core/walk/line_reader.h"

#include "core/io/file_error.h"
#include "core/kernels/line_ends.h"

namespace verify {
namespace {

const unsigned char* Bytes(const InputWindow& window) {
  return reinterpret_cast<const unsigned char*>(window.Window().data());
}

// Consumes a line end at the window's start and returns it; nothing where
// there is none.
std::string_view TakeLineEnd(InputWindow& window) {
  if (window.Fill(1) == 0) return {};
  unsigned char b = Bytes(window)[0];
  if (b == '\n') {
    window.Consume(1);
    return "\n";
  }
  if (b != '\r') return {};
  window.Consume(1);
  // The LF may lie beyond the bytes loaded so far, so the window is filled again before the CR is
  // taken to stand alone.
  if (window.Fill(1) == 0 || Bytes(window)[0] != '\n') return "\r";
  window.Consume(1);
  return "\r\n";
}

}  // namespace

bool ConsumeLineEnd(InputWindow& window) { return !TakeLineEnd(window).empty(); }

void ReadLine(InputWindow& window, std::string& line) { ReadLineKeepingEnd(window, line); }

std::string_view ReadLineKeepingEnd(InputWindow& window, std::string& line) {
  if (window.AtEnd()) throw FileError(FileError::Kind::Changed, window.role(), window.path());
  line.clear();
  for (;;) {
    std::string_view bytes = window.Window();
    std::size_t stop = FindLineEnd(Bytes(window), bytes.size());
    line.append(bytes.substr(0, stop));
    if (stop < bytes.size()) {
      window.Consume(stop);
      return TakeLineEnd(window);
    }
    // No line end yet: the bytes are already in `line`, so the window can be emptied for the next
    // block.
    window.Consume(bytes.size());
    if (window.Fill(InputFile::kBlockSize) == 0) return {};  // a last line without a line end
  }
}

NextInWindow Peek(InputWindow& window, cp932::Char& c) {
  // Two bytes, so that a lead byte comes with its trail byte unless the file ends between them.
  std::size_t available = window.Fill(2);
  if (available == 0) return NextInWindow::End;
  const unsigned char* data = Bytes(window);
  if (data[0] == '\r' || data[0] == '\n') return NextInWindow::LineEnd;
  c.size = static_cast<std::uint8_t>(cp932::CharSize(data, available));
  c.bytes[0] = data[0];
  c.bytes[1] = c.size == 2 ? data[1] : 0;
  return NextInWindow::Char;
}

void SkipToLineEnd(InputWindow& window) {
  while (window.Fill(InputFile::kBlockSize) > 0) {
    std::size_t size = window.Window().size();
    std::size_t stop = FindLineEnd(Bytes(window), size);
    window.Consume(stop);
    if (stop < size) return;
  }
}

LineNumber CountRemainingLines(InputWindow& window) {
  LineCounter counter(false);
  while (counter.CountBlock(window)) continue;
  return counter.lines();
}

bool LineCounter::CountBlock(InputWindow& file) {
  std::size_t size = file.Fill(InputFile::kBlockSize);
  if (size == 0) return false;
  const unsigned char* data = Bytes(file);
  // `after_cr_` carries over from the block before: "a\r" then "\nb" holds one line end, not two.
  line_ends_ += CountLineEnds(data, size, after_cr_).line_ends;
  after_cr_ = data[size - 1] == '\r';
  line_open_ = data[size - 1] != '\n' && !after_cr_;
  file.Consume(size);
  return true;
}

}  // namespace verify
