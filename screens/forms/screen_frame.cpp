/*
 * Builds a window of fixed size, gives derived screens the means to fill it with controls, and
 * turns a close into a decision of the run. The constructor takes the DPI scale from the widget's
 * screen, and the client area and the controls are converted with that same scale. Load centres
 * the window and keeps the frame margins it reckoned with; FirstShown compares them with the real
 * ones.
 */
#include "screens/forms/screen_frame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QWindow>
#include <limits>

#include "screens/forms/center_form.h"
#include "screens/forms/screen_accessible.h"
#include "screens/forms/screen_fonts.h"
#include "screens/platform/app_icon.h"
#include "screens/platform/qt_text.h"
#include "screens/platform/read_only_text_accessible.h"

namespace verify {

ScreenFrame::ScreenFrame(Comparison& run, const char* name, std::string_view caption,
                         TwipsSize client)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      run_(run),
      scale_(screen()) {
  // Both come before any text is set, because Qt keeps the first accessible interface it makes for
  // a widget.
  InstallScreenAccessible();
  InstallReadOnlyTextAccessible();
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(FromUtf8(caption));
  setWindowIcon(AppIcon());
  setFont(DefaultScreenFont());
  setFixedSize(scale_.ToPixels(client));
}

void ScreenFrame::Load() { centred_with_ = CenterForm(*this); }

void ScreenFrame::FirstShown() {
  // Without a native window there are no margins to compare. Load is virtual, so a screen that
  // extends it runs its whole Load a second time when the margins differ.
  if (windowHandle() && windowHandle()->frameMargins() != centred_with_) Load();
}

void ScreenFrame::Place(QWidget& control, const char* name, const TwipsRect& rect) {
  control.setObjectName(QString::fromLatin1(name));
  control.setGeometry(scale_.ToPixels(rect));
}

QLabel* ScreenFrame::AddLabel(const char* name, std::string_view text, const TwipsRect& rect,
                              qreal points) {
  auto* label = new QLabel(DisplayText(text), this);
  // Keeps Qt from reading a text that looks like markup as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(ScreenFont(points));
  Place(*label, name, rect);
  return label;
}

QPushButton* ScreenFrame::AddButton(const char* name, std::string_view caption,
                                    const TwipsRect& rect) {
  auto* button = new QPushButton(FromUtf8(caption), this);
  // Enter presses the button that has the focus.
  button->setAutoDefault(true);
  Place(*button, name, rect);
  return button;
}

QLineEdit* ScreenFrame::AddTextBox(const char* name, const TwipsRect& rect) {
  auto* box = new QLineEdit(this);
  // QLineEdit's own limit is 32767 characters, and longer text would be cut.
  box->setMaxLength(std::numeric_limits<int>::max());
  Place(*box, name, rect);
  return box;
}

QLineEdit* ScreenFrame::AddReadOnlyTextBox(const char* name, const TwipsRect& rect) {
  auto* box = new QLineEdit(this);
  box->setReadOnly(true);
  Place(*box, name, rect);
  return box;
}

void ScreenFrame::SetFocusOrder(std::initializer_list<QWidget*> order) {
  QWidget* previous = nullptr;
  for (QWidget* control : order) {
    // Each call links one pair, so A, B, C becomes A to B, then B to C.
    if (previous) setTabOrder(previous, control);
    previous = control;
  }
  if (order.size() > 0) (*order.begin())->setFocus();
}

void ScreenFrame::SetDefaultButton(QPushButton* button) { button->setDefault(true); }

void ScreenFrame::FrameClosed() { EndRun(run_); }

void ScreenFrame::AskToContinue() {
  if (asking_) return;
  // Reset on every way out, an exception included, so that a later press can ask again.
  QScopedValueRollback<bool> asking(asking_, true);
  ConfirmContinue(run_);
}

void ScreenFrame::closeEvent(QCloseEvent* event) {
  // The screen itself stays; what a close means is the program's to decide.
  event->ignore();
  FrameClosed();
}

}  // namespace verify
