// The real program on its first screen, with the scripted stand-ins
// installed, and the operator's hands: clicks, typing and keys.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>

#include "screens/forms/program.h"
#include "screens/forms/screen_frame.h"
#include "screens/platform/qt_text.h"
#include "tests/screens/scripted_platform.h"
#include "tests/support/temp_folder.h"

namespace verify::testing {

class ScreenRun {
 public:
  // The program started with File A and File B given, as on a command line.
  explicit ScreenRun(const QString& file_a = {}, const QString& file_b = {});
  ~ScreenRun();

  QtServices& services() { return program.services(); }
  CompareState& state() { return program.run().state; }

  // The screen, which the test expects to be visible.
  QWidget& Visible(Screen screen);
  bool IsVisible(Screen screen);
  bool IsLoaded(Screen screen) { return services().Loaded(screen) != nullptr; }

  template <class Control>
  Control& Find(Screen screen, const char* name);
  QString Text(Screen screen, const char* name);
  void Type(Screen screen, const char* name, const QString& text);
  void Click(Screen screen, const char* name);
  // A key pressed where the focus of the screen is.
  void Press(Screen screen, int key);
  QString FocusOn(Screen screen);

  // Runs `action`, which is to end the program with every file closed.
  void ExpectEnd(const std::function<void()>& action);

  // frmFileLoad filled in and passed, showing frmMSG.
  void PassInputCheck(const std::string& a, const std::string& b, const QString& case_lines = {});

  TempFolder folder;
  ScriptedMessages messages;
  ScriptedDialogs dialogs;
  RecordingEnd end;
  Program program;
};

template <class Control>
Control& ScreenRun::Find(Screen screen, const char* name) {
  QWidget* frame = services().Loaded(screen);
  if (!frame) throw std::logic_error("screen not loaded");
  auto* control = frame->findChild<Control*>(QString::fromLatin1(name));
  if (!control) throw std::logic_error(std::string("no control ") + name);
  return *control;
}

}  // namespace verify::testing
