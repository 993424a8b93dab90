#include "screens/forms/screen_accessible.h"

#include <QAccessibleWidget>

#include "screens/forms/screen_frame.h"

namespace verify {
namespace {

class ScreenAccessible final : public QAccessibleWidget {
 public:
  explicit ScreenAccessible(ScreenFrame& screen) : QAccessibleWidget(&screen) {}

  // Asked each time, since a screen may be asked about while it is made.
  QAccessible::Role role() const override {
    return static_cast<const ScreenFrame*>(widget())->AccessibleRole();
  }
};

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
  auto* screen = dynamic_cast<ScreenFrame*>(object);
  return screen ? new ScreenAccessible(*screen) : nullptr;
}

}  // namespace

void InstallScreenAccessible() {
  static const bool installed = (QAccessible::installFactory(&MakeInterface), true);
  (void)installed;
}

}  // namespace verify
