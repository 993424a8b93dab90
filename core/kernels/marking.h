// The marked copy's bytes for characters paired off in both files: File A's,
// with each character that differs from its pair written as one "*",
// whatever its own size.
#pragma once

#include <cstddef>
#include <vector>

#include "core/kernels/same_layout.h"

namespace verify::marking {

namespace detail {
using Marker = std::size_t (*)(const same_layout::Chars& chars, unsigned char* out);
// The widest way the processor has, chosen once.
extern const Marker kWidest;
// Every way this processor can run, the plain one first.
std::vector<Marker> MarkersHere();
}  // namespace detail

// Writes the bytes to `out`, which has room for 64, and returns how many.
inline std::size_t Write(const same_layout::Chars& chars, unsigned char* out) {
  return detail::kWidest(chars, out);
}

}  // namespace verify::marking
