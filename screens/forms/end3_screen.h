// frmEnd3: the thanks at the end; its button ends the program.
#pragma once

#include "screens/forms/screen_frame.h"

class QLabel;

namespace verify {

class End3Screen final : public ScreenFrame {
 public:
  explicit End3Screen(Comparison& run);

  // Centres the screen and sets the closing text.
  void Load() override;

 private:
  QLabel* thanks_;
};

}  // namespace verify
