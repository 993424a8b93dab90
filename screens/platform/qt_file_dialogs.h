#pragma once

#include "screens/platform/file_dialogs.h"

namespace verify {

// Qt's own file dialogs, so that they speak Japanese on every desktop. A
// dialog starts in the folder it is asked to, else in the folder of the file
// confirmed last (kept in the settings from one run to the next), else in
// the home folder. A name the dialog cannot hold exactly (see exact_names.h)
// or that the request refuses keeps it open.
class QtFileDialogs final : public FileDialogRunner {
 public:
  FileDialogResult Run(const FileDialogRequest& request) override;
};

// Where a dialog starts: `wanted`, else `remembered`, else the home folder;
// only a folder that exists is taken.
QString StartFolder(const QString& wanted, const QString& remembered);

}  // namespace verify
