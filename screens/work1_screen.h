// frmWork1: shown while the column-count check runs.
#pragma once

#include "screen_frame.h"

namespace verify {

class Work1Screen final : public ScreenFrame {
 public:
  explicit Work1Screen(Comparison& run);

 private:
  // Asks whether to go on, like the cancel button.
  void FrameClosed() override;
};

}  // namespace verify
