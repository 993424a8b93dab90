/*
 * Checks the Qt side of the program in small steps: the busy pointer, the loading, showing, hiding
 * and unloading of screens, the clean-up at the end of a run, and the handing over of message
 * texts. Apart from the pointer test, each test starts its own ScreenRun, so screens, files and
 * scripted answers are not shared between them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>

#include "screens/forms/qt_services.h"
#include "screens/forms/screen_frame.h"
#include "screens/platform/busy_pointer.h"
#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ScreenRun;

// Qt stacks override cursors, so a pointer that pushed one for each Set(true) would still show it
// after {true, true, false}.
TEST(BusyPointer, IsASettingNotACount) {
  struct Case {
    std::vector<bool> steps;
    bool busy;
  };
  const Case cases[] = {
      {{true}, true},
      {{true, true, false}, false},
      {{false}, false},
      {{true, false, true}, true},
      {{false, false, true}, true},
  };
  for (const Case& c : cases) {
    {
      BusyPointer pointer;
      for (bool on : c.steps) pointer.Set(on);
      EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, c.busy);
    }
    // The inner block has destroyed the pointer by now, so even the cases that end busy must leave
    // no override cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "left on past its owner";
  }
}

TEST(ScreenLifecycle, LoadingTwiceRunsLoadOnceAndKeepsThePlace) {
  ScreenRun run;
  QtServices& ui = run.services();
  ui.LoadScreen(Screen::frmMSG);
  ScreenFrame* first = ui.Loaded(Screen::frmMSG);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->isVisible()) << "loading does not show";
  // The moved position would be lost if the second load or the first show placed the screen anew.
  first->move(3, 4);
  ui.LoadScreen(Screen::frmMSG);
  ui.ShowScreen(Screen::frmMSG);
  EXPECT_EQ(ui.Loaded(Screen::frmMSG), first);
  EXPECT_EQ(first->pos(), QPoint(3, 4));
}

TEST(ScreenLifecycle, HiddenKeepsEntriesUnloadedLosesThem) {
  ScreenRun run;
  QtServices& ui = run.services();
  run.Type(Screen::frmFileLoad, "txtFileAName", "a.txt");
  ui.HideScreen(Screen::frmFileLoad);
  EXPECT_FALSE(run.IsVisible(Screen::frmFileLoad));
  ui.ShowScreen(Screen::frmFileLoad);
  EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileAName"), "a.txt");

  ui.UnloadScreen(Screen::frmFileLoad);
  EXPECT_FALSE(run.IsLoaded(Screen::frmFileLoad));
  ui.ShowScreen(Screen::frmFileLoad);
  EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileAName"), "");
}

TEST(ScreenLifecycle, FocusStartsOnTheFirstControlAndComesBackAfterHiding) {
  ScreenRun run;
  QtServices& ui = run.services();
  EXPECT_EQ(run.FocusOn(Screen::frmFileLoad), "txtFileAName");
  // Tab moves on to txtFileBName, so the last check can tell a restored focus from one reset to
  // the first control.
  run.Press(Screen::frmFileLoad, Qt::Key_Tab);
  ui.HideScreen(Screen::frmFileLoad);
  ui.ShowScreen(Screen::frmFileLoad);
  EXPECT_EQ(run.FocusOn(Screen::frmFileLoad), "txtFileBName");
}

TEST(EndRun, ClosesEveryFileAndDiscardsTheUnfinishedThenEnds) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", "abc\r\n");
  const std::string marked_copy = run.folder.Write("cmp_out.txt", "earlier result");
  TextFiles& files = run.program.run().files;
  files.OpenInput(a, TextFiles::kFileA);
  // The target already exists and must keep its text until the replacement is complete, which this
  // run never reaches. The list of entries at the end shows that no working file stays behind
  // either.
  files.OpenReplacement(marked_copy, TextFiles::kOutput, FileRole::MarkedCopy, 0666);
  files.WriteText(TextFiles::kOutput, "unfinished\r\n");
  run.ExpectEnd([&] { EndRun(run.program.run()); });
  EXPECT_EQ(testing::ReadFile(marked_copy), "earlier result");
  EXPECT_THAT(run.folder.Entries(), ::testing::UnorderedElementsAre("a.txt", "cmp_out.txt"));
}

TEST(ShowMessage, HandsOverTextsWithLineBreaksStyleAndTitle) {
  ScreenRun run;
  run.messages.Then(Answer::Cancel);
  EXPECT_EQ(run.services().ShowMessage("one\r\ntwo", MessageStyle::Question, "title"),
            Answer::Cancel);
  ASSERT_EQ(run.messages.shown.size(), 1u);
  EXPECT_EQ(run.messages.shown[0].prompt, "one\ntwo");
  EXPECT_EQ(run.messages.shown[0].style, MessageStyle::Question);
  EXPECT_EQ(run.messages.shown[0].title, "title");
}

}  // namespace
}  // namespace verify
