#include "screens/forms/program.h"

#include "screens/forms/file_load_screen.h"
#include "screens/forms/screen_factory.h"

namespace verify {

Program::Program(MessageBoxRunner& messages, FileDialogRunner& dialogs, ProgramEnd& end)
    : services_(messages, dialogs, end, [this](Screen screen) { return MakeScreen(screen, run_); }),
      run_(services_) {}

void Program::Start(const QString& file_a, const QString& file_b) {
  services_.ShowScreen(Screen::frmFileLoad);
  static_cast<FileLoadScreen*>(services_.Loaded(Screen::frmFileLoad))->Fill(file_a, file_b);
}

}  // namespace verify
