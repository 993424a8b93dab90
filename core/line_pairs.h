// The fast path shared by the column-count check and the data comparison:
// where the raw bytes of File A and File B agree, whole lines are equal in
// length and content and need no decoding.
#pragma once

#include <string_view>

#include "pacer.h"
#include "text_files.h"

namespace verify {

// Receives File A's bytes of each run of equal whole lines, line ends
// included; the last line of a file may lack its line end.
class EqualLinesSink {
 public:
  virtual ~EqualLinesSink() = default;
  // `crlf_only`: every line in `bytes` ends with CR LF.
  virtual void EqualLines(std::string_view bytes, bool crlf_only) = 0;
};

// Advances both files, which stand at the start of a line, over every whole
// line up to the first pair whose bytes differ (or that is longer than a
// block); returns how many lines it passed. Steps `pacer` once per block.
LineNumber SkipEqualLines(InputFile& a, InputFile& b, EqualLinesSink* sink, Pacer& pacer);

}  // namespace verify
