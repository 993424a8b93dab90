// The list of the differing lines, drawn over the model a screen of rows at
// a time: every row as high as the others, the scroll bar counting rows, and
// nothing kept per row, so that ten million rows cost what ten do. (A
// QTableView's vertical header keeps some bytes for every row, shown or not.)
// One row is current and selected at a time; the column titles are a header
// of Qt's own, which the operator may widen.
#pragma once

#include <QAbstractScrollArea>
#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemModel;
class QHeaderView;
class QStyleOptionViewItem;

namespace verify {

class DifferenceList final : public QAbstractScrollArea {
 public:
  DifferenceList(QAbstractItemModel& model, QWidget* parent = nullptr);

  QAbstractItemModel& model() const { return model_; }
  QHeaderView& header() const { return *header_; }

  // The current row, -1 for none.
  int CurrentRow() const { return current_; }
  // Makes `row` current, clamped to the rows there are, and scrolls to it.
  void SetCurrentRow(int row);
  // The rows drawn, from the first shown; in the viewport's coordinates.
  QRect RowRect(int row) const;
  // What a screen reader reads out for a row: each title with its cell,
  // empty cells left out.
  QString RowText(int row) const;

  // Called after the current row changed by a key, a click or SetCurrentRow;
  // a reset of the model leaves no current row without calling it.
  std::function<void(int row)> current_changed;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;

 private:
  int Rows() const;
  int FirstShown() const;
  // Rows that fit whole in the viewport, at least 1.
  int RowsPerPage() const;
  void Relayout();
  void ScrollTo(int row);
  QStyleOptionViewItem CellOption() const;

  QAbstractItemModel& model_;
  QHeaderView* header_;
  QStyledItemDelegate delegate_;
  int row_height_ = 0;
  int current_ = -1;
};

}  // namespace verify
