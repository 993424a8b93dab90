// The marked copy's bytes for characters paired off in both files: File A's,
// with each character that differs from its pair written as one "*",
// whatever its own size.
#pragma once

#include <cstddef>

#include "core/kernels/processor.h"
#include "core/kernels/same_layout.h"

namespace verify::marking {

namespace detail {
using Marker = std::size_t (*)(const same_layout::Chars& chars, unsigned char* out);
// The widest way of processor::InForce(), chosen once.
extern const Marker kWidest;
// The way at `level`; below the packing of bytes, the plain one.
Marker MarkerAt(processor::Level level);
}  // namespace detail

// Writes the bytes to `out`, which has room for 64, and returns how many.
inline std::size_t Write(const same_layout::Chars& chars, unsigned char* out) {
  return detail::kWidest(chars, out);
}

}  // namespace verify::marking
