// The review window as the operator uses it: opened from the result screen
// on a small pair, its rows, the marked characters, the keys, each kind of
// decision and what it leaves beside File A, and its refusal of a pair that
// changed since the run.
#include "screens/review/review_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <thread>

#include "core/review/decisions_file.h"
#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "screens/review/difference_list.h"
#include "screens/review/line_pair_view.h"
#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ReadFile;
using testing::ScreenRun;

// Two lines per case. Line 1 differs in column 3, line 3 in columns 1, 2
// and 4, line 4 only in a twin (two codings of one kanji), line 5 in
// columns 1 and 3 around a twin.
const std::string kFileA = "abcd\r\nsame\r\nwxyz\r\n\xed\x40q\r\nk\xed\x40m\r\n";
const std::string kFileB = "abXd\r\nsame\r\nWXyZ\r\n\xfa\x5cq\r\nj\xfa\x5cn\r\n";

class ReviewWindowTest : public ::testing::Test {
 protected:
  ReviewWindowTest() {
    a = run.folder.Write("a.txt", kFileA);
    b = run.folder.Write("b.txt", kFileB);
    run.PassInputCheck(a, b, "2");
    run.messages.Then(Answer::OK);  // the column counts agree
    run.Click(Screen::frmMSG, "cmdOK");
    run.Click(Screen::frmMSG2, "cmdOK2");
  }

  // Opens the window from the result screen and waits for its index.
  ReviewWindow& Open() {
    run.Click(Screen::frmEnd, "cmdReview");
    ReviewWindow* window = run.program.review();
    if (!window || !window->isVisible()) throw std::logic_error("no review window");
    auto& save = Find<QPushButton>("cmdSaveReconciled");
    for (int i = 0; i < 500 && !save.isEnabled(); ++i) QTest::qWait(10);
    return *window;
  }

  template <class Control>
  Control& Find(const char* name) {
    auto* control = run.program.review()->findChild<Control*>(QString::fromLatin1(name));
    if (!control) throw std::logic_error(std::string("no control ") + name);
    return *control;
  }

  QStringList Row(int row) {
    const QAbstractItemModel& model = Find<DifferenceList>("lstDifferences").model();
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column) {
      cells.append(model.index(row, column).data().toString());
    }
    return cells;
  }
  int Rows() { return Find<DifferenceList>("lstDifferences").model().rowCount(); }
  QString CurrentLine() { return Row(run.program.review()->CurrentRow()).value(0); }

  // A key pressed where the focus of the review window is.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ReviewWindow* window = run.program.review();
    QWidget* target = window->focusWidget();
    QTest::keyClick(target ? target : window, static_cast<Qt::Key>(key), modifiers);
  }

  // Whether the cell of a column is drawn marked: its fill, beside the character.
  bool Marked(bool file_b, Column column) {
    auto& view = Find<LinePairView>("linePair");
    const QImage image = view.grab().toImage();
    const QRect cell = view.Cell(file_b, column);
    return image.pixelColor(cell.left() + 1, cell.top() + 3) !=
           view.palette().color(QPalette::Base);
  }

  ScreenRun run;
  std::string a, b;
};

TEST_F(ReviewWindowTest, ListsEachDifferingLineWithItsCaseAndColumns) {
  Open();
  ASSERT_EQ(Rows(), 3) << "the line that differs in a twin alone is no difference";
  EXPECT_EQ(Row(0), QStringList({"1", "1", "1", "3", ""}));
  EXPECT_EQ(Row(1), QStringList({"3", "2", "3", "1", ""}));
  EXPECT_EQ(Row(2), QStringList({"5", "3", "2", "1", ""}));
  EXPECT_EQ(CurrentLine(), "1") << "the first row is shown at once";
  EXPECT_TRUE(Find<QLabel>("lblCount").text().contains("3"));
  EXPECT_EQ(Find<QLabel>("lblPosition").text(), "行 1　ケース 1　列 3");

  // As a screen reader finds the list and its current row.
  auto& list = Find<DifferenceList>("lstDifferences");
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list);
  EXPECT_EQ(accessible->text(QAccessible::Name), FromUtf8(texts::kReviewListName));
  EXPECT_EQ(accessible->child(0)->text(QAccessible::Name),
            "行 1、ケース 1、違う文字数 1、最初の列 3");
  EXPECT_TRUE(accessible->child(0)->state().selected);
}

TEST_F(ReviewWindowTest, MarksTheDifferingCharactersButNotTwins) {
  Open();
  run.program.review()->GoToRow(2);  // line 5
  EXPECT_TRUE(Marked(false, 1));
  EXPECT_TRUE(Marked(true, 1));
  EXPECT_FALSE(Marked(false, 2)) << "two codings of one kanji";
  EXPECT_FALSE(Marked(true, 2));
  EXPECT_TRUE(Marked(false, 3));
}

TEST_F(ReviewWindowTest, KeysGoFromDifferenceToDifferenceAndToALineOrCase) {
  ReviewWindow& window = Open();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Find<DifferenceList>("lstDifferences").setFocus();
  Key(Qt::Key_F8);
  EXPECT_EQ(CurrentLine(), "3");
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(CurrentLine(), "5");
  Key(Qt::Key_F8);
  EXPECT_EQ(CurrentLine(), "5") << "the last stays";
  Key(Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(CurrentLine(), "3");
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(CurrentLine(), "1");

  struct Jump {
    int kind;  // 0 line, 1 case
    const char* typed;
    const char* line;
  };
  for (const Jump jump : {Jump{0, "2", "3"}, Jump{0, "5", "5"}, Jump{1, "2", "3"},
                          Jump{1, "3", "5"}, Jump{0, "1", "1"}}) {
    SCOPED_TRACE(jump.typed);
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(window.focusWidget()->objectName(), "txtGoTo");
    Find<QComboBox>("cboGoTo").setCurrentIndex(jump.kind);
    QTest::keyClicks(window.focusWidget(), jump.typed);
    Key(Qt::Key_Return);
    EXPECT_EQ(CurrentLine(), jump.line);
  }
  Key(Qt::Key_U, Qt::ControlModifier);
  EXPECT_TRUE(Find<QCheckBox>("chkUndecided").isChecked());
}

TEST_F(ReviewWindowTest, EachKindOfDecisionShowsInTheListAndIsKeptBesideFileA) {
  ReviewWindow& window = Open();
  Find<QPushButton>("cmdTakeB").click();
  EXPECT_EQ(Row(0).value(4), "ファイルB");

  window.GoToRow(1);  // line 3: typed
  auto& own = Find<QLineEdit>("txtOwn");
  EXPECT_EQ(own.text(), "wxyz") << "preset with File A's line";
  own.setText("WxyZ");
  Find<QPushButton>("cmdTakeOwn").click();
  EXPECT_EQ(Row(1).value(4), "入力");

  window.GoToRow(2);  // line 5: character by character
  auto& view = Find<LinePairView>("linePair");
  QTest::mouseClick(&view, Qt::LeftButton, {}, view.Cell(true, 3).center());
  EXPECT_EQ(Row(2).value(4), "入力");
  EXPECT_EQ(own.text(), FromUtf8(ToUtf8(own.text())));
  QTest::mouseClick(&view, Qt::LeftButton, {}, view.Cell(false, 3).center());
  EXPECT_EQ(Row(2).value(4), "ファイルA") << "back to File A's line as it is";

  window.GoToRow(0);
  Find<QPushButton>("cmdTakeA").click();
  EXPECT_EQ(Row(0).value(4), "ファイルA");

  const Decisions kept = LoadDecisions(SystemIo(), DecisionsPathFor(a));
  ASSERT_EQ(kept.lines.size(), 3u);
  EXPECT_EQ(kept.lines.at(1).choice, Choice::FileA);
  EXPECT_EQ(kept.lines.at(3).Chosen(), "WxyZ");
  EXPECT_EQ(kept.lines.at(5).choice, Choice::FileA);
  EXPECT_EQ(kept.case_lines, 2);

  // Taken up again when the window opens anew.
  window.close();
  Open();
  EXPECT_EQ(Row(1).value(4), "入力");
}

TEST_F(ReviewWindowTest, CharactersClickedMakeTheTextColumnByColumn) {
  ReviewWindow& window = Open();
  window.GoToRow(1);  // line 3: wxyz against WXyZ
  auto& view = Find<LinePairView>("linePair");
  for (Column column : {1, 4}) {
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.Cell(true, column).center());
  }
  EXPECT_EQ(Find<QLineEdit>("txtOwn").text(), "WxyZ");
  const Decisions kept = LoadDecisions(SystemIo(), DecisionsPathFor(a));
  EXPECT_EQ(kept.lines.at(3).Chosen(), "WxyZ");
  EXPECT_EQ(kept.lines.at(3).choice, Choice::Own);
}

TEST_F(ReviewWindowTest, TheFilterShowsOnlyUndecidedLines) {
  ReviewWindow& window = Open();
  window.GoToRow(1);
  Find<QPushButton>("cmdTakeA").click();
  auto& filter = Find<QCheckBox>("chkUndecided");
  filter.setChecked(true);
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Row(0).value(0), "1");
  EXPECT_EQ(Row(1).value(0), "5");
  window.GoToRow(0);
  Find<QPushButton>("cmdTakeB").click();
  EXPECT_EQ(Rows(), 2) << "decided while filtered: stays until the filter is applied again";
  filter.setChecked(false);
  filter.setChecked(true);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Row(0).value(0), "5");
}

TEST_F(ReviewWindowTest, SavesTheReconciledFileAfterAskingAboutUndecidedLines) {
  ReviewWindow& window = Open();
  window.GoToRow(0);
  Find<QPushButton>("cmdTakeB").click();
  const std::string out = run.folder / "fixed.txt";
  run.messages.Then(Answer::OK);  // two lines undecided: save them as File A has them
  run.dialogs.ThenChoose(FromUtf8(out));
  run.messages.Then(Answer::OK);  // written
  Find<QPushButton>("cmdSaveReconciled").click();
  ASSERT_GE(run.messages.shown.size(), 2u);
  EXPECT_TRUE(run.messages.shown[run.messages.shown.size() - 2].prompt.contains("2"));
  EXPECT_EQ(run.dialogs.shown.back().file_name, FromUtf8(run.folder / "訂正済み_a.txt"));
  EXPECT_EQ(ReadFile(out), "abXd\r\nsame\r\nwxyz\r\n\xed\x40q\r\nk\xed\x40m\r\n");
}

// A reconciled file aimed at File A is refused while the dialog is open; one
// that cannot be written is reported and the dialog asked again with the
// operator's name.
TEST_F(ReviewWindowTest, TheReconciledFileIsRefusedOverFileAAndAskedAgainWhereItFailed) {
  Open();
  const QString missing = FromUtf8(run.folder / "missing/fixed.txt");
  run.messages.Then(Answer::OK);  // save the undecided lines as File A has them
  run.dialogs.ThenChoose(FromUtf8(a));
  run.messages.Then(Answer::OK);  // the refusal
  run.dialogs.ThenChoose(missing);
  run.messages.Then(Answer::OK);  // not written
  run.dialogs.ThenCancel();
  Find<QPushButton>("cmdSaveReconciled").click();

  ASSERT_GE(run.messages.shown.size(), 2u);
  const auto last = run.messages.shown.end();
  EXPECT_EQ(last[-2].prompt, FromUtf8(texts::kReconciledOverRunFile));
  EXPECT_TRUE(last[-1].prompt.startsWith(FromUtf8(texts::kReconciledFailed)));
  ASSERT_EQ(run.dialogs.shown.size(), 2u) << "the first dialog stayed open through the refusal";
  EXPECT_EQ(run.dialogs.shown[1].file_name, missing);
  EXPECT_EQ(ReadFile(a), kFileA);
}

TEST_F(ReviewWindowTest, APairChangedSinceTheRunIsRefused) {
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  run.folder.Write("b.txt", kFileA);
  run.messages.Then(Answer::OK);
  run.Click(Screen::frmEnd, "cmdReview");
  EXPECT_EQ(run.program.review(), nullptr);
  ASSERT_EQ(run.messages.shown.size(), 2u);
  EXPECT_TRUE(run.messages.shown.back().prompt.startsWith(FromUtf8(texts::kFileChanged)));
  EXPECT_TRUE(run.IsVisible(Screen::frmEnd)) << "the result screen stays as it is";
}

}  // namespace
}  // namespace verify
