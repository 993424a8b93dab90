#include "core/io/background_closes.h"

#include <unistd.h>

namespace verify {

bool BackgroundCloses::Close(int fd) noexcept {
  try {
    // Room first: a thread started must find its place.
    closing_.reserve(closing_.size() + 1);
    closing_.emplace_back([fd] { ::close(fd); });
    return true;
  } catch (...) {
    // No thread or no memory for one: the caller closes it, slower, not wrong.
    return false;
  }
}

void BackgroundCloses::Join() noexcept {
  for (std::thread& closing : closing_) closing.join();
  closing_.clear();
}

}  // namespace verify
