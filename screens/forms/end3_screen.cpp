/*
 * Thanks the operator and ends the run through EndRun when the only button, also the default one,
 * is clicked.
 */
#include "screens/forms/end3_screen.h"

#include <QLabel>
#include <QPushButton>

#include "core/text/texts.h"
#include "screens/platform/qt_text.h"

namespace verify {

End3Screen::End3Screen(Comparison& run)
    : ScreenFrame(run, "frmEnd3", texts::kEndCaption, {4425, 1545}) {
  // Empty until Load sets the text.
  thanks_ = AddLabel("lbl9", {}, {120, 120, 4095, 615}, 11.25);
  QPushButton* end = AddButton("cmdEnd", texts::kQuit, {1320, 960, 1695, 375});
  SetFocusOrder({end});
  SetDefaultButton(end);

  connect(end, &QPushButton::clicked, this, [this] { EndRun(run_); });
}

void End3Screen::Load() {
  ScreenFrame::Load();
  thanks_->setText(DisplayText(texts::kThanks));
}

}  // namespace verify
