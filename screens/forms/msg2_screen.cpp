/*
 * Asks before the data comparison and, on the go-ahead, puts frmWork2 in place of the earlier
 * screens and runs the comparison from within the click handler.
 */
#include "screens/forms/msg2_screen.h"

#include <QPushButton>

#include "core/text/texts.h"

namespace verify {

Msg2Screen::Msg2Screen(Comparison& run)
    : ScreenFrame(run, "frmMSG2", texts::kMsg2Caption, {4725, 1425}) {
  AddLabel("lbl6", texts::kMsg2Prompt, {120, 120, 4335, 375}, 11.25);
  QPushButton* ok = AddButton("cmdOK2", texts::kProceed, {600, 840, 1335, 375});
  QPushButton* quit = AddButton("cmdCancel2", texts::kQuit, {2760, 840, 1335, 375});
  SetFocusOrder({ok, quit});
  SetDefaultButton(ok);

  connect(ok, &QPushButton::clicked, this, [this] { StartDataComparison(); });
  connect(quit, &QPushButton::clicked, this, [this] { EndRun(run_); });
}

void Msg2Screen::StartDataComparison() {
  Services& ui = run_.services;
  ui.HideScreen(Screen::frmMSG2);
  ui.UnloadScreen(Screen::frmWork1);
  ui.LoadScreen(Screen::frmWork2);
  ui.ShowScreen(Screen::frmWork2);
  // Set only after frmWork2 is up; from here InputGate lets through just visible screens that take
  // input while working.
  ui.SetBusy(true);
  CompareData(run_);
}

}  // namespace verify
