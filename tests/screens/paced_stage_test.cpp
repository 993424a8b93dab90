// The screens on which a stage runs, the progress screens and frmFileLoad
// while the line counts are counted: a press of キャンセル or a close of the
// frame is answered there and then; nothing else takes input; what is still
// pending when a stage ends is dropped; the bar rises to the whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <memory>

#include "core/text/texts.h"
#include "tests/screens/screen_run.h"
#include "tests/support/large_pair.h"

namespace verify {
namespace {

using ::testing::ElementsAre;
using testing::LargePair;
using testing::ReadFile;
using testing::ScreenRun;

// What the operator does, handled at the next processing of events.
enum class Gesture { Click, ReturnKey, CloseFrame };

void Post(Gesture gesture, QWidget& frame, const char* button_name) {
  auto* button = frame.findChild<QPushButton*>(QString::fromLatin1(button_name));
  ASSERT_NE(button, nullptr);
  switch (gesture) {
    case Gesture::Click: {
      const QPointF centre = QRectF(button->rect()).center();
      const QPointF global = button->mapToGlobal(centre);
      QCoreApplication::postEvent(
          button, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier));
      QCoreApplication::postEvent(
          button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                  Qt::NoButton, Qt::NoModifier));
      break;
    }
    case Gesture::ReturnKey:
      QCoreApplication::postEvent(button,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
      break;
    case Gesture::CloseFrame:
      // Through the widget's own close, which hides it unless the close is
      // refused, as the close command of the window manager does.
      QMetaObject::invokeMethod(
          &frame, [&frame] { frame.close(); }, Qt::QueuedConnection);
      break;
  }
}

const char* NameOf(Gesture gesture) {
  switch (gesture) {
    case Gesture::Click:
      return "click";
    case Gesture::ReturnKey:
      return "Return";
    case Gesture::CloseFrame:
      break;
  }
  return "close";
}

struct Stage {
  Screen progress;  // the screen the stage runs on
  const char* cancel;
  Screen before;  // the screen that starts it
  const char* start;
};
const Stage kLineCounts{Screen::frmFileLoad, "cmdEnd", Screen::frmFileLoad, "cmdGo"};
const Stage kColumnCheck{Screen::frmWork1, "cmdCancel", Screen::frmMSG, "cmdOK"};
const Stage kDataComparison{Screen::frmWork2, "cmdCancel3", Screen::frmMSG2, "cmdOK2"};
const Stage* const kStages[] = {&kLineCounts, &kColumnCheck, &kDataComparison};

const LargePair& Pair() {
  static const LargePair pair;
  return pair;
}

// A run standing on the screen that starts `stage`, with an earlier marked
// copy beside File A.
void ComeTo(ScreenRun& run, const Stage& stage) {
  run.folder.Write("cmp_out.txt", "earlier");
  const QString a = FromUtf8(run.folder.Write("a.txt", Pair().a));
  const QString b = FromUtf8(run.folder.Write("b.txt", Pair().b));
  run.Type(Screen::frmFileLoad, "txtFileAName", a);
  run.Type(Screen::frmFileLoad, "txtFileBName", b);
  if (stage.before == Screen::frmFileLoad) return;
  run.Click(Screen::frmFileLoad, "cmdGo");
  if (stage.before == Screen::frmMSG2) {
    run.messages.Then(Answer::OK);  // the column counts agree
    run.Click(Screen::frmMSG, "cmdOK");
  }
  ASSERT_TRUE(run.IsVisible(stage.before));
}

// Every reading of the stage clock is a pump interval later than the one
// before, so each look at it processes events; `at_fourth` runs at the fourth
// reading, midway through the first block.
void DriveClock(ScreenRun& run, std::function<void()> at_fourth) {
  auto readings = std::make_shared<int>(0);
  run.services().UseClock([readings, at_fourth] {
    if (++*readings == 4) at_fourth();
    return std::chrono::steady_clock::time_point(*readings * std::chrono::milliseconds(60));
  });
}

struct Outputs {
  std::string marked_copy;
  QString summary;
};

Outputs Undisturbed() {
  ScreenRun run;
  ComeTo(run, kDataComparison);
  run.Click(Screen::frmMSG2, "cmdOK2");
  return {ReadFile(run.folder / "cmp_out.txt"), run.Text(Screen::frmEnd, "txtEnd")};
}

bool IsQuestionToGoOn(const testing::ShownMessage& shown) {
  return shown.prompt == QString::fromUtf8(texts::kAskContinue.data()) &&
         shown.style == MessageStyle::Question;
}

TEST(PacedStage, PressOrCloseMidwayIsAnsweredWhileTheStageRuns) {
  const Outputs undisturbed = Undisturbed();
  for (const Stage* stage : kStages) {
    for (Gesture gesture : {Gesture::Click, Gesture::ReturnKey, Gesture::CloseFrame}) {
      for (Answer answer : {Answer::OK, Answer::Cancel}) {
        SCOPED_TRACE(std::string(stage->cancel) + ", " + NameOf(gesture) + ", " +
                     (answer == Answer::OK ? "OK" : "Cancel"));
        ScreenRun run;
        ComeTo(run, *stage);
        int bar_when_posted = -1;
        DriveClock(run, [&] {
          QWidget& frame = run.Visible(stage->progress);
          bar_when_posted = run.Find<QProgressBar>(stage->progress, "barProgress").value();
          Post(gesture, frame, stage->cancel);
        });
        const std::size_t before = run.messages.shown.size();
        run.messages.Then(answer);
        if (answer == Answer::Cancel) {
          run.messages.Then(Answer::OK);  // the comparison stopped
          run.ExpectEnd([&] { run.Click(stage->before, stage->start); });
          ASSERT_EQ(run.messages.shown.size(), before + 2);
          EXPECT_TRUE(IsQuestionToGoOn(run.messages.shown[before]));
          EXPECT_EQ(run.messages.shown[before + 1].prompt, FromUtf8(texts::kStoppedEarlierKept));
          EXPECT_EQ(run.messages.shown[before + 1].style, MessageStyle::Information);
          EXPECT_EQ(ReadFile(run.folder / "cmp_out.txt"), "earlier");
          EXPECT_THAT(run.folder.Entries(), ElementsAre("a.txt", "b.txt", "cmp_out.txt"))
              << "nothing half-written is left";
          continue;
        }
        if (stage == &kColumnCheck) run.messages.Then(Answer::OK);  // the column counts agree
        run.Click(stage->before, stage->start);
        ASSERT_GT(run.messages.shown.size(), before);
        const testing::ShownMessage& asked = run.messages.shown[before];
        EXPECT_TRUE(IsQuestionToGoOn(asked));
        EXPECT_TRUE(asked.busy) << "asked while the stage runs";
        EXPECT_GE(bar_when_posted, 0);
        EXPECT_LT(bar_when_posted, 1000) << "pressed before the end";
        EXPECT_FALSE(run.end.ended);
        if (stage == &kDataComparison) {
          EXPECT_TRUE(run.IsVisible(Screen::frmEnd));
          EXPECT_EQ(ReadFile(run.folder / "cmp_out.txt"), undisturbed.marked_copy);
          EXPECT_EQ(run.Text(Screen::frmEnd, "txtEnd"), undisturbed.summary);
        } else {
          EXPECT_TRUE(run.IsVisible(stage == &kLineCounts ? Screen::frmMSG : Screen::frmMSG2));
        }
      }
    }
  }
}

// While the line counts are counted only キャンセル and the close take input
// on frmFileLoad; afterwards, passed and come back to or refused, it takes
// all again, the focus where Next had it.
TEST(PacedStage, TheFirstScreenIsFreeAgainOnceTheLineCountsAreDone) {
  const char* const kTaking[] = {"txtFileAName", "txtFileBName", "txtCase",
                                 "cmdFileRef_0", "cmdFileRef_1", "cmdGo"};
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "File B changed while counted" : "passed");
    ScreenRun run;
    ComeTo(run, kLineCounts);
    bool checked_while_counting = false;
    DriveClock(run, [&] {
      checked_while_counting = true;
      for (const char* control : kTaking) {
        EXPECT_FALSE(run.Find<QWidget>(Screen::frmFileLoad, control).isEnabled()) << control;
      }
      EXPECT_TRUE(run.Find<QWidget>(Screen::frmFileLoad, "cmdEnd").isEnabled());
      EXPECT_TRUE(run.Find<QProgressBar>(Screen::frmFileLoad, "barProgress").isVisible());
      EXPECT_EQ(run.FocusOn(Screen::frmFileLoad), "") << "Return pressed again would ask";
      QWidget& frame = run.Visible(Screen::frmFileLoad);
      Post(Gesture::Click, frame, "cmdFileRef_0");
      Post(Gesture::Click, frame, "cmdGo");
      Post(Gesture::ReturnKey, frame, "cmdFileRef_1");
      QCoreApplication::postEvent(&frame,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
      if (changed) run.folder.Write("b.txt", Pair().b + "more\r\n");
    });
    if (changed) run.messages.Then(Answer::OK);  // the file changed
    run.Find<QWidget>(Screen::frmFileLoad, "cmdGo").setFocus();
    run.Press(Screen::frmFileLoad, Qt::Key_Return);
    EXPECT_TRUE(checked_while_counting);
    EXPECT_TRUE(run.dialogs.shown.empty()) << "a browse button took a press";
    if (changed) {
      ASSERT_EQ(run.messages.shown.size(), 1u);
      EXPECT_TRUE(run.messages.shown[0].prompt.startsWith(FromUtf8(texts::kFileChanged)));
    } else {
      EXPECT_TRUE(run.messages.shown.empty());
      run.Click(Screen::frmMSG, "cmdBack");
    }
    ASSERT_TRUE(run.IsVisible(Screen::frmFileLoad));
    for (const char* control : kTaking) {
      EXPECT_TRUE(run.Find<QWidget>(Screen::frmFileLoad, control).isEnabled()) << control;
    }
    EXPECT_FALSE(run.Find<QProgressBar>(Screen::frmFileLoad, "barProgress").isVisible());
    EXPECT_EQ(run.FocusOn(Screen::frmFileLoad), "cmdGo");
    EXPECT_FALSE(run.end.ended);
  }
}

// The value of a bar each time it is drawn.
class DrawnValues final : public QObject {
 public:
  explicit DrawnValues(QProgressBar& bar) : bar_(bar) { bar.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) values.push_back(bar_.value());
    return false;
  }

  std::vector<int> values;

 private:
  QProgressBar& bar_;
};

TEST(PacedStage, TheBarIsDrawnRisingToTheWholeBeforeItsScreenCloses) {
  for (const Stage* stage : kStages) {
    SCOPED_TRACE(stage->cancel);
    ScreenRun run;
    ComeTo(run, *stage);
    if (stage == &kColumnCheck) run.messages.Then(Answer::OK);  // the column counts agree
    int at_start = -1;
    std::unique_ptr<DrawnValues> drawn;
    auto readings = std::make_shared<int>(0);
    run.services().UseClock([&, readings] {
      // First read as the stage begins, its screen shown.
      if (!drawn) {
        auto& bar = run.Find<QProgressBar>(stage->progress, "barProgress");
        at_start = bar.value();
        EXPECT_TRUE(bar.isVisible());
        drawn = std::make_unique<DrawnValues>(bar);
      }
      return std::chrono::steady_clock::time_point(++*readings * std::chrono::milliseconds(60));
    });
    run.Click(stage->before, stage->start);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(at_start, 0);
    const std::vector<int>& values = drawn->values;
    ASSERT_GE(values.size(), 2u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), 1000) << "the whole drawn before the screen closed";
    EXPECT_FALSE(run.Find<QProgressBar>(stage->progress, "barProgress").isVisible());
  }
}

TEST(PacedStage, ASecondPressWhileTheQuestionIsOpenIsNotAskedAgain) {
  ScreenRun run;
  ComeTo(run, kDataComparison);
  DriveClock(run, [&] { Post(Gesture::Click, run.Visible(Screen::frmWork2), "cmdCancel3"); });
  run.messages.Then(Answer::OK);
  run.messages.WhileShown([&] {
    // The operator presses again and closes the frame; the box's own event
    // processing hands both on.
    Post(Gesture::Click, run.Visible(Screen::frmWork2), "cmdCancel3");
    Post(Gesture::CloseFrame, run.Visible(Screen::frmWork2), "cmdCancel3");
    QCoreApplication::processEvents();
  });
  run.Click(Screen::frmMSG2, "cmdOK2");
  ASSERT_EQ(run.messages.shown.size(), 2u);  // the column check's and the one question
  EXPECT_TRUE(IsQuestionToGoOn(run.messages.shown[1]));
  EXPECT_TRUE(run.IsVisible(Screen::frmEnd));
}

// A data log past its header, which names the run's own folder.
std::string EntriesOf(const std::string& log) {
  const std::size_t header_end = log.find("\r\n\r\n");
  return header_end == std::string::npos ? log : log.substr(header_end);
}

// The result screen of the pair, with the data log about to be saved to `log`.
void ComeToSaving(ScreenRun& run, const std::string& log) {
  ComeTo(run, kDataComparison);
  run.Click(Screen::frmMSG2, "cmdOK2");
  ASSERT_TRUE(run.IsVisible(Screen::frmEnd));
  run.dialogs.ThenChoose(FromUtf8(log));
}

TEST(PacedStage, SavingALargeLogProcessesEventsBusyAndTakesNoInput) {
  std::string undisturbed_log;
  {
    ScreenRun run;
    ComeToSaving(run, run.folder / "log.txt");
    run.Click(Screen::frmEnd, "cmdYes");
    undisturbed_log = ReadFile(run.folder / "log.txt");
  }
  ScreenRun run;
  ComeToSaving(run, run.folder / "log.txt");
  int pumps_while_writing = 0;
  bool busy_while_writing = true;
  auto readings = std::make_shared<int>(0);
  run.services().UseClock([&, readings] {
    if (run.program.run().files.IsOpen(TextFiles::kDataLog)) {
      QWidget& screen = run.Visible(Screen::frmEnd);
      // Handled at the next processing of events, while the log is written.
      QMetaObject::invokeMethod(
          &screen,
          [&] {
            pumps_while_writing += run.program.run().files.IsOpen(TextFiles::kDataLog);
            busy_while_writing = busy_while_writing && QGuiApplication::overrideCursor();
          },
          Qt::QueuedConnection);
      for (Gesture gesture : {Gesture::Click, Gesture::ReturnKey, Gesture::CloseFrame}) {
        Post(gesture, screen, gesture == Gesture::Click ? "cmdNo" : "cmdYes");
      }
    }
    return std::chrono::steady_clock::time_point(++*readings * std::chrono::milliseconds(60));
  });
  run.Click(Screen::frmEnd, "cmdYes");
  EXPECT_GE(pumps_while_writing, 2);
  EXPECT_TRUE(busy_while_writing);
  EXPECT_EQ(run.dialogs.shown.size(), 1u) << "the presses while writing were not taken";
  EXPECT_TRUE(run.messages.shown.size() == 1u) << "only the column check's";
  EXPECT_FALSE(run.end.ended);
  EXPECT_TRUE(run.IsVisible(Screen::frmEnd3));
  EXPECT_FALSE(run.services().Busy());
  EXPECT_TRUE(EntriesOf(ReadFile(run.folder / "log.txt")) == EntriesOf(undisturbed_log))
      << "the log is whole";
}

TEST(InputGate, InputPendingWhenAStageEndsOrForAScreenThatMayNotTakeItIsDropped) {
  struct Case {
    const char* name;
    Screen screen;
    Gesture gesture;
    const char* button;
    bool busy;        // the program works while the input is handled
    bool hide_first;  // the screen is hidden before the input is handled
  };
  const Case cases[] = {
      {"click at a stage's end", Screen::frmWork2, Gesture::Click, "cmdCancel3", true, true},
      {"Return at a stage's end", Screen::frmWork1, Gesture::ReturnKey, "cmdCancel", true, true},
      {"close at a stage's end", Screen::frmWork2, Gesture::CloseFrame, "cmdCancel3", true, true},
      {"click on a confirmation while busy", Screen::frmMSG2, Gesture::Click, "cmdOK2", true,
       false},
      {"close of the result screen while busy", Screen::frmEnd, Gesture::CloseFrame, "cmdYes", true,
       false},
      {"Return on a hidden screen", Screen::frmMSG, Gesture::ReturnKey, "cmdOK", false, true},
      {"close of a hidden screen", Screen::frmEnd3, Gesture::CloseFrame, "cmdEnd", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenRun run;
    run.services().ShowScreen(c.screen);
    run.services().SetBusy(c.busy);
    Post(c.gesture, run.Visible(c.screen), c.button);
    if (c.hide_first) run.services().HideScreen(c.screen);
    // The end of the work drops it too, rather than handing it on.
    run.services().SetBusy(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(run.messages.shown.empty());
    EXPECT_FALSE(run.end.ended);
    if (c.screen == Screen::frmMSG) {
      EXPECT_FALSE(run.IsLoaded(Screen::frmWork1));
    }
    if (c.screen == Screen::frmMSG2) {
      EXPECT_FALSE(run.IsLoaded(Screen::frmWork2));
    }
    if (!c.hide_first) {
      EXPECT_TRUE(run.IsVisible(c.screen)) << "a refused close leaves the screen";
    }
  }
}

}  // namespace
}  // namespace verify
