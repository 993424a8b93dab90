// The marked copy of File A: its bytes, with every character that differs
// from File B's written as "*" and every line end as CR LF. Written to the
// output file, or to memory for a part of the files marked apart.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/io/aligned_buffer.h"
#include "core/io/input_file.h"
#include "core/io/output_file.h"
#include "core/kernels/line_ends.h"
#include "core/text/cp932.h"
#include "core/text/positions.h"
#include "core/walk/line_pair_visitor.h"

namespace verify {

// The most bytes that the marked copy of a File A of `size` bytes in `lines`
// lines takes: a "*" is never longer than the character it stands for, and
// a line end made CR LF is one byte longer where it was a CR or an LF alone,
// two where the last line had none.
constexpr off_t MostMarkedCopyBytes(off_t size, LineNumber lines) {
  return size > 0 ? size + lines + 1 : 0;
}

// Writes File A's bytes to `out` with every line end as CR LF: as they are
// up to the first that is not, and from there copied straight into the
// output's buffer, each bare line end made CR LF.
template <typename Sink>
void WriteWithCrLf(Sink& out, std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t as_is = FindBareLineEnd(data, bytes.size());
  out.Write(bytes.substr(0, as_is));
  constexpr std::size_t kPiece = 32u << 10;
  for (std::size_t at = as_is; at < bytes.size();) {
    // A piece ends after a line end, so that no CR LF is cut in two.
    std::size_t end = std::min(bytes.size(), at + kPiece);
    if (std::size_t cut = AfterLastLineEnd(data + at, end - at); end < bytes.size() && cut > 0) {
      end = at + cut;
      if (bytes[end - 1] == '\r' && bytes[end] == '\n') ++end;
    }
    out.Took(CopyWithCrLf(data + at, end - at, out.Room(2 * (end - at) + 16)));
    at = end;
  }
}

// What the making of a marked copy counts, added up part by part.
struct MarkedCounts {
  LineNumber lines = 0;  // the line pairs
  LineNumber differing_lines = 0;
  LineNumber differing_chars = 0;
  // Whether any pair differs in length, which a copy made before the lengths
  // were checked is then dropped for.
  bool lengths_differ = false;

  MarkedCounts& operator+=(const MarkedCounts& other) {
    lines += other.lines;
    differing_lines += other.differing_lines;
    differing_chars += other.differing_chars;
    lengths_differ |= other.lengths_differ;
    return *this;
  }
};

// The visitor of the walk that writes the marked copy to `Sink` (with
// Write, Room and Took as OutputFile has them) and keeps its counts.
template <typename Sink>
class MarkedCopy {
 public:
  static constexpr bool kLengthsOnly = false;

  explicit MarkedCopy(Sink& out) : out_(out) {}

  void Equal(const EqualStretch& stretch) {
    WriteWithCrLf(out_, stretch.a());
    counts.lines += stretch.LineEnds();
  }
  void Chars(const cp932::Char& a, const cp932::Char& b) {
    if (cp932::SameChar(a, b)) {
      out_.Write(a.view());
    } else {
      out_.Write("*");
      line_differs_ = true;
      ++counts.differing_chars;
      counts.lengths_differ |= b.size == 0;  // File B's line has ended
    }
  }
  void Paired(const PairedColumns& columns) {
    // Counted only where some differ: most columns agree, and the count is
    // a library call in a build for every x86-64 processor.
    if (columns.AnyDiffer()) {
      line_differs_ = true;
      counts.differing_chars += columns.DifferingColumns();
    }
    out_.Took(columns.WriteMarked(out_.Room(64)));
  }
  // A longer line of File B makes the pair unequal, though no column of File A differs.
  void LengthsDiffer() {
    line_differs_ = true;
    counts.lengths_differ = true;
  }
  void LineEnd() {
    out_.Write("\r\n");
    ++counts.lines;
    counts.differing_lines += line_differs_;
    line_differs_ = false;
  }

  MarkedCounts counts;

 private:
  Sink& out_;
  bool line_differs_ = false;
};

// The marked copy of a part of File A in memory, a buffer of the output
// file's, which has room for all of it from the start: at most twice the
// part's bytes, each line end made CR LF, and a step asks for at most 64
// bytes beyond what it writes.
class MarkedBytes {
 public:
  static constexpr std::size_t kMostOfFileA = (OutputFile::kBufferSize - 128) / 2;

  MarkedBytes() : buffer_(MakeAlignedBuffer(OutputFile::kBufferSize)) {}

  void Write(std::string_view bytes) {
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  unsigned char* Room(std::size_t) { return buffer_.get() + used_; }
  void Took(std::size_t count) { used_ += count; }

  void Clear() { used_ = 0; }
  // Writes the bytes out as the next part of `out`, and clears.
  void HandTo(OutputFile& out) {
    out.Exchange(buffer_, used_);
    used_ = 0;
  }

 private:
  AlignedBuffer buffer_;
  std::size_t used_ = 0;
};

}  // namespace verify
