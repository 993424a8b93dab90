// frmWork1: shown while the column-count check runs.
#pragma once

#include "progress_screen.h"

namespace verify {

class Work1Screen final : public ProgressScreen {
 public:
  explicit Work1Screen(Comparison& run);
};

}  // namespace verify
