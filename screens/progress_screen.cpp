/*
 * Builds a progress screen from its layout and leads both the cancel button and the close command
 * to the same question about the run. The question can be reached again while it is still open, so
 * a flag shared by both ways in turns the second request away.
 */
#include "progress_screen.h"

#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

#include "qt_text.h"
#include "screen_fonts.h"
#include "texts.h"

namespace verify {
namespace {

constexpr int kBarSteps = 1000;

void ShowProgressText(QLineEdit& box, const QColor& text_colour) {
  box.setText(FromUtf8(texts::kWorking));
  box.setReadOnly(true);
  box.setFrame(false);
  box.setFont(ScreenFont(11.25));
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, QColor(192, 192, 192));
  if (text_colour.isValid()) palette.setColor(QPalette::Text, text_colour);
  box.setPalette(palette);
  // Setting the text leaves the cursor at its end; 0 brings the start into view.
  box.setCursorPosition(0);
}

}  // namespace

ProgressScreen::ProgressScreen(Comparison& run, const ProgressLayout& layout)
    : ScreenFrame(run, layout.name, layout.caption, layout.client) {
  QLineEdit* text = AddTextBox(layout.text_name, layout.text);
  ShowProgressText(*text, layout.text_colour);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, kBarSteps);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  bar_->setFocusPolicy(Qt::NoFocus);
  Place(*bar_, "barProgress", layout.bar);
  QPushButton* cancel = AddButton(layout.cancel_name, texts::kCancel, layout.cancel);
  SetFocusOrder({cancel, text});

  connect(cancel, &QPushButton::clicked, this, [this] { AskToContinue(); });
}

void ProgressScreen::ShowProgress(double fraction) {
  // The cast drops the remainder: 0.4567 gives 456, and the bar is full only from 1.
  bar_->setValue(static_cast<int>(fraction * kBarSteps));
}

void ProgressScreen::FrameClosed() { AskToContinue(); }

void ProgressScreen::AskToContinue() {
  if (asking_) return;
  // Reset on every way out, an exception included, so that a later press asks again.
  QScopedValueRollback<bool> asking(asking_, true);
  ConfirmContinue(run_);
}

}  // namespace verify
