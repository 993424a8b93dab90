// What the comparison core needs of the windowing platform. The Qt layer
// implements it; the tests replace it with a scripted fake.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace verify {

struct CompareState;

enum class Screen { frmFileLoad, frmMSG, frmWork1, frmMSG2, frmWork2, frmEnd, frmEnd3 };

// Style codes of a message box: button set (0 OK, 1 OK and Cancel) plus icon.
enum class MessageStyle : int { Question = 33, Warning = 48, Information = 64 };

// The button that closed a message box.
enum class Answer : int { OK = 1, Cancel = 2 };

// Asked by a save dialog of a name the operator confirms, before any question
// of the dialog's own (whether to replace the file): true when the name is
// refused, the operator having been told why. The dialog then stays open with
// the name as the operator gave it.
using RefusedName = std::function<bool(const std::string& path)>;

// The open and save file dialogs, `cd1`. It keeps its settings from one use
// to the next for the whole run.
class CommonDialog {
 public:
  virtual ~CommonDialog() = default;

  std::string FileName;  // preset before a dialog; the full path after a confirmed one
  std::string Filter;    // "description|pattern|description|pattern…"; empty means no list
  int FilterIndex = 0;   // the pair of Filter selected when a dialog opens, from 1
  std::string InitDir;   // the folder a dialog starts in; empty: the folder used last

  // Each returns true when the operator confirmed a name, false when the
  // dialog was cancelled or closed.
  virtual bool ShowOpen() = 0;
  virtual bool ShowSave(const RefusedName& refused) = 0;
};

// A message that the run cannot go on as asked, and why.
struct Trouble {
  std::string_view message;  // the first line
  std::string_view title;
  std::string file = {};   // the file it is about, as the run names it; empty for none
  std::string cause = {};  // why, where the message does not say it
};

class Services {
 public:
  virtual ~Services() = default;

  // Texts are UTF-8.
  virtual Answer ShowMessage(std::string_view prompt, MessageStyle style,
                             std::string_view title) = 0;
  // A warning box: the message, then "file: cause" on a line of its own
  // where there are both, or the cause alone where no file is meant.
  virtual void ShowTrouble(const Trouble& trouble) {
    std::string prompt(trouble.message);
    if (!trouble.cause.empty()) {
      prompt += "\r\n";
      if (!trouble.file.empty()) prompt += trouble.file + ": ";
      prompt += trouble.cause;
    }
    ShowMessage(prompt, MessageStyle::Warning, trouble.title);
  }
  // A setting, not a count: on, on, off leaves it off.
  virtual void SetBusy(bool on) = 0;
  // Processes the user-interface events pending now, once.
  virtual void PumpEvents() = 0;
  // The share of the running stage's work done, from 0 to 1.
  virtual void ShowProgress(double fraction) = 0;
  // The line counts are counted with frmFileLoad in front, which shows
  // their progress and answers its cancel button and its close meanwhile.
  // Off again before any outcome is told; what the operator gave the screen
  // meanwhile and was not answered is dropped then.
  virtual void SetCounting(bool on) = 0;
  // The clock that paces a stage; a test double may drive it by hand.
  virtual std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
  // Ends the program, the last step of EndRun, which has closed every file;
  // `state` says how the run stands, for a platform that reports it.
  [[noreturn]] void EndProgram(const CompareState& state) {
    EndProgramNow(state);
    std::abort();  // an implementation that returns is broken; never go on past the end
  }

  virtual void LoadScreen(Screen screen) = 0;
  virtual void ShowScreen(Screen screen) = 0;
  virtual void HideScreen(Screen screen) = 0;
  virtual void UnloadScreen(Screen screen) = 0;

  virtual CommonDialog& cd1() = 0;

 protected:
  // EndProgram's work; must not return (it may throw in a test double).
  virtual void EndProgramNow(const CompareState& state) = 0;
};

}  // namespace verify
