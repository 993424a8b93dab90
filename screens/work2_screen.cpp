#include "work2_screen.h"

#include <QLineEdit>
#include <QPushButton>

#include "progress_text.h"
#include "texts.h"

namespace verify {

Work2Screen::Work2Screen(Comparison& run)
    : ScreenFrame(run, "frmWork2", texts::kWork2Caption, {3015, 1485}) {
  QLineEdit* text = AddTextBox("txtNum2", {120, 240, 2655, 270});
  ShowProgressText(*text);
  QPushButton* cancel = AddButton("cmdCancel3", texts::kCancel, {840, 960, 1455, 375});
  SetFocusOrder({cancel, text});

  // Like the cancel button of frmWork1; a press is seen when the comparison
  // processes events at its start.
  connect(cancel, &QPushButton::clicked, this, [this] { ConfirmContinue(run_); });
}

void Work2Screen::FrameClosed() { ConfirmContinue(run_); }

}  // namespace verify
