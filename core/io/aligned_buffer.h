// Page-aligned memory for file blocks: the kernel copies to and from an
// aligned buffer several times faster than to one a few bytes off a page.
#pragma once

#include <cstddef>
#include <memory>

namespace verify {

inline constexpr std::size_t kPageSize = 4096;

// Gives the memory back to the buffers kept for the next one of its size.
struct FreeMemory {
  std::size_t size = 0;
  void operator()(unsigned char* memory) const noexcept;
};
using AlignedBuffer = std::unique_ptr<unsigned char[], FreeMemory>;

// `size` must be a multiple of kPageSize. The bytes are not cleared: a
// buffer freed before may be handed out again as it was.
AlignedBuffer MakeAlignedBuffer(std::size_t size);

}  // namespace verify
