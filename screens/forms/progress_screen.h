// The two progress screens, frmWork1 while the column-count check runs and
// frmWork2 while the data comparison runs: "現在、比較中" on light grey, a bar
// with the share of the stage done, and a cancel button that asks whether to
// go on while the stage runs. They differ only in caption and design values.
#pragma once

#include "screens/forms/screen_frame.h"

namespace verify {

class StageBar;
struct ProgressLayout;

class ProgressScreen final : public ScreenFrame {
 public:
  // `screen` is frmWork1 or frmWork2.
  ProgressScreen(Comparison& run, Screen screen);

  void ShowProgress(double fraction) override;
  bool TakesInputWhileWorking() const override { return true; }

 private:
  // Asks whether to go on, like the cancel button.
  void FrameClosed() override;

  ProgressScreen(Comparison& run, const ProgressLayout& layout);

  StageBar* bar_;
};

}  // namespace verify
