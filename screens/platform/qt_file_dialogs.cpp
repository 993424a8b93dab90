#include "screens/platform/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QSettings>
#include <QTreeView>

#include "core/text/texts.h"
#include "screens/platform/exact_names.h"
#include "screens/platform/japanese_file_columns.h"
#include "screens/platform/qt_message_boxes.h"
#include "screens/platform/qt_text.h"

namespace verify {
namespace {

const QString kLastFolderKey = QStringLiteral("dialogs/last_folder");

QSettings ProgramSettings() {
  const QString name = FromUtf8(texts::kProgramName);
  return QSettings(name, name);
}

// Type, size and date as wide as their texts, the name taking the rest.
void FitColumns(QFileDialog& dialog) {
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!details) return;
  QHeaderView* header = details->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

}  // namespace

QString StartFolder(const QString& wanted, const QString& remembered) {
  for (const QString& folder : {wanted, remembered}) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return QDir(folder).absolutePath();
  }
  return QDir::homePath();
}

FileDialogResult QtFileDialogs::Run(const FileDialogRequest& request) {
  const bool open = request.kind == FileDialogRequest::Kind::Open;
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new JapaneseFileColumns(&dialog));
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QSettings settings = ProgramSettings();
  dialog.setDirectory(StartFolder(request.folder, settings.value(kLastFolderKey).toString()));
  if (!request.name_filters.isEmpty()) {
    dialog.setNameFilters(request.name_filters);
    dialog.selectNameFilter(request.name_filters.value(request.selected_filter));
  }
  if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
  FitColumns(dialog);

  FileDialogResult result;
  result.selected_filter = request.selected_filter;
  QString path;
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    path = dialog.selectedFiles().constFirst();
    if (HoldsNameExactly(path)) break;
    // Back to the dialog, where another file can be chosen.
    QtMessageBoxes().Run({DisplayText(texts::kNameNotExact), MessageStyle::Warning,
                          FromUtf8(texts::kFileErrorTitle)});
  }
  const QFileInfo chosen(path);
  result.confirmed = true;
  result.path = chosen.absoluteFilePath();
  result.selected_filter = request.name_filters.indexOf(dialog.selectedNameFilter());
  settings.setValue(kLastFolderKey, chosen.absolutePath());
  return result;
}

}  // namespace verify
