#pragma once

#include "file_dialogs.h"

namespace verify {

// Qt's file dialogs. Like the platform dialogs they stand for, they open in
// the folder of the last confirmed file.
class QtFileDialogs final : public FileDialogRunner {
 public:
  FileDialogResult Run(const FileDialogRequest& request) override;

 private:
  QString last_folder_;
};

}  // namespace verify
