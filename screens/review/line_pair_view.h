// File A's and File B's line one above the other under a column ruler, each
// column in a cell as wide as the wider of its two characters, so that the
// columns stand in line whatever their widths. A differing column is filled
// and framed, and underlined, so that it reads without colour too; a click
// on a character says which.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/review/line_columns.h"

namespace verify {

class LinePairView final : public QWidget {
 public:
  explicit LinePairView(const QFont& font, QWidget* parent = nullptr);

  void Show(std::vector<ColumnPair> columns);
  void Clear() { Show({}); }
  // The column drawn as the current one, from 1; 0 for none.
  void SetCurrentColumn(Column column);

  // The cell of a column, for File A's line or File B's.
  QRect Cell(bool file_b, Column column) const;
  QSize sizeHint() const override;

  // Called with the character clicked.
  std::function<void(bool file_b, Column column)> character_clicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int RowTop(int row) const { return margin_ + row * row_height_; }
  // The column whose cell holds `x`, from 1; 0 for none.
  Column ColumnAt(int x) const;
  // Where the row labels stand: the left edge of what the scroll area shows.
  int LabelsLeft() const;

  std::vector<ColumnPair> columns_;
  std::vector<QString> shown_a_, shown_b_;
  std::vector<int> lefts_;  // of each cell, and the end of the last
  Column current_ = 0;
  int margin_;
  int label_width_;
  int row_height_;
};

}  // namespace verify
