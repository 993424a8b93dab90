// The review window: the list of the pair's differing lines, the selected
// line of both files with its differing characters marked, and the decision
// for it. A window of its own, beside the screens, resizable, open until it
// is closed or the program ends.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <string>

#include "core/review/review.h"
#include "core/run/comparison.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace verify {

class DifferenceList;
class DifferenceModel;
class LinePairView;

class ReviewWindow final : public QMainWindow {
 public:
  // Opens the review of the run's pair, its lines shown in `line_font`.
  // Throws FileError: Changed where a file is not as the run found it or
  // the decisions kept are another pair's; DecisionsError where they do not read.
  ReviewWindow(Comparison& run, const QFont& line_font);
  ~ReviewWindow() override;

  // The current row, -1 for none.
  int CurrentRow() const;
  void GoToRow(int row);
  void NextDifference() { GoToRow(CurrentRow() + 1); }
  void PreviousDifference() { GoToRow(std::max(0, CurrentRow() - 1)); }
  // The first row shown at or after line `number`, or after the start of case `number`.
  void GoTo(bool to_case, LineNumber number);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* MakeListPart();
  QWidget* MakeLinePart(const QFont& line_font);
  void BindKeys();
  void Refresh();
  void ShowCurrentLine();
  void ShowContext(LineNumber line);
  void ShowPosition(Column column);
  void GoToTyped();

  void Take(Choice choice);
  void TakeTyped();
  void TakeCharacter(bool file_b, Column column);
  void Decide(Choice choice, std::string own = {});
  void SetDraft(std::string draft);

  // Reports a file that changed or could not be read, and closes.
  void Failed(const FileError& failure);

  Comparison& run_;
  std::unique_ptr<Review> review_;
  DifferenceModel* model_;
  QTimer growing_;
  bool failed_ = false;

  QLabel* count_;
  QCheckBox* undecided_only_;
  QComboBox* go_to_kind_;
  QLineEdit* go_to_;
  DifferenceList* list_;
  LinePairView* pair_view_;
  QScrollArea* pair_scroll_;
  QCheckBox* context_on_;
  QPlainTextEdit* context_;
  QLineEdit* own_;
  QLabel* position_;
  QPushButton* save_reconciled_;

  LineNumber line_ = 0;  // shown, 0 for none
  LinePair pair_;
  std::string draft_;  // the text taken character by character, in code page 932
};

}  // namespace verify
