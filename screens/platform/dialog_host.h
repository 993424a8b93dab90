// `cd1`, the open and save dialogs of the whole run, on the dialog host
// `frmCD1`. The host is never shown, so it is kept without a window; it lives
// as long as the services, so its settings carry from one use to the next.
#pragma once

#include "core/platform/services.h"
#include "screens/platform/file_dialogs.h"

namespace verify {

class DialogHost final : public CommonDialog {
 public:
  explicit DialogHost(FileDialogRunner& dialogs) : dialogs_(dialogs) {}

  bool ShowOpen() override { return Show(FileDialogRequest::Kind::Open, {}); }
  bool ShowSave(const RefusedName& refused) override {
    return Show(FileDialogRequest::Kind::Save, refused);
  }

 private:
  // A confirmed dialog leaves the full path in FileName and the type chosen
  // last in FilterIndex; a cancelled one changes nothing.
  bool Show(FileDialogRequest::Kind kind, const RefusedName& refused);

  FileDialogRunner& dialogs_;
};

}  // namespace verify
