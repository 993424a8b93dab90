/*
 * Answers Qt's accessibility queries for read-only line edits straight from the widget. A factory
 * registered with QAccessible makes one object for such a box and returns null for other objects,
 * which leaves them to Qt's own handling. The object keeps no copy of the text, the cursor or the
 * selection, so its answers follow the box as it changes.
 */
#include "screens/platform/read_only_text_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace verify {
namespace {

class ReadOnlyTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ReadOnlyTextAccessible(QLineEdit& box)
      : QAccessibleWidget(&box, QAccessible::EditableText) {}

  // A reader reaches the text methods below through this cast; other interface types are left to
  // the base class.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Box().isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
  }
  QString text(QAccessible::Text which) const override {
    return which == QAccessible::Value ? Box().text() : QAccessibleWidget::text(which);
  }

  // A line edit has at most one selection, so 0 is the only index that counts; otherwise both ends
  // stay 0.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Box().hasSelectedText()) return;
    *start = Box().selectionStart();
    *end = Box().selectionEnd();
  }
  int selectionCount() const override { return Box().hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Box().deselect();
  }
  void setSelection(int index, int start, int end) override {
    // Callers give an end, QLineEdit takes a length: 3 to 7 selects 4 characters.
    if (index == 0) Box().setSelection(start, end - start);
  }
  int cursorPosition() const override { return Box().cursorPosition(); }
  void setCursorPosition(int position) override { Box().setCursorPosition(position); }
  QString text(int start, int end) const override { return Box().text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Box().text().size()); }
  // From the cursor's rectangle, the one place a line edit tells.
  QRect characterRect(int offset) const override {
    const QLineEdit& box = Box();
    const QFontMetrics metrics = box.fontMetrics();
    const QString text = box.text();
    const QRect cursor = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Shifts the cursor's x by the difference of two text widths: with the cursor at 5 and offset
    // 2, the width of characters 2 to 4 is taken off.
    const int left = cursor.x() + metrics.horizontalAdvance(text.left(offset)) -
                     metrics.horizontalAdvance(text.left(box.cursorPosition()));
    const QRect local(left, cursor.y(), metrics.horizontalAdvance(text.mid(offset, 1)),
                      cursor.height());
    return {box.mapToGlobal(local.topLeft()), local.size()};
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Box().cursorPositionAt(Box().mapFromGlobal(point));
  }
  // A line edit scrolls to keep its cursor in sight, so moving the cursor brings the text into
  // view.
  void scrollToSubstring(int start, int) override { Box().setCursorPosition(start); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  QLineEdit& Box() const { return *static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
  auto* box = qobject_cast<QLineEdit*>(object);
  return box && box->isReadOnly() ? new ReadOnlyTextAccessible(*box) : nullptr;
}

}  // namespace

void InstallReadOnlyTextAccessible() {
  // The initialiser of a static runs once, so further calls do not register the factory again.
  static const bool installed = (QAccessible::installFactory(&MakeInterface), true);
  (void)installed;
}

}  // namespace verify
