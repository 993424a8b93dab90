// The keyboard on every screen: the Tab order and what Enter presses.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>

#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ScreenRun;

// frmFileLoad is already up once a ScreenRun exists. The other screens are shown directly, without
// the steps that normally lead to them.
void ShowOnItsOwn(ScreenRun& run, Screen screen) {
  if (screen != Screen::frmFileLoad) run.services().ShowScreen(screen);
}

TEST(Keyboard, TabGoesRoundInTheFocusOrder) {
  struct Case {
    Screen screen;
    // The first name is the focus on arrival and the last repeats it to close the ring, so n names
    // take n - 1 presses: the three of frmMSG take two. A screen with a single stop, such as
    // frmEnd3, lists it twice, as Tab leaves the focus where it is.
    std::vector<const char*> order;  // from the first focus, back to it
  };
  const Case cases[] = {
      {Screen::frmFileLoad,
       {"txtFileAName", "txtFileBName", "txtCase", "cmdGo", "cmdEnd", "cmdFileRef_0",
        "cmdFileRef_1", "txtFileAName"}},
      {Screen::frmMSG, {"cmdOK", "cmdBack", "cmdOK"}},
      {Screen::frmWork1, {"cmdCancel", "txtNum", "cmdCancel"}},
      {Screen::frmMSG2, {"cmdOK2", "cmdCancel2", "cmdOK2"}},
      {Screen::frmWork2, {"cmdCancel3", "txtNum2", "cmdCancel3"}},
      // Lines differed: the review button comes after the answers.
      {Screen::frmEnd, {"cmdYes", "cmdNo", "cmdReview", "txtEnd", "cmdYes"}},
      {Screen::frmEnd3, {"cmdEnd", "cmdEnd"}},
  };
  for (const Case& c : cases) {
    ScreenRun run;
    ShowOnItsOwn(run, c.screen);
    QStringList seen{run.FocusOn(c.screen)};
    // Starts at 1 because the focus before the first Tab is already in the list.
    for (std::size_t i = 1; i < c.order.size(); ++i) {
      run.Press(c.screen, Qt::Key_Tab);
      seen.append(run.FocusOn(c.screen));
    }
    QStringList expected;
    for (const char* name : c.order) expected.append(name);
    EXPECT_EQ(seen, expected) << run.Visible(c.screen).objectName().toStdString();
  }
}

TEST(Keyboard, EnterInAnEntryOfTheFileScreenPressesNothing) {
  // No, one and two Tabs reach txtFileAName, txtFileBName and txtCase; a third would land on
  // cmdGo.
  for (int tabs : {0, 1, 2}) {
    ScreenRun run;
    for (int i = 0; i < tabs; ++i) run.Press(Screen::frmFileLoad, Qt::Key_Tab);
    // Qt reports the main key as Key_Return and the one on the keypad as Key_Enter, so both are
    // tried.
    run.Press(Screen::frmFileLoad, Qt::Key_Return);
    run.Press(Screen::frmFileLoad, Qt::Key_Enter);
    // The names are empty, so a pressed cmdGo would bring up the message asking for them, and a
    // pressed browse button would open a dialog.
    EXPECT_TRUE(run.messages.shown.empty()) << tabs;
    EXPECT_TRUE(run.dialogs.shown.empty()) << tabs;
    EXPECT_TRUE(run.IsVisible(Screen::frmFileLoad));
  }
}

TEST(Keyboard, EnterPressesTheButtonWithTheFocus) {
  ScreenRun run;
  // cmdGo: the input check asks for the names.
  for (int i = 0; i < 3; ++i) run.Press(Screen::frmFileLoad, Qt::Key_Tab);
  run.messages.Then(Answer::OK);
  run.Press(Screen::frmFileLoad, Qt::Key_Return);
  EXPECT_EQ(run.messages.shown.size(), 1u);
}

TEST(Keyboard, EnterRunsTheWholeWayOnTheFirstFocusOfEachScreen) {
  ScreenRun run;
  // One line in each file, so the line counts agree and the input check lets the run go on
  // although the contents differ.
  const std::string a = run.folder.Write("a.txt", "x\r\n");
  const std::string b = run.folder.Write("b.txt", "y\r\n");
  run.PassInputCheck(a, b);

  run.messages.Then(Answer::OK);
  run.Press(Screen::frmMSG, Qt::Key_Return);  // cmdOK
  ASSERT_TRUE(run.IsVisible(Screen::frmMSG2));
  run.Press(Screen::frmMSG2, Qt::Key_Enter);  // cmdOK2, the default button
  ASSERT_TRUE(run.IsVisible(Screen::frmEnd));
  // Cancelling the save dialog does not hold the operator on frmEnd: frmEnd3 is expected next all
  // the same.
  run.dialogs.ThenCancel();
  run.Press(Screen::frmEnd, Qt::Key_Return);  // cmdYes saves
  EXPECT_EQ(run.dialogs.shown.size(), 1u);
  ASSERT_TRUE(run.IsVisible(Screen::frmEnd3));
  run.ExpectEnd([&] { run.Press(Screen::frmEnd3, Qt::Key_Return); });
}

TEST(Keyboard, EnterOnTheOtherButtonOfTheSecondQuestionEnds) {
  ScreenRun run;
  run.services().ShowScreen(Screen::frmMSG2);
  // One Tab moves the focus from cmdOK2 to cmdCancel2, so Return has to press the focused button
  // and not the default one.
  run.Press(Screen::frmMSG2, Qt::Key_Tab);
  run.ExpectEnd([&] { run.Press(Screen::frmMSG2, Qt::Key_Return); });
}

TEST(Keyboard, EnterInTheSummaryPressesNothing) {
  ScreenRun run;
  run.services().ShowScreen(Screen::frmEnd);
  // Three Tabs go from cmdYes over cmdNo and cmdReview to txtEnd; the assertion below makes sure
  // Return is really sent to the summary.
  for (int i = 0; i < 3; ++i) run.Press(Screen::frmEnd, Qt::Key_Tab);
  ASSERT_EQ(run.FocusOn(Screen::frmEnd), "txtEnd");
  run.Press(Screen::frmEnd, Qt::Key_Return);
  EXPECT_TRUE(run.IsVisible(Screen::frmEnd));
  EXPECT_TRUE(run.dialogs.shown.empty());
  EXPECT_FALSE(run.IsLoaded(Screen::frmEnd3));
}

// A summary longer than its box wraps and scrolls, with no scroll bar shown.
TEST(Keyboard, LongSummaryScrollsByKeyboardWithoutScrollBars) {
  ScreenRun run;
  run.services().ShowScreen(Screen::frmEnd);
  auto& box = run.Find<QPlainTextEdit>(Screen::frmEnd, "txtEnd");
  // One line of 40 characters and 30 short ones make 31 lines before any wrapping, enough to run
  // past the bottom of the box.
  box.setPlainText(QString(40, u'x') + QString("\nline").repeated(30));
  EXPECT_GT(box.document()->lineCount(), 30);
  EXPECT_FALSE(box.verticalScrollBar()->isVisible());
  EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
  // A maximum of 0 means that nothing lies beyond the right edge, which the 40 wide characters can
  // only manage by wrapping.
  EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0) << "long lines wrap";
  for (int i = 0; i < 3; ++i) run.Press(Screen::frmEnd, Qt::Key_Tab);
  ASSERT_EQ(run.FocusOn(Screen::frmEnd), "txtEnd");
  run.Press(Screen::frmEnd, Qt::Key_End);
  run.Press(Screen::frmEnd, Qt::Key_PageDown);
  // The bar is hidden but its value still gives the scroll position.
  EXPECT_GT(box.verticalScrollBar()->value(), 0);
  // Each "\nline" counts five characters, so 40 + 5 * 30 = 190 is the length that was set: the
  // keys added and removed nothing.
  EXPECT_EQ(box.toPlainText().size(), 40 + 5 * 30) << "read-only";
}

TEST(Keyboard, EscapeAnswersNowhere) {
  for (Screen screen : {Screen::frmFileLoad, Screen::frmMSG, Screen::frmWork1, Screen::frmMSG2,
                        Screen::frmWork2, Screen::frmEnd, Screen::frmEnd3}) {
    ScreenRun run;
    ShowOnItsOwn(run, screen);
    run.Press(screen, Qt::Key_Escape);
    // Both are checked because a screen could vanish without ending the program, or the program
    // could end with the window still up.
    EXPECT_TRUE(run.IsVisible(screen));
    EXPECT_FALSE(run.end.ended);
  }
}

}  // namespace
}  // namespace verify
