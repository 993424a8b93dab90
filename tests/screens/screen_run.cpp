/*
 * Starts the program over scripted messages and dialogs and drives its screens by typing, clicking
 * and pressing keys. These actions go through Visible(), which throws when the screen is not
 * showing, so a test stops at the first wrong screen. On destruction, answers scripted but not
 * asked for fail the test.
 */
#include "tests/screens/screen_run.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "screens/forms/screen_frame.h"

namespace verify::testing {

ScreenRun::ScreenRun(const QString& file_a, const QString& file_b)
    : program(messages, dialogs, end) {
  program.Start(file_a, file_b);
}

ScreenRun::~ScreenRun() {
  // Unloaded screens are deleted once control is back in the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(messages.Finished()) << "a scripted answer was not asked for";
  EXPECT_TRUE(dialogs.Finished()) << "a scripted file was not asked for";
}

bool ScreenRun::IsVisible(Screen screen) {
  QWidget* frame = services().Loaded(screen);
  return frame && frame->isVisible();
}

QWidget& ScreenRun::Visible(Screen screen) {
  if (!IsVisible(screen)) throw std::logic_error("screen not visible");
  return *services().Loaded(screen);
}

QString ScreenRun::Text(Screen screen, const char* name) {
  QWidget& control = Find<QWidget>(screen, name);
  // A QPlainTextEdit has no text property, and reading one that does not exist would give an empty
  // string.
  const QByteArray property = control.inherits("QPlainTextEdit") ? "plainText" : "text";
  return control.property(property.constData()).toString();
}

void ScreenRun::Type(Screen screen, const char* name, const QString& text) {
  Visible(screen);
  auto& box = Find<QLineEdit>(screen, name);
  box.clear();
  QTest::keyClicks(&box, text);
}

void ScreenRun::Click(Screen screen, const char* name) {
  Visible(screen);
  auto& button = Find<QAbstractButton>(screen, name);
  // click() does nothing on a disabled button but still works on a hidden one, so both are refused
  // here.
  if (!button.isVisible() || !button.isEnabled()) throw std::logic_error("button not usable");
  button.click();
}

void ScreenRun::Press(Screen screen, int key) {
  // A frame keeps its focus widget even while its window is not the active one; with none, the
  // frame itself takes the key.
  QWidget* focus = Visible(screen).focusWidget();
  QTest::keyClick(focus ? focus : &Visible(screen), static_cast<Qt::Key>(key));
}

QString ScreenRun::FocusOn(Screen screen) {
  QWidget* focus = Visible(screen).focusWidget();
  return focus ? focus->objectName() : QString();
}

void ScreenRun::ExpectEnd(const std::function<void()>& action) {
  // ProgramEnded has to come out through the whole action; caught on the way, it would fail here.
  EXPECT_THROW(action(), ProgramEnded);
  EXPECT_TRUE(end.ended);
  // Nothing runs between the end and here that could open a file.
  EXPECT_FALSE(program.run().files.AnyOpen()) << "a file was still open at the end";
}

void ScreenRun::PassInputCheck(const std::string& a, const std::string& b,
                               const QString& case_lines) {
  Type(Screen::frmFileLoad, "txtFileAName", FromUtf8(a));
  Type(Screen::frmFileLoad, "txtFileBName", FromUtf8(b));
  Type(Screen::frmFileLoad, "txtCase", case_lines);
  Click(Screen::frmFileLoad, "cmdGo");
}

}  // namespace verify::testing
