// A platform without an operator, for runs that only measure or probe the
// core: every box answered OK and kept, every dialog cancelled and counted
// (but for one save that may be asked for), nothing drawn, and the end of
// the program thrown as ProgramEnded.
// Header-only, since the benchmark and the fuzz target are built without
// the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/screenless_services.h"
#include "tests/support/program_ended.h"

namespace verify::testing {

class QuietDialog final : public CommonDialog {
 public:
  bool ShowOpen() override {
    ++shown;
    return false;
  }
  // Confirms `save_as` once, in the type `save_type`, when it is set; it
  // leaves refusing names to its caller.
  bool ShowSave(const RefusedName&) override {
    ++shown;
    if (save_as.empty()) return false;
    FileName = std::move(save_as);
    save_as.clear();
    FilterIndex = save_type;
    return true;
  }

  int shown = 0;
  std::string save_as;
  int save_type = 1;
};

class QuietServices final : public ScreenlessServices {
 public:
  Answer ShowMessage(std::string_view prompt, MessageStyle, std::string_view title) override {
    messages.push_back(std::string(title) + ": " + std::string(prompt));
    return Answer::OK;
  }
  CommonDialog& cd1() override { return dialog; }

  // As "<title>: <prompt>", in the order shown.
  std::vector<std::string> messages;
  QuietDialog dialog;

 protected:
  void EndProgramNow(const CompareState&) override { throw ProgramEnded{}; }
};

}  // namespace verify::testing
