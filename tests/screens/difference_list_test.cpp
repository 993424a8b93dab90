// The list of differing lines on its own, over a model of numbered rows: its
// keys and clicks, the current row kept in sight, what a screen reader finds,
// and rows by the billion with nothing kept for each.
#include "screens/review/difference_list.h"

#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QAccessible>
#include <QHeaderView>
#include <QTest>
#include <climits>
#include <vector>

namespace verify {
namespace {

// Row r shows r + 1 and r + 2 in its two columns.
class NumberedRows final : public QAbstractTableModel {
 public:
  explicit NumberedRows(int rows) : rows_(rows) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    // A valid parent is a cell of this flat table and has no children; returning rows_ for it
    // would describe a tree.
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 2;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // Widened before adding, because the last row of the largest model, INT_MAX - 1, shows INT_MAX
    // + 1 = 2147483648 in its second column, which an int cannot hold.
    return QString::number(static_cast<qint64>(index.row()) + 1 + index.column());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("行") : QStringLiteral("次");
  }
  void Reset(int rows) {
    // The count changes between the begin and end calls, which is how an attached view learns that
    // its rows and indexes no longer hold.
    beginResetModel();
    rows_ = rows;
    endResetModel();
  }

 private:
  int rows_;
};

// Shows a list over the numbered rows and records in told each row that current_changed reports,
// so that tests can check the moves as well as the final row.
class DifferenceListTest : public ::testing::Test {
 protected:
  explicit DifferenceListTest(int rows = 100) : model(rows), list(model) {
    list.current_changed = [this](int row) { told.push_back(row); };
    list.resize(300, 200);
    list.show();
    // The tests measure the viewport and click in it, so they wait until the window is really on
    // the display.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
  }

  // Whether the whole of the current row is in the viewport.
  bool CurrentInSight() {
    return list.viewport()->rect().contains(list.RowRect(list.CurrentRow()));
  }
  // The whole rows that fit, rounded down: a viewport of 190 pixels with rows of 20 would give 9.
  // The paging keys are expected to move by this many rows.
  int Page() { return list.viewport()->height() / list.RowRect(0).height(); }

  // Declared before list, which is built on it: members are made in this order and destroyed in
  // reverse, so the model outlives its view.
  NumberedRows model;
  DifferenceList list;
  std::vector<int> told;
};

TEST_F(DifferenceListTest, KeysAndClicksMoveTheCurrentRowAndKeepItInSight) {
  ASSERT_EQ(list.CurrentRow(), -1);
  const int page = Page();
  // The click on row 2 below comes after the list is back at the top, and needs that row inside
  // the viewport.
  ASSERT_GT(page, 2);
  // From no current row, the first Down goes to row 0. With a page of 9, the paging steps go from
  // 0 to 9, 18 and back to 9. Keys that would pass row 0 or row 99 stop there.
  const struct {
    Qt::Key key;
    int row;
  } steps[] = {
      {Qt::Key_Down, 0},      {Qt::Key_Down, 1},        {Qt::Key_Up, 0},
      {Qt::Key_Up, 0},        {Qt::Key_PageDown, page}, {Qt::Key_PageDown, 2 * page},
      {Qt::Key_PageUp, page}, {Qt::Key_End, 99},        {Qt::Key_PageDown, 99},
      {Qt::Key_Down, 99},     {Qt::Key_Home, 0},        {Qt::Key_PageUp, 0},
  };
  std::vector<int> expected_told;
  for (const auto& step : steps) {
    SCOPED_TRACE(QTest::toString(step.key));
    // Worked out before the key press, which changes CurrentRow. Four of the twelve steps stay
    // where they are, so told ends with eight rows.
    const bool moves = step.row != list.CurrentRow();
    QTest::keyClick(&list, step.key);
    EXPECT_EQ(list.CurrentRow(), step.row);
    EXPECT_TRUE(CurrentInSight());
    if (moves) expected_told.push_back(step.row);
  }
  EXPECT_EQ(told, expected_told) << "told once for each move, never for staying";

  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.RowRect(2).center());
  EXPECT_EQ(list.CurrentRow(), 2);
  list.SetCurrentRow(1000);
  EXPECT_EQ(list.CurrentRow(), 99) << "clamped to the last row";
  EXPECT_TRUE(CurrentInSight());
}

TEST_F(DifferenceListTest, GrowsWithTheModelAndForgetsTheCurrentRowOnAReset) {
  list.SetCurrentRow(5);
  model.Reset(3);
  EXPECT_EQ(list.CurrentRow(), -1);
  EXPECT_EQ(told, std::vector<int>({5})) << "a reset is not a move";
  // RowRect also answers for a row past the end, which gives a point where the three remaining
  // rows do not reach.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.RowRect(10).center());
  EXPECT_EQ(list.CurrentRow(), -1) << "below the last row";
  QTest::keyClick(&list, Qt::Key_End);
  EXPECT_EQ(list.CurrentRow(), 2);
}

TEST_F(DifferenceListTest, AScreenReaderFindsTheShownRowsAndTheCurrentOne) {
  list.setAccessibleName(QStringLiteral("一覧"));
  list.setFocus();
  list.SetCurrentRow(1);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::List);
  EXPECT_EQ(accessible->text(QAccessible::Name), "一覧");
  ASSERT_GE(accessible->childCount(), Page());
  // A row cut off at the bottom edge may be counted too, hence the one above a page.
  EXPECT_LE(accessible->childCount(), Page() + 1) << "the rows shown, not every row";
  QAccessibleInterface* second = accessible->child(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->role(), QAccessible::ListItem);
  // Row 1 shows 1 + 1 = 2 and 1 + 2 = 3, each read after its column's header.
  EXPECT_EQ(second->text(QAccessible::Name), "行 2、次 3");
  EXPECT_TRUE(second->state().selected);
  EXPECT_FALSE(accessible->child(0)->state().selected);
  EXPECT_EQ(accessible->indexOfChild(second), 1);
  EXPECT_EQ(second->parent(), accessible);

  QTest::keyClick(&list, Qt::Key_End);
  const int last = accessible->childCount() - 1;
  EXPECT_EQ(accessible->child(last)->text(QAccessible::Name), "行 100、次 101")
      << "the slots follow the rows scrolled to";
}

// As many rows as rowCount can return. The last is INT_MAX - 1, and its distance from the top in
// pixels, row times height, no longer fits an int.
class ABillionRows : public DifferenceListTest {
 protected:
  ABillionRows() : DifferenceListTest(INT_MAX) {}
};

TEST_F(ABillionRows, AreShownWithoutAnythingKeptPerRow) {
  QTest::keyClick(&list, Qt::Key_End);
  EXPECT_EQ(list.CurrentRow(), INT_MAX - 1);
  EXPECT_TRUE(CurrentInSight());
  EXPECT_EQ(list.RowText(INT_MAX - 1), "行 2147483647、次 2147483648");
  list.grab();  // drawn at the end
  QTest::keyClick(&list, Qt::Key_PageUp);
  EXPECT_EQ(list.CurrentRow(), INT_MAX - 1 - Page());
}

}  // namespace
}  // namespace verify
