// frmMSG2: the question before the data comparison.
#pragma once

#include "screens/forms/screen_frame.h"

namespace verify {

class Msg2Screen final : public ScreenFrame {
 public:
  explicit Msg2Screen(Comparison& run);

 private:
  void StartDataComparison();
};

}  // namespace verify
