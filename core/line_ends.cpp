#include "line_ends.h"

namespace verify {

LineEndCount CountLineEnds(const unsigned char* data, std::size_t size, bool after_cr) {
  // Three branch-free counts that the compiler turns into vector code.
  std::int64_t cr = 0, lf = 0, crlf = 0;
  for (std::size_t i = 0; i < size; ++i) {
    cr += data[i] == '\r';
    lf += data[i] == '\n';
  }
  if (size > 0 && after_cr && data[0] == '\n') ++crlf;
  for (std::size_t i = 1; i < size; ++i) crlf += (data[i] == '\n') & (data[i - 1] == '\r');
  LineEndCount count;
  count.line_ends = cr + lf - crlf;
  count.crlf_only = cr == crlf && lf == crlf;
  return count;
}

}  // namespace verify
