/*
 * Asks before the column-count check; going on runs the check behind frmWork1, going back returns
 * to the file entries.
 */
#include "screens/forms/msg_screen.h"

#include <QPushButton>

#include "core/text/texts.h"

namespace verify {

MsgScreen::MsgScreen(Comparison& run)
    : ScreenFrame(run, "frmMSG", texts::kMsgCaption, {4905, 1425}) {
  AddLabel("lbl4", texts::kMsgPrompt, {240, 120, 4455, 375}, 11.25);
  QPushButton* ok = AddButton("cmdOK", texts::kProceed, {720, 840, 1215, 375});
  QPushButton* back = AddButton("cmdBack", texts::kBack, {3000, 840, 1215, 375});
  SetFocusOrder({ok, back});

  connect(ok, &QPushButton::clicked, this, [this] { StartColumnCheck(); });
  connect(back, &QPushButton::clicked, this, [this] { Back(); });
}

void MsgScreen::StartColumnCheck() {
  Services& ui = run_.services;
  ui.HideScreen(Screen::frmMSG);
  // Until here frmFileLoad was merely hidden, so that Back could return to it; now its entries are
  // gone.
  ui.UnloadScreen(Screen::frmFileLoad);
  ui.LoadScreen(Screen::frmWork1);
  ui.ShowScreen(Screen::frmWork1);
  ui.SetBusy(true);
  CheckColumnCounts(run_);
}

void MsgScreen::Back() {
  // Still loaded, it reappears with its entries as they were left.
  run_.services.ShowScreen(Screen::frmFileLoad);
  run_.services.HideScreen(Screen::frmMSG);
}

}  // namespace verify
