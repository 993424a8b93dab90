// One run of the program: the Qt services and the comparison they serve.
#pragma once

#include <QString>

#include "core/run/comparison.h"
#include "screens/forms/qt_services.h"

namespace verify {

class Program {
 public:
  Program(MessageBoxRunner& messages, FileDialogRunner& dialogs, ProgramEnd& end);

  // Loads and shows the first screen, frmFileLoad, with the names of File A
  // and File B in their entries.
  void Start(const QString& file_a = {}, const QString& file_b = {});

  QtServices& services() { return services_; }
  Comparison& run() { return run_; }

 private:
  QtServices services_;
  Comparison run_;
};

}  // namespace verify
