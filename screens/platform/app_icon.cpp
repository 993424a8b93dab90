#include "screens/platform/app_icon.h"

#include <QDir>

// The resources live in a static library, so they are registered by hand.
static void RegisterIcons() { Q_INIT_RESOURCE(icons); }

namespace verify {

QIcon AppIcon() {
  static const bool registered = (RegisterIcons(), true);
  (void)registered;
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/double-entry-verifier.png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

}  // namespace verify
