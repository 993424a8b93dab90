// A scripted stand-in for the platform: records every call in order and
// answers message boxes and file dialogs from a script.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/services.h"
#include "tests/support/program_ended.h"

namespace verify::testing {

class FakeDialog final : public CommonDialog {
 public:
  explicit FakeDialog(std::vector<std::string>& calls) : calls_(calls) {}

  // Each entry answers one dialog: a name confirms it, nullopt cancels.
  std::deque<std::optional<std::string>> answers;
  // Where set, the file type that a confirmed answer chooses.
  std::optional<int> chosen_type;
  // As the screens' dialogs, a save dialog asks whether a name is refused and
  // then stays open for the next answer; false: it leaves that to its caller.
  bool asks_refusals = true;

  bool ShowOpen() override { return Answer("open", {}); }
  bool ShowSave(const RefusedName& refused) override {
    return Answer("save", asks_refusals ? refused : RefusedName());
  }

 private:
  bool Answer(const std::string& kind, const RefusedName& refused);
  std::vector<std::string>& calls_;
};

class FakeServices final : public Services {
 public:
  FakeServices() : dialog(calls) {}

  // Recorded as "message <style> <title>: <prompt>", "busy on", "busy off",
  // "pump", "progress <percent>", "counting on", "counting off", "load <screen>", "show …",
  // "hide …", "unload …", "open dialog …", "save dialog …", "end".
  std::vector<std::string> calls;
  // Answers to boxes with a Cancel button; a box with only OK answers OK.
  std::deque<verify::Answer> answers;
  bool busy = false;
  FakeDialog dialog;
  // Runs inside each pump, as a click handled there would.
  std::function<void()> on_pump;
  // Runs where the program would end, before it ends.
  std::function<void()> on_end;
  // The clock stands still unless a test sets a tick: each reading then
  // advances it by that much.
  std::chrono::steady_clock::time_point clock{};
  std::chrono::milliseconds tick{0};

  verify::Answer ShowMessage(std::string_view prompt, MessageStyle style,
                             std::string_view title) override;
  void SetBusy(bool on) override;
  void PumpEvents() override;
  void ShowProgress(double fraction) override;
  void SetCounting(bool on) override;
  std::chrono::steady_clock::time_point Now() override { return clock += tick; }
  void LoadScreen(Screen screen) override;
  void ShowScreen(Screen screen) override;
  void HideScreen(Screen screen) override;
  void UnloadScreen(Screen screen) override;
  CommonDialog& cd1() override { return dialog; }

  // The messages alone, as recorded.
  std::vector<std::string> Messages() const;

 protected:
  void EndProgramNow(const CompareState&) override;
};

std::string NameOf(Screen screen);

// The calls without the progress shown: which shares are shown is the
// pacing's to decide, by the sizes of the files and the blocks read.
std::vector<std::string> WithoutProgress(const std::vector<std::string>& calls);

// A message box as FakeServices records it.
std::string RecordedMessage(MessageStyle style, std::string_view title, std::string_view prompt);
// A warning about `file` as ShowTrouble shows it: the message, then the
// file's name and the cause on a line of their own.
std::string RecordedTrouble(std::string_view title, std::string_view message, std::string_view file,
                            std::string_view cause);

}  // namespace verify::testing
