/*
 * Picks the concrete screen class for a Screen value, hands it the run it works on, and has its
 * texts for assistive tools set before the caller becomes its owner.
 */
#include "screens/forms/screen_factory.h"

#include "screens/forms/accessible_texts.h"
#include "screens/forms/end3_screen.h"
#include "screens/forms/end_screen.h"
#include "screens/forms/file_load_screen.h"
#include "screens/forms/msg2_screen.h"
#include "screens/forms/msg_screen.h"
#include "screens/forms/progress_screen.h"

namespace verify {

namespace {

std::unique_ptr<ScreenFrame> MakeBare(Screen screen, Comparison& run,
                                      const std::function<void()>& open_review) {
  switch (screen) {
    case Screen::frmFileLoad:
      return std::make_unique<FileLoadScreen>(run);
    case Screen::frmMSG:
      return std::make_unique<MsgScreen>(run);
    // One class serves both work screens, so it is told which of the two it is.
    case Screen::frmWork1:
    case Screen::frmWork2:
      return std::make_unique<ProgressScreen>(run, screen);
    case Screen::frmMSG2:
      return std::make_unique<Msg2Screen>(run);
    case Screen::frmEnd:
      return std::make_unique<EndScreen>(run, open_review);
    // Leaves the switch for the return below, which also catches a value outside the enumerators:
    // every path yields a screen, not null.
    case Screen::frmEnd3:
      break;
  }
  return std::make_unique<End3Screen>(run);
}

}  // namespace

std::unique_ptr<ScreenFrame> MakeScreen(Screen screen, Comparison& run,
                                        const std::function<void()>& open_review) {
  std::unique_ptr<ScreenFrame> frame = MakeBare(screen, run, open_review);
  // Done on the complete screen, after the constructor of its own class has run.
  NameForAssistiveTools(*frame);
  return frame;
}

}  // namespace verify
