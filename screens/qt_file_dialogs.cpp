/*
 * Runs one modal file dialog for each request and turns its outcome into a result. Only a
 * confirmed file changes the remembered folder; after a cancel the result is unconfirmed and
 * carries the filter index of the request.
 */
#include "qt_file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace verify {

FileDialogResult QtFileDialogs::Run(const FileDialogRequest& request) {
  const bool open = request.kind == FileDialogRequest::Kind::Open;
  QFileDialog dialog;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!last_folder_.isEmpty()) dialog.setDirectory(last_folder_);
  if (!request.name_filters.isEmpty()) {
    dialog.setNameFilters(request.name_filters);
    // An index outside the list gives an empty string here, not a failure.
    dialog.selectNameFilter(request.name_filters.value(request.selected_filter));
  }
  if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);

  FileDialogResult result;
  result.selected_filter = request.selected_filter;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
  const QFileInfo chosen(dialog.selectedFiles().constFirst());
  result.confirmed = true;
  result.path = chosen.absoluteFilePath();
  // Counted from 0; -1 when the request had no filters.
  result.selected_filter = request.name_filters.indexOf(dialog.selectedNameFilter());
  last_folder_ = chosen.absolutePath();
  return result;
}

}  // namespace verify
