/*
 * Runs the window in which differing lines are gone through and decided one by one. A timer calls
 * Refresh(), which takes in the rows found so far until the index is done. A change of the current
 * row leads to ShowCurrentLine(), which loads `line_`, `pair_` and `draft_`; the buttons, the text
 * field and clicks on characters work on these three, and all end in Decide(), which stores the
 * choice and refreshes the list and the counts. A failure to read the files goes to Failed(),
 * which reports one and closes the window.
 */
#include "screens/review/review_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/review/decisions_file.h"
#include "core/review/review_saving.h"
#include "core/run/failure_cause.h"
#include "core/text/texts.h"
#include "screens/platform/app_icon.h"
#include "screens/platform/qt_text.h"
#include "screens/review/difference_list.h"
#include "screens/review/difference_model.h"
#include "screens/review/line_pair_view.h"
#include "screens/review/shown_text.h"

namespace verify {
namespace {

// How often the list takes in what the index found meanwhile.
constexpr int kGrowInterval = 100;  // ms
// Of a case's other lines, no more than this many on each side are shown.
constexpr LineNumber kMostContextLines = 50;

QPushButton* MakeButton(const char* name, std::string_view caption, QWidget* parent) {
  auto* button = new QPushButton(FromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// Changed and Open have texts of their own; the remaining kinds are told as a failed read.
std::string_view MessageFor(const FileError& failure) {
  if (failure.kind() == FileError::Kind::Changed) return texts::kFileChanged;
  if (failure.kind() == FileError::Kind::Open) return texts::kFileNotFound;
  return texts::kReadFailed;
}

}  // namespace

ReviewWindow::ReviewWindow(Comparison& run, const QFont& line_font)
    : run_(run),
      review_(std::make_unique<Review>(run.files.io(), ReviewedPair::Of(run.state), run.review)) {
  setObjectName(QStringLiteral("frmReview"));
  setWindowTitle(FromUtf8(texts::kReviewCaption) + QStringLiteral(" - ") +
                 FromUtf8(run.state.FileAPath));
  setWindowIcon(AppIcon());
  // Closing only hides the window; the object stays until its owner deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);

  model_ = new DifferenceModel(*review_, [this](const FileError& failure) { Failed(failure); });
  // Hands the model to the window, which deletes it along with its other children.
  model_->setParent(this);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* splitter = new QSplitter(Qt::Vertical, central);
  splitter->addWidget(MakeListPart());
  splitter->addWidget(MakeLinePart(line_font));
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  layout->addWidget(splitter);
  setCentralWidget(central);
  position_ = new QLabel(this);
  position_->setObjectName(QStringLiteral("lblPosition"));
  // In line with the list above it, not against the window's edge.
  position_->setContentsMargins(layout->contentsMargins().left(), 0, 0, 0);
  statusBar()->addWidget(position_);
  // Needs `undecided_only_` and `go_to_`, so it follows the two parts that make them.
  BindKeys();
  resize(900, 640);

  connect(&growing_, &QTimer::timeout, this, [this] { Refresh(); });
  growing_.start(kGrowInterval);
  // Run at once so as not to wait for the first tick, and last because it uses the widgets made
  // above, such as the count and the save button.
  Refresh();
}

ReviewWindow::~ReviewWindow() = default;

QWidget* ReviewWindow::MakeListPart() {
  auto* part = new QWidget(this);
  auto* layout = new QVBoxLayout(part);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  count_ = new QLabel(part);
  count_->setObjectName(QStringLiteral("lblCount"));
  bar->addWidget(count_, 1);
  undecided_only_ = new QCheckBox(FromUtf8(texts::kReviewUndecidedOnly), part);
  undecided_only_->setObjectName(QStringLiteral("chkUndecided"));
  bar->addWidget(undecided_only_);
  bar->addWidget(new QLabel(FromUtf8(texts::kReviewGoTo), part));
  go_to_kind_ = new QComboBox(part);
  go_to_kind_->setObjectName(QStringLiteral("cboGoTo"));
  go_to_kind_->addItems({FromUtf8(texts::kReviewGoToLine), FromUtf8(texts::kReviewGoToCase)});
  bar->addWidget(go_to_kind_);
  go_to_ = new QLineEdit(part);
  go_to_->setObjectName(QStringLiteral("txtGoTo"));
  go_to_->setMaximumWidth(120);
  bar->addWidget(go_to_);
  layout->addLayout(bar);

  list_ = new DifferenceList(*model_, part);
  list_->setObjectName(QStringLiteral("lstDifferences"));
  list_->setAccessibleName(FromUtf8(texts::kReviewListName));
  list_->setAccessibleDescription(FromUtf8(texts::kReviewListDescription));
  layout->addWidget(list_);

  connect(undecided_only_, &QCheckBox::toggled, this, [this](bool on) {
    // Copied first, because `line_` follows the current row and the reset may move that. Row
    // numbers mean other lines after the filter changes, so the place is found again by line: if
    // the line itself is no longer listed, the next one that is becomes current.
    const LineNumber line = line_;
    model_->FilterUndecided(on);
    GoTo(false, line);
  });
  connect(go_to_, &QLineEdit::returnPressed, this, [this] { GoToTyped(); });
  // The row passed is not used; ShowCurrentLine() asks the list for it.
  list_->current_changed = [this](int) { ShowCurrentLine(); };
  return part;
}

QWidget* ReviewWindow::MakeLinePart(const QFont& line_font) {
  auto* part = new QWidget(this);
  auto* layout = new QVBoxLayout(part);
  layout->setContentsMargins(0, 0, 0, 0);
  pair_view_ = new LinePairView(line_font, part);
  auto* scroll = new QScrollArea(part);
  pair_scroll_ = scroll;
  scroll->setObjectName(QStringLiteral("scrLinePair"));
  scroll->setBackgroundRole(QPalette::Base);
  scroll->setWidget(pair_view_);
  // The view keeps its labels at the left of what is seen: drawn anew, not
  // moved along with the columns.
  connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, pair_view_,
          qOverload<>(&QWidget::update));
  scroll->setWidgetResizable(false);
  // Equal least and greatest heights fix the area at the height of one pair plus 24 pixels.
  // Measuring once is enough, as the view's height depends on its font and not on the line shown.
  scroll->setMinimumHeight(pair_view_->sizeHint().height() + 24);
  scroll->setMaximumHeight(pair_view_->sizeHint().height() + 24);
  layout->addWidget(scroll);
  auto* hint = new QLabel(FromUtf8(texts::kReviewClickHint), part);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  auto* own_row = new QHBoxLayout;
  own_row->addWidget(new QLabel(FromUtf8(texts::kReviewOwnLabel), part));
  own_ = new QLineEdit(part);
  own_->setObjectName(QStringLiteral("txtOwn"));
  own_->setFont(line_font);
  own_row->addWidget(own_, 1);
  QPushButton* take_own = MakeButton("cmdTakeOwn", texts::kReviewTakeOwn, part);
  own_row->addWidget(take_own);
  layout->addLayout(own_row);

  auto* buttons = new QHBoxLayout;
  QPushButton* take_a = MakeButton("cmdTakeA", texts::kReviewTakeA, part);
  QPushButton* take_b = MakeButton("cmdTakeB", texts::kReviewTakeB, part);
  buttons->addWidget(take_a);
  buttons->addWidget(take_b);
  buttons->addStretch(1);
  context_on_ = new QCheckBox(FromUtf8(texts::kReviewContext), part);
  context_on_->setObjectName(QStringLiteral("chkContext"));
  buttons->addWidget(context_on_);
  layout->addLayout(buttons);
  auto* saving = new QHBoxLayout;
  saving->addStretch(1);
  save_reconciled_ = MakeButton("cmdSaveReconciled", texts::kReviewSaveReconciled, part);
  // The count of undecided lines is known once every line is indexed.
  save_reconciled_->setEnabled(false);
  QPushButton* save_audit = MakeButton("cmdSaveAudit", texts::kReviewSaveAudit, part);
  saving->addWidget(save_reconciled_);
  saving->addWidget(save_audit);
  layout->addLayout(saving);
  connect(save_reconciled_, &QPushButton::clicked, this,
          [this] { SaveReconciledAs(run_, *review_); });
  connect(save_audit, &QPushButton::clicked, this, [this] { SaveAuditLogAs(run_, *review_); });

  context_ = new QPlainTextEdit(part);
  context_->setObjectName(QStringLiteral("txtContext"));
  context_->setReadOnly(true);
  context_->setLineWrapMode(QPlainTextEdit::NoWrap);
  context_->setFont(line_font);
  // Matches the unticked box; ticking it shows the field.
  context_->hide();
  layout->addWidget(context_, 1);

  pair_view_->character_clicked = [this](bool file_b, Column column) {
    TakeCharacter(file_b, column);
  };
  connect(take_a, &QPushButton::clicked, this, [this] { Take(Choice::FileA); });
  connect(take_b, &QPushButton::clicked, this, [this] { Take(Choice::FileB); });
  connect(take_own, &QPushButton::clicked, this, [this] { TakeTyped(); });
  connect(own_, &QLineEdit::returnPressed, this, [this] { TakeTyped(); });
  connect(context_on_, &QCheckBox::toggled, this, [this](bool on) {
    context_->setVisible(on);
    // Filled when the box is ticked and emptied when it is not, since ShowContext() looks at the
    // box itself.
    ShowContext(line_);
  });
  return part;
}

void ReviewWindow::BindKeys() {
  const std::pair<QKeySequence, void (ReviewWindow::*)()> keys[] = {
      {QKeySequence(Qt::Key_F8), &ReviewWindow::NextDifference},
      {QKeySequence(Qt::CTRL | Qt::Key_Down), &ReviewWindow::NextDifference},
      {QKeySequence(Qt::SHIFT | Qt::Key_F8), &ReviewWindow::PreviousDifference},
      {QKeySequence(Qt::CTRL | Qt::Key_Up), &ReviewWindow::PreviousDifference},
  };
  // Connected with the window as receiver, so the keys work whichever of its widgets has the
  // focus.
  for (const auto& [key, action] : keys) {
    connect(new QShortcut(key, this), &QShortcut::activated, this, action);
  }
  // Toggles the box rather than the filter, so the key and a click take the same path and the tick
  // stays right.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), this), &QShortcut::activated,
          undecided_only_, &QCheckBox::toggle);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this), &QShortcut::activated, this,
          [this] {
            go_to_->setFocus();
            go_to_->selectAll();
          });
}

void ReviewWindow::Refresh() {
  // A failure already told must not be told again by a late call, and the window is closing then
  // anyway.
  if (failed_) return;
  if (std::optional<FileError> failure = review_->failure()) return Failed(*failure);
  model_->Grow();
  const DifferenceIndex::Progress progress = review_->progress();
  if (progress.done) growing_.stop();
  // Decide() calls this too, after the timer has stopped, so the button and the counts are set
  // from the progress every time and not only at the end of the search.
  save_reconciled_->setEnabled(progress.done);
  count_->setText(FromUtf8(texts::kReviewCountBefore) + QString::number(progress.differing) +
                  FromUtf8(texts::kReviewCountMiddle) + QString::number(review_->Undecided()) +
                  FromUtf8(texts::kReviewCountAfter) +
                  (progress.done ? QString() : FromUtf8(texts::kReviewSearching)));
  // Until a row is current the first one is tried on each call, so the first difference found
  // comes up without a click; afterwards the user's place is left alone.
  if (CurrentRow() < 0) GoToRow(0);
}

int ReviewWindow::CurrentRow() const { return list_->CurrentRow(); }

void ReviewWindow::GoToRow(int row) { list_->SetCurrentRow(row); }

void ReviewWindow::GoTo(bool to_case, LineNumber number) {
  // A case is turned into its first line: with 10 lines to a case, case 3 starts at (3 - 1) * 10 +
  // 1 = 21. A line of 0, which stands for no current line, is raised to 1.
  const LineNumber line =
      to_case ? (number - 1) * review_->pair().case_lines + 1 : std::max<LineNumber>(number, 1);
  std::optional<std::int64_t> row = review_->RowAtOrAfter(line);
  if (!row) {
    // Before the end: the last row; none at all: nothing to show.
    if (model_->rowCount() > 0) GoToRow(model_->rowCount() - 1);
    return;
  }
  GoToRow(static_cast<int>(*row));
}

void ReviewWindow::GoToTyped() {
  bool number = false;
  // Text that is no whole number, or one too large, leaves `number` false. The entry is then
  // selected so that it can be typed over, and the list does not move.
  const LineNumber typed = go_to_->text().trimmed().toLongLong(&number);
  if (!number || typed < 1) {
    go_to_->selectAll();
    return;
  }
  // Index 1 is the case entry, by the order in which MakeListPart() adds the two items.
  GoTo(go_to_kind_->currentIndex() == 1, typed);
  list_->setFocus();
}

void ReviewWindow::ShowCurrentLine() {
  const int row = CurrentRow();
  line_ = row < 0 ? 0 : model_->LineOfRow(row);
  if (line_ == 0) {
    pair_view_->Clear();
    own_->clear();
    ShowPosition(0);
    return;
  }
  try {
    pair_ = review_->Read(line_);
  } catch (const FileError& failure) {
    return Failed(failure);
  }
  const LineDifference difference = DifferenceOf(pair_.a, pair_.b);
  pair_view_->Show(PairColumns(pair_.a, pair_.b));
  pair_view_->SetCurrentColumn(difference.first);
  // Cell() takes columns from 1, so a `first` of 0 must not reach it.
  if (difference.first > 0) {
    const QRect cell = pair_view_->Cell(false, difference.first);
    // The margin of four cells on either side keeps some of the text around the difference in
    // sight.
    pair_scroll_->ensureVisible(cell.center().x(), cell.center().y(), 4 * cell.width(), 0);
  }
  const Decision* decision = review_->DecisionFor(line_);
  // Without a decision the draft starts as File A's line, and clicks on characters then change it
  // column by column.
  SetDraft(decision ? decision->Chosen() : pair_.a);
  // At the first difference, not at the end of a long line: a column is one
  // character of the text shown.
  own_->setCursorPosition(difference.first > 0 ? static_cast<int>(difference.first - 1) : 0);
  ShowPosition(difference.first);
  ShowContext(line_);
}

void ReviewWindow::ShowPosition(Column column) {
  // Tests `line_` and not the argument: with no line there is no case to name either.
  if (line_ == 0) {
    position_->clear();
    return;
  }
  position_->setText(FromUtf8(texts::kReviewPosition) + QString::number(line_) +
                     FromUtf8(texts::kReviewPositionCase) +
                     QString::number(review_->pair().CaseOf(line_)) +
                     FromUtf8(texts::kReviewPositionColumn) + QString::number(column));
}

void ReviewWindow::ShowContext(LineNumber line) {
  if (!context_on_->isChecked() || line == 0) {
    context_->clear();
    return;
  }
  const ReviewedPair& pair = review_->pair();
  const LineNumber first = (pair.CaseOf(line) - 1) * pair.case_lines + 1;
  const LineNumber from = std::max(first, line - kMostContextLines);
  const LineNumber to =
      std::min({first + pair.case_lines - 1, line + kMostContextLines, review_->progress().lines});
  QString text;
  try {
    for (LineNumber other = from; other <= to; ++other) {
      // The current line is already in `pair_`, so it is not read a second time.
      const LinePair lines = other == line ? pair_ : review_->Read(other);
      const QString mark = other == line ? QStringLiteral("▶") : QStringLiteral("　");
      text += mark + QString::number(other) + QStringLiteral(" A: ") + ShownLine(lines.a) + u'\n' +
              mark + QString::number(other) + QStringLiteral(" B: ") + ShownLine(lines.b) + u'\n';
    }
  } catch (const FileError& failure) {
    return Failed(failure);
  }
  // Set only once every line has been read, so a failure on the way does not leave half a context
  // on show.
  context_->setPlainText(text);
}

void ReviewWindow::SetDraft(std::string draft) {
  // The draft is kept in the files' encoding, as Decide() compares and stores it, while the field
  // gets the form made for showing.
  draft_ = std::move(draft);
  own_->setText(ShownLine(draft_));
}

void ReviewWindow::Take(Choice choice) {
  if (line_ == 0) return;
  // Called with one of the two files only; an own text goes through TakeTyped() or
  // TakeCharacter().
  SetDraft(choice == Choice::FileA ? pair_.a : pair_.b);
  Decide(choice);
}

void ReviewWindow::TakeTyped() {
  if (line_ == 0) return;
  std::optional<std::string> typed = Cp932Of(own_->text());
  // A text that cannot be written in CP932 decides nothing and stays in the field to be corrected.
  if (!typed) {
    run_.services.ShowMessage(texts::kReviewOwnNotCp932, MessageStyle::Warning,
                              texts::kReviewTitle);
    return;
  }
  // Set directly and not through SetDraft(), which would write the field anew and move the cursor
  // while the user is typing there.
  draft_ = *typed;
  Decide(Choice::Own, *typed);
}

void ReviewWindow::TakeCharacter(bool file_b, Column column) {
  if (line_ == 0) return;
  const std::vector<cp932::Char> chars = SplitChars(file_b ? pair_.b : pair_.a);
  // The view has as many columns as the longer line, so a click can fall past the end of the
  // shorter: with 5 characters in File A and 8 in File B, column 7 of File A has nothing to take.
  if (column > static_cast<Column>(chars.size())) return;
  // Builds on the current draft, so successive clicks add up to one text made from both lines.
  SetDraft(WithColumn(draft_, column, chars[static_cast<std::size_t>(column - 1)]));
  pair_view_->SetCurrentColumn(column);
  ShowPosition(column);
  // Stored after every click, so there is no separate step to confirm the composed text.
  Decide(Choice::Own, draft_);
}

void ReviewWindow::Decide(Choice choice, std::string own) {
  // A text the same as one of the lines is that line's choice.
  if (choice == Choice::Own && own == pair_.a) choice = Choice::FileA;
  if (choice == Choice::Own && own == pair_.b) choice = Choice::FileB;
  const int row = CurrentRow();
  try {
    // The text goes along only with an own choice; for a file's line the choice alone is stored.
    review_->Decide(line_, choice, choice == Choice::Own ? std::move(own) : std::string());
  } catch (const FileError& failure) {
    // Trouble with the decisions file is reported and the review goes on, while a failure on any
    // other file ends it through Failed().
    if (failure.path() != review_->decisions_path()) return Failed(failure);
    run_.services.ShowTrouble(
        {texts::kDecisionsSaveFailed, texts::kFileErrorTitle, failure.path(), CauseOf(failure)});
  } catch (const DecisionsError&) {
    // A text with a line end is never made here: typed into one line, or taken from lines.
    run_.services.ShowTrouble({texts::kDecisionsSaveFailed, texts::kFileErrorTitle});
  }
  // Reached after a reported trouble as well, so that the row and the counts show what the review
  // holds at that point.
  model_->Decided(row);
  Refresh();
}

void ReviewWindow::Failed(const FileError& failure) {
  if (failed_) return;
  // Set before the message appears, so that a further failure or a Refresh() arriving while it is
  // open returns at once instead of opening another.
  failed_ = true;
  growing_.stop();
  run_.services.ShowTrouble(
      {MessageFor(failure), texts::kFileErrorTitle, failure.path(), CauseOf(failure)});
  close();
}

void ReviewWindow::closeEvent(QCloseEvent* event) {
  // Closing does not destroy the window, so the timer and the index are stopped here and not left
  // to the destructor.
  growing_.stop();
  review_->StopIndex();
  event->accept();
}

}  // namespace verify
