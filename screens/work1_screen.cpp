#include "work1_screen.h"

#include <QLineEdit>
#include <QPushButton>

#include "progress_text.h"
#include "texts.h"

namespace verify {

Work1Screen::Work1Screen(Comparison& run)
    : ScreenFrame(run, "frmWork1", texts::kWork1Caption, {3345, 1425}) {
  QLineEdit* text = AddTextBox("txtNum", {120, 240, 2895, 270});
  ShowProgressText(*text, Qt::black);
  QPushButton* cancel = AddButton("cmdCancel", texts::kCancel, {960, 840, 1455, 375});
  SetFocusOrder({cancel, text});

  connect(cancel, &QPushButton::clicked, this, [this] { ConfirmContinue(run_); });
}

void Work1Screen::FrameClosed() { ConfirmContinue(run_); }

}  // namespace verify
