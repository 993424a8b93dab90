/*
 * Replaces the display text of the size, type and date columns over a QFileSystemModel; other
 * roles and columns go to the base class.
 */
#include "screens/platform/japanese_file_columns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace verify {

QVariant JapaneseFileColumns::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
  // The file model understands only its own indexes, so the proxy's index is mapped first.
  const QModelIndex source = mapToSource(index);
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  switch (index.column()) {
    case kSizeColumn:
      if (files->isDir(source)) break;  // a folder shows no size
      return japanese.formattedDataSize(files->size(source));
    case kTypeColumn:
      if (files->isDir(source)) return QString::fromUtf8("フォルダー");
      break;
    case kDateColumn:
      return japanese.toString(files->lastModified(source), QLocale::ShortFormat);
  }
  // Reached for the name column, a folder's size and a file's type, which keep the model's text.
  return QIdentityProxyModel::data(index, role);
}

}  // namespace verify
