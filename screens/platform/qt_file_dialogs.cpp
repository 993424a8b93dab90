#include "screens/platform/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTreeView>
#include <functional>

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

// Qt's dialog, refusing while it is open a name that it cannot hold exactly
// or that its caller refuses, before it asks whether to replace the file.
class CheckedFileDialog final : public QFileDialog {
 public:
  explicit CheckedFileDialog(std::function<bool(const QString&)> refused)
      : refused_(std::move(refused)) {}

  void accept() override {
    // An Enter pressed again while a refusal is shown is not taken for another.
    if (checking_) return;
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !QFileInfo(files.constFirst()).isDir()) {
      const QScopedValueRollback<bool> checking(checking_, true);
      const QString& path = files.constFirst();
      if (!HoldsNameExactly(path)) {
        QtMessageBoxes().Run({DisplayText(texts::kNameNotExact), MessageStyle::Warning,
                              FromUtf8(texts::kFileErrorTitle)});
        return;
      }
      if (refused_ && refused_(path)) return;
    }
    QFileDialog::accept();
  }

 private:
  std::function<bool(const QString&)> refused_;
  bool checking_ = false;
};

// Qt shows a name in a folder that is not there (a save that failed for it)
// as a name relative to another folder, "/missing/log.txt" as
// "missing/log.txt"; it is shown whole instead.
void ProposeName(QFileDialog& dialog, const QString& name) {
  const QFileInfo file(name);
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (box && file.isAbsolute() && !file.absoluteDir().exists()) {
    box->setText(name);
  } else {
    dialog.selectFile(name);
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
  CheckedFileDialog dialog(request.refused);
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
  if (!request.file_name.isEmpty()) ProposeName(dialog, request.file_name);
  FitColumns(dialog);

  FileDialogResult result;
  result.selected_filter = request.selected_filter;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
  const QFileInfo chosen(dialog.selectedFiles().constFirst());
  result.confirmed = true;
  result.path = chosen.absoluteFilePath();
  result.selected_filter = request.name_filters.indexOf(dialog.selectedNameFilter());
  settings.setValue(kLastFolderKey, chosen.absolutePath());
  return result;
}

}  // namespace verify
