// The two progress screens, frmWork1 while the column-count check runs and
// frmWork2 while the data comparison runs: "現在、比較中" on light grey, a bar
// with the share of the stage done, and a cancel button that asks whether to
// go on while the stage runs. They differ only in caption and design values.
#pragma once

#include "screens/forms/screen_frame.h"

class QProgressBar;

namespace verify {

struct ProgressLayout;

class ProgressScreen final : public ScreenFrame {
 public:
  // `screen` is frmWork1 or frmWork2.
  ProgressScreen(Comparison& run, Screen screen);

  // From 0 to 1.
  void ShowProgress(double fraction);

 private:
  // Asks whether to go on, like the cancel button.
  void FrameClosed() override;
  // The question is asked from inside a stage's event processing; a second
  // press or close while it is open is not asked again.
  void AskToContinue();

  ProgressScreen(Comparison& run, const ProgressLayout& layout);

  QProgressBar* bar_;
  bool asking_ = false;
};

}  // namespace verify
