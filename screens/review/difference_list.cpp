/*
 * Draws a table by hand from the model, asking it only for the cells of the rows being painted.
 * Relayout works out the row height, the header's place and the scroll ranges, and runs again
 * whenever the size, font, style, sections or row count change; painting, hit testing and paging
 * all rest on its numbers. Keys and clicks meet in SetCurrentRow, which scrolls, repaints, tells
 * assistive tools and then calls the listener. The vertical scroll bar's value is the first row
 * shown, while the horizontal one counts pixels.
 */
#include "screens/review/difference_list.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "screens/review/difference_list_accessible.h"

namespace verify {

DifferenceList::DifferenceList(QAbstractItemModel& model, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), header_(new QHeaderView(Qt::Horizontal, this)) {
  InstallDifferenceListAccessible();
  setFocusPolicy(Qt::WheelFocus);
  setBackgroundRole(QPalette::Base);
  viewport()->setBackgroundRole(QPalette::Base);
  header_->setModel(&model_);
  header_->setSectionsClickable(false);
  header_->setStretchLastSection(true);
  header_->setFocusPolicy(Qt::NoFocus);
  verticalScrollBar()->setSingleStep(1);

  const auto relayout = [this] {
    Relayout();
    viewport()->update();
  };
  connect(header_, &QHeaderView::sectionResized, this, relayout);
  connect(header_, &QHeaderView::geometriesChanged, this, relayout);
  connect(&model_, &QAbstractItemModel::rowsInserted, this, relayout);
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, relayout);
  // A row number from before the reset may point at another line or at none, so it is dropped
  // before the redraw.
  connect(&model_, &QAbstractItemModel::modelReset, this, [this, relayout] {
    current_ = -1;
    relayout();
  });
  connect(&model_, &QAbstractItemModel::dataChanged, viewport(), [this] { viewport()->update(); });
  Relayout();
}

int DifferenceList::Rows() const { return model_.rowCount(); }

int DifferenceList::FirstShown() const { return verticalScrollBar()->value(); }

// A height of 205 with rows of 20 gives 10. The row height is 0 until Relayout has set it, so
// Relayout must do that before it calls this.
int DifferenceList::RowsPerPage() const { return std::max(1, viewport()->height() / row_height_); }

// With row 10 shown first and rows 20 high, row 12 starts at y 40; rows above the first shown get
// a negative y.
QRect DifferenceList::RowRect(int row) const {
  return {-horizontalScrollBar()->value(), (row - FirstShown()) * row_height_, header_->length(),
          row_height_};
}

QString DifferenceList::RowText(int row) const {
  if (row < 0 || row >= Rows()) return {};
  QStringList cells;
  for (int column = 0; column < model_.columnCount(); ++column) {
    const QString cell = model_.index(row, column).data().toString();
    if (!cell.isEmpty())
      cells.append(model_.headerData(column, Qt::Horizontal).toString() + u' ' + cell);
  }
  return cells.join(QStringLiteral("、"));
}

QStyleOptionViewItem DifferenceList::CellOption() const {
  QStyleOptionViewItem option;
  option.initFrom(viewport());
  // The focus frame goes round the whole row in paintEvent, so no cell may draw one of its own.
  option.state &= ~QStyle::State_HasFocus;
  if (!isActiveWindow()) option.state &= ~QStyle::State_Active;
  option.widget = this;
  option.font = font();
  option.fontMetrics = fontMetrics();
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option.textElideMode = Qt::ElideRight;
  option.showDecorationSelected =
      style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this) != 0;
  return option;
}

void DifferenceList::Relayout() {
  // As high as the style makes a table's rows, or as a cell of digits
  // needs where the font is larger, with the grid line below it.
  QStyleOptionViewItem sample = CellOption();
  // Without this flag the style would leave the text out of the size it works out.
  sample.features |= QStyleOptionViewItem::HasDisplay;
  sample.text = QStringLiteral("0");
  row_height_ = std::max(
      style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeVertical, nullptr, this),
      style()->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), this).height() + 1);

  const int header_height = header_->sizeHint().height();
  // New margins resize the viewport, which leads back here through resizeEvent; setting them only
  // on a change ends that circle.
  if (viewportMargins().top() != header_height) setViewportMargins(0, header_height, 0, 0);
  const QRect shown = viewport()->geometry();
  header_->setGeometry(shown.left(), shown.top() - header_height, shown.width(), header_height);

  const int page = RowsPerPage();
  verticalScrollBar()->setPageStep(page);
  // The maximum is the first row of the last full page: 100 rows at 10 a page give 90. A list that
  // fits gives 0.
  verticalScrollBar()->setRange(0, std::max(0, Rows() - page));
  horizontalScrollBar()->setPageStep(shown.width());
  horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
  horizontalScrollBar()->setRange(0, std::max(0, header_->length() - shown.width()));
}

// Scrolls no further than needed: with rows 5 to 14 shown, row 20 sets the value to 11, which
// makes it the last whole row.
void DifferenceList::ScrollTo(int row) {
  const int first = FirstShown();
  if (row < first) {
    verticalScrollBar()->setValue(row);
  } else if (row >= first + RowsPerPage()) {
    verticalScrollBar()->setValue(row - RowsPerPage() + 1);
  }
}

void DifferenceList::SetCurrentRow(int row) {
  // An empty list gives -1 here, and the call then changes nothing.
  row = std::min(row, Rows() - 1);
  if (row < 0) return;
  ScrollTo(row);
  // Checked after scrolling, so that choosing the current row again brings it back into view
  // without announcing it twice.
  if (row == current_) return;
  // Set before the announcement and the listener, which may both ask for the current row.
  current_ = row;
  viewport()->update();
  CurrentRowAnnounced(*this);
  if (current_changed) current_changed(row);
}

void DifferenceList::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QStyleOptionViewItem option = CellOption();
  const QColor grid = QColor::fromRgba(
      static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  const int rows = Rows();
  int bottom = 0;
  for (int row = FirstShown(); row < rows; ++row) {
    const QRect line = RowRect(row);
    // Stopping below the area to be repainted ties the cost to the height of the viewport and not
    // to the number of rows.
    if (line.top() > event->rect().bottom()) break;
    bottom = line.bottom();
    // Goes by the order on screen; the model is asked by the logical column, which differs once
    // sections are moved.
    for (int visual = 0; visual < header_->count(); ++visual) {
      const int column = header_->logicalIndex(visual);
      if (header_->isSectionHidden(column)) continue;
      QStyleOptionViewItem cell = option;
      // One pixel less each way leaves room for the grid lines at the right and below.
      cell.rect = QRect(header_->sectionViewportPosition(column), line.top(),
                        header_->sectionSize(column) - 1, row_height_ - 1);
      if (row == current_) cell.state |= QStyle::State_Selected;
      delegate_.paint(&painter, cell, model_.index(row, column));
    }
    painter.setPen(grid);
    painter.drawLine(line.left(), line.bottom(), line.right(), line.bottom());
    if (row == current_ && hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      // Keeps the frame off the grid line at the bottom of the row.
      focus.rect = line.adjusted(0, 0, 0, -1);
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
      focus.backgroundColor = option.palette.color(QPalette::Highlight);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }
  // No row was painted, so there are no cells for column lines to divide.
  if (bottom == 0) return;
  painter.setPen(grid);
  for (int visual = 0; visual < header_->count(); ++visual) {
    const int column = header_->logicalIndex(visual);
    if (header_->isSectionHidden(column)) continue;
    const int right = header_->sectionViewportPosition(column) + header_->sectionSize(column) - 1;
    painter.drawLine(right, 0, right, bottom);
  }
}

void DifferenceList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
}

void DifferenceList::keyPressEvent(QKeyEvent* event) {
  int row = current_;
  switch (event->key()) {
    case Qt::Key_Up:
      --row;
      break;
    case Qt::Key_Down:
      ++row;
      break;
    case Qt::Key_PageUp:
      row -= RowsPerPage();
      break;
    case Qt::Key_PageDown:
      row += RowsPerPage();
      break;
    case Qt::Key_Home:
      row = 0;
      break;
    case Qt::Key_End:
      row = Rows() - 1;
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  // With no current row, Up gives -2 and Down gives 0, and both end at the first row.
  // SetCurrentRow limits the other end.
  SetCurrentRow(std::max(row, 0));
  event->accept();
}

void DifferenceList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  const int y = event->position().toPoint().y();
  if (y < 0) return;
  // With rows 20 high, y 45 falls in the third row shown, FirstShown() + 2. A click below the last
  // row leaves the current one as it is.
  const int row = FirstShown() + y / row_height_;
  if (row < Rows()) SetCurrentRow(row);
  event->accept();
}

// The vertical distance is in rows, not pixels, so the viewport is repainted and not shifted. The
// header has to be moved along by hand to stay above its columns.
void DifferenceList::scrollContentsBy(int dx, int /*dy*/) {
  if (dx != 0) header_->setOffset(horizontalScrollBar()->value());
  viewport()->update();
}

void DifferenceList::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
      // The row and header heights come from the font and the style, so both are measured again;
      // activation changes only the colours.
      Relayout();
      viewport()->update();
      break;
    case QEvent::ActivationChange:
      viewport()->update();
      break;
    default:
      break;
  }
}

}  // namespace verify
