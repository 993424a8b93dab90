/*
 * The services and the run need each other, so Attach closes the loop before Start.
 */
#include "program.h"

namespace verify {

Program::Program(MessageBoxRunner& messages, FileDialogRunner& dialogs, ProgramEnd& end)
    : services_(messages, dialogs, end), run_(services_) {
  services_.Attach(run_);
}

void Program::Start() { services_.ShowScreen(Screen::frmFileLoad); }

}  // namespace verify
