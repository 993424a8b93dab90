// frmWork2: shown while the data comparison runs.
#pragma once

#include "progress_screen.h"

namespace verify {

class Work2Screen final : public ProgressScreen {
 public:
  explicit Work2Screen(Comparison& run);
};

}  // namespace verify
