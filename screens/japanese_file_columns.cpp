/*
 * Gives the size and date columns of a file model in Japanese form and passes other requests to
 * the base class.
 */
#include "japanese_file_columns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace verify {

QVariant JapaneseFileColumns::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  const int column = index.column();
  // `files` is null when the source is another kind of model.
  if (role != Qt::DisplayRole || !files || (column != kSizeColumn && column != kDateColumn)) {
    return QIdentityProxyModel::data(index, role);
  }
  const QModelIndex source = mapToSource(index);
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  if (column == kDateColumn) {
    return japanese.toString(files->lastModified(source), QLocale::ShortFormat);
  }
  // A folder's size cell keeps the model's own text.
  if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
  return japanese.formattedDataSize(files->size(source));
}

}  // namespace verify
