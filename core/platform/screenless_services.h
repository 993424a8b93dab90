// The services of a run that has no screens to draw and no events to process:
// the batch mode, and the benchmark's and the fuzz target's runs. What is
// left to implement is how messages are answered, the dialog and the end.
#pragma once

#include "core/platform/services.h"

namespace verify {

class ScreenlessServices : public Services {
 public:
  void SetBusy(bool) override {}
  void PumpEvents() override {}
  void ShowProgress(double) override {}
  void SetCounting(bool) override {}
  void LoadScreen(Screen) override {}
  void ShowScreen(Screen) override {}
  void HideScreen(Screen) override {}
  void UnloadScreen(Screen) override {}
};

}  // namespace verify
