// A platform without an operator, for runs that only measure or probe the
// core: every box answered OK and kept, every dialog cancelled and counted,
// nothing drawn, and the end of the program thrown as ProgramEnded.
// Header-only, since the benchmark and the fuzz target are built without
// the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program_ended.h"
#include "services.h"

namespace verify::testing {

class CancelledDialog final : public CommonDialog {
 public:
  bool ShowOpen() override { return Cancel(); }
  bool ShowSave() override { return Cancel(); }

  int shown = 0;

 private:
  bool Cancel() {
    ++shown;
    return false;
  }
};

class QuietServices final : public Services {
 public:
  Answer ShowMessage(std::string_view prompt, MessageStyle, std::string_view title) override {
    messages.push_back(std::string(title) + ": " + std::string(prompt));
    return Answer::OK;
  }
  void SetBusy(bool) override {}
  void PumpEvents() override {}
  void ShowProgress(double) override {}
  void LoadScreen(Screen) override {}
  void ShowScreen(Screen) override {}
  void HideScreen(Screen) override {}
  void UnloadScreen(Screen) override {}
  CommonDialog& cd1() override { return dialog; }

  // As "<title>: <prompt>", in the order shown.
  std::vector<std::string> messages;
  CancelledDialog dialog;

 protected:
  void EndProgramNow(const CompareState&) override { throw ProgramEnded{}; }
};

}  // namespace verify::testing
