// Page-aligned memory for file blocks: the kernel copies to and from an
// aligned buffer several times faster than to one a few bytes off a page.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace verify {

inline constexpr std::size_t kPageSize = 4096;

struct FreeMemory {
  void operator()(unsigned char* memory) const { std::free(memory); }
};
using AlignedBuffer = std::unique_ptr<unsigned char[], FreeMemory>;

// `size` must be a multiple of kPageSize.
inline AlignedBuffer MakeAlignedBuffer(std::size_t size) {
  auto* memory = static_cast<unsigned char*>(std::aligned_alloc(kPageSize, size));
  if (!memory) throw std::bad_alloc();
  return AlignedBuffer(memory);
}

}  // namespace verify
