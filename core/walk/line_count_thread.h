// A file's lines counted on a thread of its own while the caller counts
// another's. Known to the run as its walks are, so that an end of the run
// that comes from an event processed meanwhile stops the count between two
// blocks and joins the thread before the file is closed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>

#include "core/io/input_file.h"
#include "core/text/positions.h"
#include "core/walk/running_walk.h"

namespace verify {

class LineCountThread final : private WalkWorkers {
 public:
  // Starts counting `file` from where it stands; throws std::system_error
  // where no thread can be had.
  LineCountThread(InputWindow& file, RunningWalk& running);
  // Stops the count where it is not done.
  ~LineCountThread();
  LineCountThread(const LineCountThread&) = delete;
  LineCountThread& operator=(const LineCountThread&) = delete;

  // The bytes counted so far, for the progress shown meanwhile.
  std::uint64_t bytes_counted() const { return bytes_counted_.load(std::memory_order_relaxed); }
  // Waits for the count no longer than `time`; true once it is done.
  bool WaitFor(std::chrono::milliseconds time) const;
  // The lines counted, once: throws what counting threw.
  LineNumber Lines();

 private:
  void StopAndJoin() noexcept override;

  RunningWalk& running_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> bytes_counted_{0};
  std::future<LineNumber> lines_;
};

}  // namespace verify
