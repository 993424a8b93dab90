/*
 * Counts block by block on an async thread; progress and the stop request pass through relaxed
 * atomics, the total or an exception through the future.
 */
#include "core/walk/line_count_thread.h"

#include "core/walk/line_reader.h"

namespace verify {

LineCountThread::LineCountThread(InputWindow& file, RunningWalk& running) : running_(running) {
  lines_ = std::async(std::launch::async, [this, &file] {
    LineCounter counter(false);
    while (!stopping_.load(std::memory_order_relaxed) && counter.CountBlock(file)) {
      bytes_counted_.store(file.consumed(), std::memory_order_relaxed);
    }
    return counter.lines();
  });
  // Comes last because a throw from std::async skips the destructor and its Ended.
  running_.Began(*this);
}

LineCountThread::~LineCountThread() {
  StopAndJoin();
  running_.Ended();
}

bool LineCountThread::WaitFor(std::chrono::milliseconds time) const {
  return lines_.wait_for(time) == std::future_status::ready;
}

LineNumber LineCountThread::Lines() { return lines_.get(); }

void LineCountThread::StopAndJoin() noexcept {
  stopping_.store(true, std::memory_order_relaxed);
  // After Lines the future is no longer valid, and waiting on it would be undefined.
  if (lines_.valid()) lines_.wait();
}

}  // namespace verify
