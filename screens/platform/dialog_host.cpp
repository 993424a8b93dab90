/*
 * Carries the dialog settings into a request and, once confirmed, back again.
 */
#include "screens/platform/dialog_host.h"

#include <algorithm>

#include "screens/platform/name_filters.h"
#include "screens/platform/qt_text.h"

namespace verify {

bool DialogHost::Show(FileDialogRequest::Kind kind, const RefusedName& refused) {
  // FilterIndex counts from 1 and the request from 0: 3 becomes 2, while 0 and 1 both become 0.
  FileDialogRequest request{kind, NameFilters(Filter), std::max(FilterIndex, 1) - 1,
                            FromUtf8(FileName), FromUtf8(InitDir)};
  if (refused) {
    // Holds `refused` by reference, so the request must not outlive this call.
    request.refused = [&refused](const QString& path) { return refused(ToUtf8(path)); };
  }
  const FileDialogResult result = dialogs_.Run(request);
  if (!result.confirmed) return false;
  FileName = ToUtf8(result.path);
  if (result.selected_filter >= 0) FilterIndex = result.selected_filter + 1;
  return true;
}

}  // namespace verify
