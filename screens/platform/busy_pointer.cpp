/*
 * Keeps at most one override cursor of its own on Qt's stack.
 */
#include "screens/platform/busy_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace verify {

BusyPointer::~BusyPointer() { Set(false); }

void BusyPointer::Set(bool on) {
  // Qt stacks override cursors, so a repeated Set(true) would outlast one restore.
  if (on == on_) return;
  on_ = on;
  if (on) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

}  // namespace verify
