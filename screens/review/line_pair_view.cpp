/*
 * Draws a pair of lines in shared columns and reports clicks as a file and a column. Show()
 * measures the characters once and stores the cells' edges in `lefts_`; painting, hit testing and
 * Cell() all read that table, so they agree on where a column is. Columns count from 1 towards
 * callers, while the vectors start at 0. The widget is as wide as the whole line and is meant to
 * be scrolled by a parent, which is why the row labels are painted at the left edge of the visible
 * part and not at a fixed place.
 */
#include "screens/review/line_pair_view.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "screens/review/shown_text.h"

namespace verify {
namespace {

// From top to bottom, as RowTop() multiplies by these values; RowTop(kRows) is the bottom edge of
// File B's row.
enum Row { kRuler, kFileA, kFileB, kRows };

const QColor kDiffering(255, 214, 102);
const QColor kDifferingFrame(178, 34, 34);

}  // namespace

LinePairView::LinePairView(const QFont& font, QWidget* parent) : QWidget(parent) {
  setFont(font);
  setObjectName(QStringLiteral("linePair"));
  const QFontMetrics metrics(font);
  margin_ = metrics.height() / 3;
  row_height_ = metrics.height() + 2 * margin_;
  label_width_ = metrics.horizontalAdvance(QStringLiteral("B ")) + 2 * margin_;
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  // Has to come last: Show() measures with the three sizes set above, and puts the first entry
  // into `lefts_`, which sizeHint() reads even when there are no columns.
  Clear();
}

void LinePairView::Show(std::vector<ColumnPair> columns) {
  columns_ = std::move(columns);
  shown_a_.clear();
  shown_b_.clear();
  // One entry more than there are columns: labels 30 wide and cells of 12 and 20 give 30, 42, 62,
  // so cell i always lies between entries i and i + 1.
  lefts_.assign(1, label_width_);
  const QFontMetrics metrics(font());
  const int narrowest = metrics.horizontalAdvance(QLatin1Char('0')) + 4;
  for (const ColumnPair& column : columns_) {
    shown_a_.push_back(ShownChar(column.a));
    shown_b_.push_back(ShownChar(column.b));
    // The wider of the two characters sets the width, and the width of a "0" is the least, so that
    // an empty side or a very thin character still leaves a cell to see and click.
    const int width = std::max({narrowest, metrics.horizontalAdvance(shown_a_.back()) + 4,
                                metrics.horizontalAdvance(shown_b_.back()) + 4});
    lefts_.push_back(lefts_.back() + width);
  }
  current_ = 0;
  setMinimumSize(sizeHint());
  // The size is set here because a scroll area that does not resize its widget leaves that to the
  // widget.
  resize(std::max(width(), sizeHint().width()), sizeHint().height());
  updateGeometry();
  update();
}

void LinePairView::SetCurrentColumn(Column column) {
  current_ = column;
  update();
}

QSize LinePairView::sizeHint() const {
  return {lefts_.back() + 2 * margin_, RowTop(kRows) + margin_};
}

QRect LinePairView::Cell(bool file_b, Column column) const {
  // `column` must be from 1 to the number of columns shown; it is not checked here.
  const auto i = static_cast<std::size_t>(column - 1);
  return {lefts_[i], RowTop(file_b ? kFileB : kFileA), lefts_[i + 1] - lefts_[i], row_height_};
}

Column LinePairView::ColumnAt(int x) const {
  // Finds the first edge beyond `x`. With edges 30, 42, 62, an `x` of 42 finds 62 at index 2,
  // which is column 2; below 30 the first edge is found and from 62 on none, and both give 0.
  auto after = std::upper_bound(lefts_.begin(), lefts_.end(), x);
  if (after == lefts_.begin() || after == lefts_.end()) return 0;
  return static_cast<Column>(after - lefts_.begin());
}

void LinePairView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QPalette& colours = palette();
  const QRect exposed = event->rect();
  QFont small = font();
  small.setPointSizeF(font().pointSizeF() * 0.7);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const int left = lefts_[i], right = lefts_[i + 1];
    // Long lines are mostly scrolled out of sight, so only the columns in the exposed part are
    // drawn.
    if (right < exposed.left() || left > exposed.right()) continue;
    const auto column = static_cast<Column>(i) + 1;
    // The ruler: a tick at every column, longer at every fifth, a number at every tenth.
    painter.setPen(colours.color(QPalette::PlaceholderText));
    const int ruler_bottom = RowTop(kFileA) - 1;
    // With a row height of 24 the ticks are 12 at column 10, 8 at column 5 and 3 at the others.
    const int tick = column % 10 == 0 ? row_height_ / 2 : column % 5 == 0 ? row_height_ / 3 : 3;
    painter.drawLine(right - 1, ruler_bottom - tick, right - 1, ruler_bottom);
    if (column % 10 == 0 || column == 1) {
      painter.setFont(small);
      // Starts 40 pixels left of the cell, so that a number of several digits fits over a narrow
      // column and still ends at its tick.
      painter.drawText(QRect(left - 40, RowTop(kRuler), right - left + 40, row_height_ - tick),
                       Qt::AlignRight | Qt::AlignBottom, QString::number(column));
      painter.setFont(font());
    }
    const QRect cell_a(left, RowTop(kFileA), right - left, row_height_);
    const QRect cell_b(left, RowTop(kFileB), right - left, row_height_);
    if (columns_[i].differs) {
      for (const QRect& cell : {cell_a, cell_b}) {
        // An outline drawn with a thin pen reaches one pixel past its rectangle on the right and
        // below; trimming by one keeps the frame inside the cell.
        painter.fillRect(cell.adjusted(0, 1, -1, -1), kDiffering);
        painter.setPen(kDifferingFrame);
        painter.drawRect(cell.adjusted(0, 1, -1, -1));
        painter.drawLine(cell.left() + 2, cell.bottom() - 3, cell.right() - 2, cell.bottom() - 3);
      }
    }
    // Drawn after the fill, which would otherwise cover it, and around both files' cells as one
    // frame.
    if (column == current_) {
      painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
      painter.drawRect(
          QRect(left, RowTop(kFileA), right - left, 2 * row_height_).adjusted(1, 1, -1, -1));
    }
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(cell_a, Qt::AlignCenter, shown_a_[i]);
    painter.drawText(cell_b, Qt::AlignCenter, shown_b_[i]);
  }
  // Last, over the columns scrolled under them, so that each row stays named.
  const int labels_left = LabelsLeft();
  painter.fillRect(QRect(labels_left, 0, label_width_, height()), colours.color(QPalette::Base));
  painter.setPen(colours.color(QPalette::Text));
  painter.drawText(QRect(labels_left + margin_, RowTop(kFileA), label_width_, row_height_),
                   Qt::AlignVCenter, QStringLiteral("A"));
  painter.drawText(QRect(labels_left + margin_, RowTop(kFileB), label_width_, row_height_),
                   Qt::AlignVCenter, QStringLiteral("B"));
}

int LinePairView::LabelsLeft() const { return std::max(0, visibleRegion().boundingRect().left()); }

void LinePairView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (at.x() < LabelsLeft() + label_width_) return;  // a label, over whatever lies under it
  const Column column = ColumnAt(at.x());
  // The rows are half open, so the edge between them belongs to File B alone, and a click on the
  // ruler or in the bottom margin is in neither.
  const bool in_a = at.y() >= RowTop(kFileA) && at.y() < RowTop(kFileB);
  const bool in_b = at.y() >= RowTop(kFileB) && at.y() < RowTop(kRows);
  if (column == 0 || (!in_a && !in_b)) return;
  if (character_clicked) character_clicked(in_b, column);
}

}  // namespace verify
