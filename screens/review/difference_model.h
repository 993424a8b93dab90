// The list of differing lines over the review's index: a row is made when it
// is shown, and its columns counted then, from the line pair read for it;
// nothing is held per row but a small cache of the rows last shown.
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <functional>
#include <optional>

#include "core/review/line_columns.h"
#include "core/review/review.h"

namespace verify {

class DifferenceModel final : public QAbstractTableModel {
 public:
  enum Columns { kLine, kCase, kCount, kFirst, kDecision, kColumns };

  // `failed` is called, once control is back in the event loop, where a
  // line could not be read.
  DifferenceModel(Review& review, std::function<void(const FileError&)> failed);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  LineNumber LineOfRow(int row) const { return review_.LineOfRow(row); }
  // Takes in the rows the index has found since.
  void Grow();
  void FilterUndecided(bool on);
  // After a decision on the line of `row`: its row shows it.
  void Decided(int row);

 private:
  struct Facts {
    LineNumber line = 0;
    LineDifference difference;
  };
  // The columns of `line`, read once while it stays in the cache.
  std::optional<LineDifference> DifferenceOfLine(LineNumber line) const;

  Review& review_;
  std::function<void(const FileError&)> failed_;
  int rows_ = 0;
  mutable std::array<Facts, 512> cache_{};  // by line, as many as a few screens of rows
  mutable bool failure_told_ = false;
};

}  // namespace verify
