/*
 * Feeds the differing lines of a review to a Qt view as a table. A cell is worked out when the
 * view asks: the row gives a line number, and the line gives either its decision or the facts
 * counted from its pair of texts, which go through a small cache. The row count is a copy that
 * moves only inside Qt's insert or reset notices, so the view does not meet rows it was not told
 * of, even if the review has found more meanwhile.
 */
#include "screens/review/difference_model.h"

#include <QTimer>
#include <algorithm>
#include <climits>

#include "core/text/texts.h"
#include "screens/platform/qt_text.h"

namespace verify {
namespace {

// A view takes rows as an int.
int RowsOf(std::int64_t rows) { return static_cast<int>(std::min<std::int64_t>(rows, INT_MAX)); }

QString ChoiceText(Choice choice) {
  switch (choice) {
    case Choice::FileA:
      return FromUtf8(texts::kReviewChoseA);
    case Choice::FileB:
      return FromUtf8(texts::kReviewChoseB);
    case Choice::Own:
      break;
  }
  return FromUtf8(texts::kReviewChoseOwn);
}

}  // namespace

DifferenceModel::DifferenceModel(Review& review, std::function<void(const FileError&)> failed)
    : review_(review), failed_(std::move(failed)), rows_(RowsOf(review.Rows())) {}

int DifferenceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int DifferenceModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant DifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // In the order of the Columns enum, whose values are the indexes used here.
  static constexpr std::string_view kTitles[] = {
      texts::kReviewColumnLine, texts::kReviewColumnCase, texts::kReviewColumnCount,
      texts::kReviewColumnFirst, texts::kReviewColumnDecision};
  return FromUtf8(kTitles[section]);
}

QVariant DifferenceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  if (role == Qt::TextAlignmentRole) {
    return index.column() == kDecision ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  const LineNumber line = review_.LineOfRow(index.row());
  switch (index.column()) {
    case kLine:
      return QString::number(line);
    case kCase:
      return QString::number(review_.pair().CaseOf(line));
    case kCount:
    case kFirst: {
      std::optional<LineDifference> difference = DifferenceOfLine(line);
      if (!difference) return {};
      return QString::number(index.column() == kCount ? difference->differing : difference->first);
    }
    case kDecision: {
      const Decision* decision = review_.DecisionFor(line);
      return decision ? ChoiceText(decision->choice) : QString();
    }
  }
  return {};
}

std::optional<LineDifference> DifferenceModel::DifferenceOfLine(LineNumber line) const {
  Facts& facts = cache_[static_cast<std::size_t>(line) % cache_.size()];
  if (facts.line == line) return facts.difference;
  try {
    // If the read throws, the entry is left as it was and the cell stays empty; a later request
    // for the line reads again.
    LinePair pair = review_.Read(line);
    facts = {line, DifferenceOf(pair.a, pair.b)};
    return facts.difference;
  } catch (const FileError& failure) {
    // Told once, outside the painting that asked.
    if (!failure_told_) {
      failure_told_ = true;
      // The failure is copied because the caught object is gone when the timer fires. With the
      // model as context, the call is dropped if the model is destroyed first.
      QTimer::singleShot(0, this, [this, failure] { failed_(failure); });
    }
    return std::nullopt;
  }
}

void DifferenceModel::Grow() {
  const int rows = RowsOf(review_.Rows());
  if (rows <= rows_) return;
  // Qt takes the first and last new row, both included: going from 100 rows to 130 announces 100
  // to 129. New rows are told as added at the end, so the existing ones keep their numbers and the
  // view its place.
  beginInsertRows({}, rows_, rows - 1);
  rows_ = rows;
  endInsertRows();
}

void DifferenceModel::FilterUndecided(bool on) {
  // A full reset, because the filter changes which line a row stands for. The count is taken after
  // the review has switched, and the cache stays valid since it goes by line, not by row.
  beginResetModel();
  review_.ShowUndecidedOnly(on);
  rows_ = RowsOf(review_.Rows());
  endResetModel();
}

void DifferenceModel::Decided(int row) {
  // Only this cell is announced: the other columns come from the files' lines, which a decision
  // does not touch.
  emit dataChanged(this->index(row, kDecision), this->index(row, kDecision));
}

}  // namespace verify
