/*
 * Swallows operator input meant for a screen that may not take it now; QtServices installs it on
 * the application, so it sees events before their receivers do.
 */
#include "screens/forms/input_gate.h"

#include <QEvent>
#include <QWidget>

#include "screens/forms/screen_frame.h"

namespace verify {
namespace {

// Painting and timers are not listed, so a blocked screen still redraws.
bool IsOperatorInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputGate::InputGate(std::function<bool()> working) : working_(std::move(working)) {}

bool InputGate::eventFilter(QObject* receiver, QEvent* event) {
  // Receivers that are no widgets, such as a QWindow, pass; the input is judged once it reaches a
  // widget.
  if (!IsOperatorInput(event->type()) || !receiver->isWidgetType()) return false;
  QWidget* window = static_cast<QWidget*>(receiver)->window();
  auto* screen = dynamic_cast<ScreenFrame*>(window);
  if (!screen) return false;
  const bool taken = screen->isVisible() && (!working_() || screen->TakesInputWhileWorking());
  if (taken) return false;
  // A close left accepted would still hide the screen.
  if (event->type() == QEvent::Close) event->ignore();
  return true;
}

}  // namespace verify
