// Where in a file: lines and columns count from 1, a column counting
// characters of one or two bytes alike; byte offsets are std::size_t or
// std::uint64_t, never these.
#pragma once

#include <cstdint>

namespace verify {

using LineNumber = std::int64_t;  // counts lines, from 1
using Column = std::int64_t;      // counts characters of a line, from 1

}  // namespace verify
