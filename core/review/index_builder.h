// The index of the differing lines of a reviewed pair, built by walking both
// files on a thread of its own, a part of a few lines at a time, so that the
// window shows the first rows at once and the count grows as it goes.
#pragma once

#include <atomic>
#include <thread>

#include "core/io/io.h"
#include "core/review/difference_index.h"
#include "core/review/reviewed_pair.h"
#include "core/walk/running_walk.h"

namespace verify {

class IndexBuilder final : private WalkWorkers {
 public:
  // Starts at once; known to `running` for as long as it exists, so that
  // the end of the run stops it first.
  IndexBuilder(Io& io, const ReviewedPair& pair, DifferenceIndex& index, RunningWalk& running);
  ~IndexBuilder();
  IndexBuilder(const IndexBuilder&) = delete;
  IndexBuilder& operator=(const IndexBuilder&) = delete;

  // Stops at the end of the part being walked and joins the thread.
  void StopAndJoin() noexcept override;

 private:
  void Build();

  Io& io_;
  const ReviewedPair pair_;
  DifferenceIndex& index_;
  RunningWalk& running_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace verify
