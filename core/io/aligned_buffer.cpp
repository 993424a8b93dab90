#include "core/io/aligned_buffer.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace verify {
namespace {

// Every stage opens both files again, each with a buffer of the same size.
// A buffer given back to the system would be faulted in page by page, and
// cleared, by the next stage: for a small pair a good part of its run. So a
// few freed ones are kept with their pages, enough for the two files of a
// stage and not so many that a large run holds on to much.
class KeptBuffers {
 public:
  unsigned char* Take(std::size_t size) {
    std::lock_guard lock(mutex_);
    for (Kept& kept : kept_) {
      if (kept.memory && kept.size == size) return std::exchange(kept.memory, nullptr);
    }
    return nullptr;
  }
  // False where there is no room: the caller frees it.
  bool Keep(unsigned char* memory, std::size_t size) {
    std::lock_guard lock(mutex_);
    for (Kept& kept : kept_) {
      if (!kept.memory) {
        kept = {memory, size};
        return true;
      }
    }
    return false;
  }

 private:
  struct Kept {
    unsigned char* memory = nullptr;
    std::size_t size = 0;
  };
  std::mutex mutex_;
  std::array<Kept, 4> kept_;
};

// Never destroyed: a buffer may be freed on a thread, or by a static,
// while the process ends.
KeptBuffers& Keeping() {
  static KeptBuffers& kept = *new KeptBuffers;
  return kept;
}

}  // namespace

void FreeMemory::operator()(unsigned char* memory) const noexcept {
  if (!Keeping().Keep(memory, size)) std::free(memory);
}

AlignedBuffer MakeAlignedBuffer(std::size_t size) {
  unsigned char* memory = Keeping().Take(size);
  if (!memory) memory = static_cast<unsigned char*>(std::aligned_alloc(kPageSize, size));
  if (!memory) throw std::bad_alloc();
  return AlignedBuffer(memory, FreeMemory{size});
}

}  // namespace verify
