/*
 * Serves the comparison with screens, message boxes, the busy state and event pumping. Load makes
 * a screen once and keeps it until it is unloaded; ShowScreen goes through Load and returns after
 * waiting for the window to be drawn. Input left over from a stage is pumped while the gate still
 * blocks it, so that it does not reach the next screen.
 */
#include "screens/forms/qt_services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWindow>

#include "screens/forms/file_load_screen.h"
#include "screens/forms/progress_screen.h"
#include "screens/forms/screen_frame.h"
#include "screens/platform/qt_text.h"

namespace verify {
namespace {

// On X11 a window is drawn only once the window manager has mapped it. Wait
// for that, taking no input, so that what the caller does next (a check that
// reads for a while) happens behind a drawn screen.
void LetItBeDrawn(QWidget& screen) {
  // Gives up after two seconds, so a window that is never exposed cannot hold up the run.
  const QDeadlineTimer deadline(2000);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  while (!screen.windowHandle()->isExposed() && !deadline.hasExpired()) {
    QThread::msleep(5);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  // Paints at once; update() would wait for an event loop the caller may not return to for a
  // while.
  screen.repaint();
}

}  // namespace

QtServices::QtServices(MessageBoxRunner& messages, FileDialogRunner& dialogs, ProgramEnd& end,
                       ScreenMaker make_screen)
    : messages_(messages),
      end_(end),
      cd1_(dialogs),
      gate_([this] { return busy_.on(); }),
      make_screen_(std::move(make_screen)) {
  QCoreApplication::instance()->installEventFilter(&gate_);
}

QtServices::~QtServices() { QCoreApplication::instance()->removeEventFilter(&gate_); }

Answer QtServices::ShowMessage(std::string_view prompt, MessageStyle style,
                               std::string_view title) {
  return messages_.Run({DisplayText(prompt), style, FromUtf8(title)});
}

void QtServices::SetBusy(bool on) {
  // Pumped while busy_ is still on: switched off first, the gate would let the waiting clicks and
  // keys through to a visible screen.
  if (!on && busy_.on()) DropPendingInput();
  busy_.Set(on);
}

void QtServices::PumpEvents() { QCoreApplication::processEvents(); }

void QtServices::ShowProgress(double fraction) {
  for (auto& [screen, loading] : screens_) {
    if (loading.frame->isVisible()) loading.frame->ShowProgress(fraction);
  }
}

void QtServices::SetCounting(bool on) {
  auto* file_load = static_cast<FileLoadScreen*>(Loaded(Screen::frmFileLoad));
  if (!file_load) return;
  file_load->ShowCounting(on);
  // Ended now, the count no longer lets the screen take what is pending.
  if (!on) DropPendingInput();
}

std::chrono::steady_clock::time_point QtServices::Now() {
  return clock_ ? clock_() : Services::Now();
}

// Only dispatches the events; it is the gate that discards the input, so call this while the gate
// is still shut.
void QtServices::DropPendingInput() { QCoreApplication::processEvents(); }

QtServices::Loading& QtServices::Load(Screen screen) {
  auto found = screens_.find(screen);
  if (found != screens_.end()) return found->second;
  Loading& loading = screens_[screen];
  loading.frame = make_screen_(screen);
  loading.frame->Load();
  return loading;
}

void QtServices::ShowScreen(Screen screen) {
  Loading& loading = Load(screen);
  ScreenFrame& frame = *loading.frame;
  frame.show();
  frame.raise();
  frame.activateWindow();
  LetItBeDrawn(frame);
  if (!loading.shown) {
    // Set before the call, so that FirstShown runs once per loading even if it came back to
    // ShowScreen.
    loading.shown = true;
    frame.FirstShown();
  }
}

void QtServices::HideScreen(Screen screen) {
  ScreenFrame* frame = Loaded(screen);
  if (!frame) return;
  const bool stage_ends = frame->isVisible() && dynamic_cast<ProgressScreen*>(frame);
  frame->hide();
  // Only after hiding: a visible progress screen takes input while working, a hidden one does not.
  if (stage_ends) DropPendingInput();
}

void QtServices::UnloadScreen(Screen screen) {
  auto found = screens_.find(screen);
  if (found == screens_.end()) return;
  std::unique_ptr<ScreenFrame> frame = std::move(found->second.frame);
  // Out of the map first, so Loaded returns null at once and the next load makes a new screen.
  screens_.erase(found);
  frame->hide();
  // Deleted from the event loop, as the caller can be a click handler of this very screen.
  frame.release()->deleteLater();
}

ScreenFrame* QtServices::Loaded(Screen screen) const {
  auto found = screens_.find(screen);
  return found == screens_.end() ? nullptr : found->second.frame.get();
}

}  // namespace verify
