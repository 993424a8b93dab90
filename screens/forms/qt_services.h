// The platform services of the core on Qt Widgets: message boxes, the busy
// pointer, the event pump, the end of the program, the screens and `cd1`.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "core/platform/services.h"
#include "screens/forms/input_gate.h"
#include "screens/platform/busy_pointer.h"
#include "screens/platform/dialog_host.h"
#include "screens/platform/file_dialogs.h"
#include "screens/platform/message_boxes.h"
#include "screens/platform/program_end.h"

namespace verify {

class ProgressScreen;
class ScreenFrame;

class QtServices final : public Services {
 public:
  using ScreenMaker = std::function<std::unique_ptr<ScreenFrame>(Screen)>;

  // Screens are made by `make_screen` when first loaded.
  QtServices(MessageBoxRunner& messages, FileDialogRunner& dialogs, ProgramEnd& end,
             ScreenMaker make_screen);
  ~QtServices() override;
  QtServices(const QtServices&) = delete;
  QtServices& operator=(const QtServices&) = delete;

  Answer ShowMessage(std::string_view prompt, MessageStyle style, std::string_view title) override;
  // Input given while the pointer was busy is dropped when it goes off.
  void SetBusy(bool on) override;
  void PumpEvents() override;
  // On the screen whose stage runs, if it is visible.
  void ShowProgress(double fraction) override;
  // frmFileLoad shows the bar and answers its cancel button and its close
  // while the line counts are counted; what it was given and did not answer
  // is dropped once they are.
  void SetCounting(bool on) override;
  std::chrono::steady_clock::time_point Now() override;
  // The clock that paces the stages; the steady clock unless replaced.
  void UseClock(std::function<std::chrono::steady_clock::time_point()> clock) {
    clock_ = std::move(clock);
  }

  void LoadScreen(Screen screen) override { Load(screen); }
  // Shows, raises and activates the screen, and lets it be drawn before the
  // caller goes on.
  void ShowScreen(Screen screen) override;
  // A progress screen's stage has ended when it is hidden: what the operator
  // gave it since the last event processing is dropped.
  void HideScreen(Screen screen) override;
  // The screen goes at once; its window is deleted once its handler is done.
  void UnloadScreen(Screen screen) override;

  CommonDialog& cd1() override { return cd1_; }

  // The screen, or null when it is not loaded.
  ScreenFrame* Loaded(Screen screen) const;
  bool Busy() const { return busy_.on(); }

 protected:
  // Hands over to the end of the process.
  void EndProgramNow(const CompareState&) override { end_.End(); }

 private:
  struct Loading {
    std::unique_ptr<ScreenFrame> frame;
    bool shown = false;
  };
  Loading& Load(Screen screen);
  // Processes what is pending; the caller has closed the gate to that input
  // (by hiding its screen, or with the pointer still busy).
  void DropPendingInput();

  MessageBoxRunner& messages_;
  ProgramEnd& end_;
  DialogHost cd1_;
  BusyPointer busy_;
  InputGate gate_;
  std::function<std::chrono::steady_clock::time_point()> clock_;
  ScreenMaker make_screen_;
  std::map<Screen, Loading> screens_;
};

}  // namespace verify
