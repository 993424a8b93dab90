// The platform services of the core on Qt Widgets: message boxes, the busy
// pointer, the event pump, the end of the program, the screens and `cd1`.
#pragma once

#include <map>
#include <memory>

#include "busy_pointer.h"
#include "comparison.h"
#include "dialog_host.h"
#include "file_dialogs.h"
#include "message_boxes.h"
#include "program_end.h"
#include "services.h"

namespace verify {

class ScreenFrame;

class QtServices final : public Services {
 public:
  QtServices(MessageBoxRunner& messages, FileDialogRunner& dialogs, ProgramEnd& end);
  ~QtServices() override;
  QtServices(const QtServices&) = delete;
  QtServices& operator=(const QtServices&) = delete;

  // The run whose screens are made here and whose files EndProgram closes.
  void Attach(Comparison& run) { run_ = &run; }

  Answer ShowMessage(std::string_view prompt, MessageStyle style, std::string_view title) override;
  void SetBusy(bool on) override { busy_.Set(on); }
  void PumpEvents() override;
  void ShowProgress(double fraction) override;

  void LoadScreen(Screen screen) override { Load(screen); }
  // Shows, raises and activates the screen, and lets it be drawn before the
  // caller goes on.
  void ShowScreen(Screen screen) override;
  void HideScreen(Screen screen) override;
  // The screen goes at once; its window is deleted once its handler is done.
  void UnloadScreen(Screen screen) override;

  CommonDialog& cd1() override { return cd1_; }

  // The screen, or null when it is not loaded.
  ScreenFrame* Loaded(Screen screen) const;
  bool Busy() const { return busy_.on(); }

 protected:
  // Closes every file, then hands over to the end of the process.
  void EndProgramNow() override;

 private:
  struct Loading {
    std::unique_ptr<ScreenFrame> frame;
    bool shown = false;
  };
  Loading& Load(Screen screen);

  MessageBoxRunner& messages_;
  ProgramEnd& end_;
  DialogHost cd1_;
  BusyPointer busy_;
  Comparison* run_ = nullptr;
  std::map<Screen, Loading> screens_;
};

}  // namespace verify
