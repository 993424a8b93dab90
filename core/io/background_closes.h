// Descriptors closed on threads of their own, so that a slow close keeps
// nobody waiting: the last descriptor of a large removed file, whose pages
// are freed then, takes as long as a good part of the comparison. The
// threads belong to the run's files and are joined at the run's end.
#pragma once

#include <thread>
#include <vector>

namespace verify {

class BackgroundCloses {
 public:
  BackgroundCloses() = default;
  ~BackgroundCloses() { Join(); }
  BackgroundCloses(const BackgroundCloses&) = delete;
  BackgroundCloses& operator=(const BackgroundCloses&) = delete;

  // Closes `fd` on a thread of its own. False, with `fd` still open, where
  // no thread can be had.
  bool Close(int fd) noexcept;
  // Waits until every descriptor handed over is closed.
  void Join() noexcept;

 private:
  std::vector<std::thread> closing_;
};

}  // namespace verify
