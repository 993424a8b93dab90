#include "screens/platform/exact_names.h"

#include <QFileInfo>

namespace verify {

bool HoldsNameExactly(const QString& path) {
  if (!path.contains(QChar::ReplacementCharacter)) return true;
  // A name of U+FFFD itself, rare as it is, is its own.
  const QFileInfo file(path);
  return file.exists() || file.isSymLink();
}

}  // namespace verify
