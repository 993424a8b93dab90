// The walk a run has under way on threads of its own (a parallel walk, or
// File B's line count), known to the run as its open files are: a run may
// end in an event processed in the middle of a walk, and the end stops and
// joins the walk's workers before anything is freed or the program exits.
#pragma once

#include "core/io/spare_cores.h"

namespace verify {

// What the end of a run asks of a walk's workers.
class WalkWorkers {
 public:
  // Lets each worker finish the part it walks and joins them all; the parts
  // not begun are dropped. For an end that never returns to the walk.
  virtual void StopAndJoin() noexcept = 0;

 protected:
  ~WalkWorkers() = default;
};

class RunningWalk {
 public:
  RunningWalk() = default;
  RunningWalk(const RunningWalk&) = delete;
  RunningWalk& operator=(const RunningWalk&) = delete;

  // A walk is here for as long as it exists.
  void Began(WalkWorkers& workers) noexcept { workers_ = &workers; }
  void Ended() noexcept { workers_ = nullptr; }

  // Stops and joins the workers of the walk under way, if any.
  void StopAndJoin() noexcept {
    if (workers_) workers_->StopAndJoin();
  }

  // The cores idle when a walk would start its workers; a test that needs
  // them whatever the machine does sets a count of its own.
  int (*spare_cores)() = SpareCores;

 private:
  WalkWorkers* workers_ = nullptr;
};

}  // namespace verify
