// Counting line ends in raw bytes: CR LF, CR and LF each end one line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/kernels/processor.h"

namespace verify {

// Each function below that processor::InForce() can speed up has a twin
// that takes the level to run at first, for the tests of every level.

struct LineEndCount {
  std::int64_t line_ends = 0;
  bool crlf_only = true;  // every line end in the bytes is CR LF
};

// Counts the line ends that complete within `data[0, size)`; a CR at the very
// end counts as one. `after_cr` says that the byte before `data` was a CR,
// so that an LF first in `data` completes that line end instead.
LineEndCount CountLineEnds(const unsigned char* data, std::size_t size, bool after_cr = false);
LineEndCount CountLineEnds(processor::Level level, const unsigned char* data, std::size_t size,
                           bool after_cr);

// The offset of the first CR or LF in `data[0, size)`, or `size` if none.
// Neither byte is ever part of a two-byte character, so no decoding is needed.
std::size_t FindLineEnd(const unsigned char* data, std::size_t size);
std::size_t FindLineEnd(processor::Level level, const unsigned char* data, std::size_t size);

// The offset just past the last CR or LF in `data[0, size)`, or 0 if none.
std::size_t AfterLastLineEnd(const unsigned char* data, std::size_t size);
std::size_t AfterLastLineEnd(processor::Level level, const unsigned char* data, std::size_t size);

// The offset just past the last `line_end` (a CR or an LF) in `data[0,
// size)`, or 0 if none; not a loop a byte at a time, since a file whose
// lines end in the other one has none, and is searched through whole.
std::size_t AfterLast(const unsigned char* data, std::size_t size, unsigned char line_end);

struct LineEndsWithin {
  std::size_t end = 0;     // just past the last line end counted, or 0
  std::int64_t count = 0;  // the line ends counted
};
// Counts the line ends of `data[0, size)`, which starts a line, up to the
// `most`-th. A CR last in the bytes is not counted, since an LF may follow it.
LineEndsWithin CountLineEndsUpTo(const unsigned char* data, std::size_t size, std::int64_t most);
LineEndsWithin CountLineEndsUpTo(processor::Level level, const unsigned char* data,
                                 std::size_t size, std::int64_t most);

// The offset of the first line end in `data[0, size)` that is not CR LF, or
// `size` if none. The bytes hold whole line ends only: a CR at the very end
// stands alone, and so does an LF at the very start.
std::size_t FindBareLineEnd(const unsigned char* data, std::size_t size);
std::size_t FindBareLineEnd(processor::Level level, const unsigned char* data, std::size_t size);

// Copies `data[0, size)` to `out` with every line end made CR LF, and returns
// the bytes written, at most 2 * size; `out` has room for 16 bytes more. The
// bytes hold whole line ends only.
std::size_t CopyWithCrLf(const unsigned char* data, std::size_t size, unsigned char* out);
std::size_t CopyWithCrLf(processor::Level level, const unsigned char* data, std::size_t size,
                         unsigned char* out);

// Where one file has CR LF and the other LF, or CR, for line ends of the
// same text: the whole lines from the start of both, which start a line,
// that are the same in both but for those line ends, as far as they are
// found 64 bytes of `crlf` at a time, where the processor packs bytes by a
// mask; none elsewhere. `short_end` is the other file's line end. Against
// LF, neither a CR alone in `crlf` nor any CR in `other` is the same;
// against CR, neither an LF alone in `crlf` nor any LF in `other`.
struct SameButForLineEnds {
  std::size_t crlf = 0, other = 0;  // the bytes of the lines in each
};
SameButForLineEnds LinesSameButForLineEnds(const unsigned char* crlf, std::size_t crlf_size,
                                           const unsigned char* other, std::size_t other_size,
                                           unsigned char short_end);
SameButForLineEnds LinesSameButForLineEnds(processor::Level level, const unsigned char* crlf,
                                           std::size_t crlf_size, const unsigned char* other,
                                           std::size_t other_size, unsigned char short_end);
// Whether LinesSameButForLineEnds finds any lines here.
bool FindsLinesSameButForLineEnds();

}  // namespace verify
