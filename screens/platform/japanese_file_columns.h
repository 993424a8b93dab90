// The size, type and date columns of a file dialog in Japanese ("5 バイト",
// "フォルダー", "2026/12/20 6:40") whatever the session's locale, which the
// dialog's own file model would follow for sizes and dates; Qt's Japanese
// translation lacks the type of a folder. Files' types are the desktop's
// own descriptions, in Japanese where it has them.
#pragma once

#include <QIdentityProxyModel>

namespace verify {

class JapaneseFileColumns final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  static constexpr int kSizeColumn = 1;
  static constexpr int kTypeColumn = 2;
  static constexpr int kDateColumn = 3;

  QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace verify
