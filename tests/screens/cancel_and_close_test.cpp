// The cancel buttons of the progress screens and the close command of
// every screen's frame.
#include <gtest/gtest.h>

#include "core/text/texts.h"
#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ScreenRun;

struct Case {
  Screen screen;
  bool asks;  // whether "比較を続けますか。" comes first
};

// Only the two work screens ask, so CloseCommand runs these with both answers and the other five
// once, nine runs in all.
const Case kScreens[] = {
    {Screen::frmFileLoad, false}, {Screen::frmMSG, false},  {Screen::frmWork1, true},
    {Screen::frmMSG2, false},     {Screen::frmWork2, true}, {Screen::frmEnd, false},
    {Screen::frmEnd3, false},
};

// The question, and after Cancel the word that the comparison stopped.
void ExpectAskedToContinue(const ScreenRun& run, Answer answer) {
  // Fatal on a wrong count, because shown[0] and shown[1] are indexed below and a missing message
  // would be read past the end. The ASSERT leaves only this helper; the calling test goes on with
  // its next case.
  ASSERT_EQ(run.messages.shown.size(), answer == Answer::OK ? 1u : 2u);
  EXPECT_EQ(run.messages.shown[0].prompt, QString::fromUtf8(texts::kAskContinue.data()));
  EXPECT_EQ(run.messages.shown[0].style, MessageStyle::Question);
  EXPECT_EQ(run.messages.shown[0].title, QString::fromUtf8(texts::kConfirmTitle.data()));
  if (answer == Answer::OK) return;
  EXPECT_EQ(run.messages.shown[1].style, MessageStyle::Information);
  EXPECT_EQ(run.messages.shown[1].title, QString::fromUtf8(texts::kStoppedTitle.data()));
}

TEST(CloseCommand, EndsTheProgramAfterTheQuestionOnProgressScreens) {
  for (const Case& c : kScreens) {
    for (Answer answer : {Answer::OK, Answer::Cancel}) {
      // A screen that asks nothing has no answer to vary. Its single run is the Cancel pass, whose
      // branch below expects the program to end.
      if (!c.asks && answer == Answer::OK) continue;
      ScreenRun run;
      // A new ScreenRun already has frmFileLoad up, so only the other screens have to be shown
      // first.
      if (c.screen != Screen::frmFileLoad) run.services().ShowScreen(c.screen);
      QWidget& screen = run.Visible(c.screen);
      SCOPED_TRACE(screen.objectName().toStdString());
      // Answers are queued before the close, since the question is put while close() is still
      // running.
      if (c.asks) run.messages.Then(answer);
      if (c.asks && answer == Answer::Cancel)
        run.messages.Then(Answer::OK);  // the comparison stopped
      if (answer == Answer::OK) {
        screen.close();
        EXPECT_FALSE(run.end.ended);
        EXPECT_TRUE(screen.isVisible()) << "going on keeps the screen";
      } else {
        run.ExpectEnd([&] { screen.close(); });
      }
      if (c.asks) ExpectAskedToContinue(run, answer);
    }
  }
}

TEST(CancelButton, AsksAndEndsUnlessTheAnswerIsOk) {
  struct Button {
    Screen screen;
    const char* name;
  };
  // The first element names Button so that the list has a type to deduce; the second, bare pair
  // then converts to it.
  for (Button button : {Button{Screen::frmWork1, "cmdCancel"}, {Screen::frmWork2, "cmdCancel3"}}) {
    for (Answer answer : {Answer::OK, Answer::Cancel}) {
      SCOPED_TRACE(button.name);
      ScreenRun run;
      run.services().ShowScreen(button.screen);
      run.messages.Then(answer);
      if (answer == Answer::Cancel) run.messages.Then(Answer::OK);  // the comparison stopped
      if (answer == Answer::OK) {
        run.Click(button.screen, button.name);
        EXPECT_FALSE(run.end.ended);
        EXPECT_TRUE(run.IsVisible(button.screen));
      } else {
        run.ExpectEnd([&] { run.Click(button.screen, button.name); });
      }
      ExpectAskedToContinue(run, answer);
    }
  }
}

}  // namespace
}  // namespace verify
