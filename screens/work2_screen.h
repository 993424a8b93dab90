// frmWork2: shown while the data comparison runs.
#pragma once

#include "screen_frame.h"

namespace verify {

class Work2Screen final : public ScreenFrame {
 public:
  explicit Work2Screen(Comparison& run);

 private:
  // Asks whether to go on, like the cancel button.
  void FrameClosed() override;
};

}  // namespace verify
