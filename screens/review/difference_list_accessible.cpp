/*
 * Presents the difference list to assistive tools as a list whose children are the rows on screen.
 * A child stands for a slot counted from the top of the view, not for a fixed row, so the same
 * object answers for another row once the list scrolls. Qt gets the list's interface from the
 * factory installed here, and that interface makes its row objects when they are first asked for.
 * When the current row changes, its row number is turned into a slot and sent to Qt as the child
 * index of an event.
 */
#include "screens/review/difference_list_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <vector>

#include "screens/review/difference_list.h"

namespace verify {
namespace {

// The row shown `slot` rows below the list's top.
class ShownRowAccessible final : public QAccessibleInterface {
 public:
  ShownRowAccessible(DifferenceList& list, int slot) : list_(&list), slot_(slot) {}

  bool isValid() const override { return !list_.isNull(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(list_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text which) const override {
    return which == QAccessible::Name && isValid() ? list_->RowText(Row()) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect row = list_->RowRect(Row()).intersected(list_->viewport()->rect());
    return {list_->viewport()->mapToGlobal(row.topLeft()), row.size()};
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.selectable = true;
    state.focusable = true;
    if (isValid() && Row() == list_->CurrentRow()) {
      state.selected = true;
      state.focused = list_->hasFocus();
    }
    return state;
  }

 private:
  // Worked out anew on each call: with the scroll bar at 40, slot 3 is row 43, and after one step
  // down the same object is row 44.
  int Row() const { return list_->verticalScrollBar()->value() + slot_; }

  QPointer<DifferenceList> list_;
  int slot_;
};

class DifferenceListAccessible final : public QAccessibleWidget {
 public:
  explicit DifferenceListAccessible(DifferenceList& list)
      : QAccessibleWidget(&list, QAccessible::List) {}
  // An entry is null where a higher slot was asked for before it, hence the test.
  ~DifferenceListAccessible() override {
    for (QAccessibleInterface* row : rows_) {
      if (row) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(row));
    }
  }

  int childCount() const override {
    const int first = List().verticalScrollBar()->value();
    // The extra one is for a row cut off at the bottom: a viewport 205 high with rows of 20 gives
    // 10 + 1 = 11. A row height of 0 is raised to 1 so that the division holds, and near the
    // list's end the rows left after `first` set the limit.
    const int shown = List().viewport()->height() / std::max(1, RowHeight()) + 1;
    return std::max(0, std::min(List().model().rowCount() - first, shown));
  }
  QAccessibleInterface* child(int slot) const override {
    if (slot < 0 || slot >= childCount()) return nullptr;
    // The vector grows but does not shrink when fewer rows are shown, so a slot keeps its object,
    // and the id registered for it, through scrolling and resizing.
    if (rows_.size() <= static_cast<std::size_t>(slot)) rows_.resize(slot + 1);
    if (!rows_[slot]) {
      rows_[slot] = new ShownRowAccessible(List(), slot);
      QAccessible::registerAccessibleInterface(rows_[slot]);
    }
    return rows_[slot];
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t slot = 0; slot < rows_.size(); ++slot) {
      if (rows_[slot] == child) return static_cast<int>(slot);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int slot = 0; slot < childCount(); ++slot) {
      // Both sides are in screen coordinates, and rect() is clipped to the viewport, so the hidden
      // part of a cut-off row is not hit.
      if (child(slot)->rect().contains(x, y)) return child(slot);
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return List().hasFocus() ? child(CurrentSlot()) : nullptr;
  }
  // Negative when the current row is above the top, and past childCount() when it is below the
  // view; child() answers both with null.
  int CurrentSlot() const { return List().CurrentRow() - List().verticalScrollBar()->value(); }

 private:
  DifferenceList& List() const { return static_cast<DifferenceList&>(*widget()); }
  int RowHeight() const { return List().RowRect(0).height(); }

  mutable std::vector<QAccessibleInterface*> rows_;  // owned by Qt's registry once made
};

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
  // Qt offers a factory objects of other classes too; null leaves those to the other factories.
  auto* list = dynamic_cast<DifferenceList*>(object);
  return list ? new DifferenceListAccessible(*list) : nullptr;
}

}  // namespace

void InstallDifferenceListAccessible() {
  // A local static is initialised once, so later calls do not install the factory again.
  static const bool installed = (QAccessible::installFactory(&MakeInterface), true);
  (void)installed;
}

void CurrentRowAnnounced(DifferenceList& list) {
  if (!QAccessible::isActive()) return;
  auto* accessible =
      static_cast<DifferenceListAccessible*>(QAccessible::queryAccessibleInterface(&list));
  // Nothing is announced while the current row is scrolled out of view. For a row in view, this
  // call also makes its object, which the event's child index then leads to.
  if (!accessible || !accessible->child(accessible->CurrentSlot())) return;
  QAccessibleEvent selected(&list, list.hasFocus() ? QAccessible::Focus : QAccessible::Selection);
  selected.setChild(accessible->CurrentSlot());
  QAccessible::updateAccessibility(&selected);
}

}  // namespace verify
