// frmMSG: the question before the column-count check, with the way back.
#pragma once

#include "screens/forms/screen_frame.h"

namespace verify {

class MsgScreen final : public ScreenFrame {
 public:
  explicit MsgScreen(Comparison& run);

 private:
  void StartColumnCheck();
  void Back();
};

}  // namespace verify
