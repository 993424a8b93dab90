// The three stages process events while they read, and a press of the
// cancel button answered there either goes on or ends the run cleanly; the
// progress they show rises to the whole before their screen closes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "core/text/texts.h"
#include "tests/support/harness.h"
#include "tests/support/large_pair.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Harness;
using testing::LargePair;
using testing::LogContent;
using testing::ProgramEnded;
using testing::ReadFile;
using testing::RecordedMessage;
using testing::TempFolder;

struct Outcome {
  std::string marked_copy, diff_log, col_log;
  LineNumber diff_lines = 0;
  bool ended = false;
};

class PacedStages : public ::testing::Test {
 protected:
  // Runs the stage on the pair in a folder that holds an earlier marked copy.
  // `on_pump` runs inside each event processing.
  Outcome Run(void (*stage)(Comparison&), Harness& h, TempFolder& folder) {
    testing::StoreInputs(h.run, folder.Write("a.txt", pair.a), folder.Write("b.txt", pair.b), 1);
    folder.Write("cmp_out.txt", "earlier");
    h.ui.busy = true;
    Outcome outcome;
    try {
      stage(h.run);
    } catch (const ProgramEnded&) {
      outcome.ended = true;
    }
    h.run.marked_copy_folder.Release();  // as at the run's end, for the next run in the folder
    outcome.marked_copy = ReadFile(folder / "cmp_out.txt");
    if (!outcome.ended) {
      // The logs are made by walking the files again; what that shows is not the stage's.
      std::size_t stage_calls = h.ui.calls.size();
      outcome.diff_log = LogContent(h.run, WriteDataLog);
      outcome.col_log = LogContent(h.run, WriteColumnLog);
      h.ui.calls.resize(stage_calls);
    }
    outcome.diff_lines = h.run.state.DiffLineCount;
    return outcome;
  }

  static const LargePair pair;
};

const LargePair PacedStages::pair;

std::vector<int> ProgressShown(const std::vector<std::string>& calls) {
  std::vector<int> shown;
  for (const std::string& call : calls) {
    if (call.starts_with("progress ")) shown.push_back(std::stoi(call.substr(9)));
  }
  return shown;
}

struct Stage {
  const char* name;
  void (*run)(Comparison&);
  const char* ends;  // the call that closes the stage's screen, or its showing on frmFileLoad
  int pumps_at_start;
};
const Stage kStages[] = {
    {"line counts",
     [](Comparison& run) {
       const std::string a = run.state.FileAPath, b = run.state.FileBPath;
       EXPECT_TRUE(CheckInput(run, a, b, ""));
     },
     "counting off", 0},
    {"column check", [](Comparison& run) { CheckColumnCounts(run); }, "hide frmWork1", 1},
    {"data comparison", [](Comparison& run) { CompareData(run); }, "hide frmWork2", 1}};

TEST_F(PacedStages, CancelPressedMidwayGoesOnOrEndsWithNothingHalfWritten) {
  const std::string question =
      RecordedMessage(MessageStyle::Question, texts::kConfirmTitle, texts::kAskContinue);
  for (const Stage& stage : kStages) {
    TempFolder folder;  // the same paths in every log
    Harness still;
    const Outcome undisturbed = Run(stage.run, still, folder);
    ASSERT_FALSE(undisturbed.ended);
    ASSERT_EQ(std::count(still.ui.calls.begin(), still.ui.calls.end(), "pump"),
              stage.pumps_at_start)
        << "a still clock pumps only at the start";

    for (Answer answer : {Answer::OK, Answer::Cancel}) {
      SCOPED_TRACE(std::string(stage.name) + (answer == Answer::OK ? ", OK" : ", Cancel"));
      Harness h;
      h.ui.tick = std::chrono::milliseconds(60);
      h.ui.answers = {answer};
      int pumps = 0;
      bool files_open_when_asked = false;
      h.ui.on_pump = [&] {
        if (++pumps != 3) return;
        files_open_when_asked = h.run.files.IsOpen(TextFiles::kFileA);
        ConfirmContinue(h.run);
      };
      const Outcome outcome = Run(stage.run, h, folder);

      EXPECT_TRUE(files_open_when_asked) << "asked while the stage reads";
      const auto asked = std::find(h.ui.calls.begin(), h.ui.calls.end(), question);
      const auto ended = std::find(h.ui.calls.begin(), h.ui.calls.end(), stage.ends);
      EXPECT_LT(asked, ended) << "asked before the stage ended";
      const std::vector<int> progress = ProgressShown(h.ui.calls);
      EXPECT_GE(progress.size(), 2u);
      EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
      EXPECT_FALSE(h.run.files.AnyOpen());
      if (answer == Answer::OK) {
        EXPECT_FALSE(outcome.ended);
        EXPECT_GT(pumps, 3) << "the stage went on pumping";
        EXPECT_EQ(outcome.marked_copy, undisturbed.marked_copy);
        EXPECT_EQ(outcome.diff_log, undisturbed.diff_log);
        EXPECT_EQ(outcome.col_log, undisturbed.col_log);
        EXPECT_EQ(outcome.diff_lines, undisturbed.diff_lines);
      } else {
        EXPECT_TRUE(outcome.ended);
        EXPECT_EQ(h.ui.calls.back(), "end");
        EXPECT_EQ(h.ui.calls.end()[-2],
                  RecordedMessage(MessageStyle::Information, texts::kStoppedTitle,
                                  texts::kStoppedEarlierKept));
        EXPECT_EQ(outcome.marked_copy, "earlier") << "the earlier marked copy is intact";
        EXPECT_THAT(folder.Entries(), ElementsAre("a.txt", "b.txt", "cmp_out.txt"));
      }
    }
  }
}

TEST_F(PacedStages, ProgressRisesToTheWholeBeforeTheStageEnds) {
  for (const Stage& stage : kStages) {
    SCOPED_TRACE(stage.name);
    TempFolder folder;
    Harness h;
    ASSERT_FALSE(Run(stage.run, h, folder).ended);
    const auto ended = std::find(h.ui.calls.begin(), h.ui.calls.end(), stage.ends);
    ASSERT_NE(ended, h.ui.calls.end());
    const std::vector<int> progress =
        ProgressShown(std::vector<std::string>(h.ui.calls.begin(), ended));
    ASSERT_GE(progress.size(), 2u) << "shown as the blocks are read";
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end(), std::greater_equal<int>()),
              progress.end())
        << "each share shown is more than the one before";
    EXPECT_EQ(progress.back(), 100);
  }
}

// On a pair of many blocks the line counts show every percent in turn. The
// files are sparse, so that they take no room: lines of zero bytes.
TEST(PacedLineCounts, ALargePairShowsEveryPercent) {
  TempFolder folder;
  std::string paths[2];
  for (int i = 0; i < 2; ++i) {
    paths[i] = folder.Write(i == 0 ? "a.txt" : "b.txt", "first\r\n");
    ASSERT_EQ(truncate(paths[i].c_str(), 64 << 20), 0);
  }
  Harness h;
  h.run.walk.spare_cores = [] { return 0; };  // File B after File A, both stepping the pacer
  ASSERT_TRUE(CheckInput(h.run, paths[0], paths[1], ""));
  std::vector<int> every_percent(100);
  for (int percent = 1; percent <= 100; ++percent) every_percent[percent - 1] = percent;
  EXPECT_THAT(ProgressShown(h.ui.calls), ElementsAreArray(every_percent));
  EXPECT_EQ(h.run.state.FileALines, 2);
}

// Where no run has left a marked copy, the one being written goes with the
// run, and the operator is told that there is none.
TEST(PacedStagesWithoutEarlierCopy, CancelledDataComparisonSaysNoneWasWritten) {
  const LargePair pair;
  TempFolder folder;
  Harness h;
  testing::StoreInputs(h.run, folder.Write("a.txt", pair.a), folder.Write("b.txt", pair.b));
  h.ui.tick = std::chrono::milliseconds(60);
  h.ui.answers = {Answer::Cancel};
  bool copy_begun = false;
  h.ui.on_pump = [&] {
    if (h.run.files.IsOpen(TextFiles::kOutput) && !copy_begun) {
      copy_begun = true;
      ConfirmContinue(h.run);
    }
  };
  EXPECT_THROW(CompareData(h.run), ProgramEnded);
  EXPECT_TRUE(copy_begun);
  EXPECT_EQ(h.ui.calls.end()[-2], RecordedMessage(MessageStyle::Information, texts::kStoppedTitle,
                                                  texts::kStoppedNoneWritten));
  EXPECT_THAT(folder.Entries(), ElementsAre("a.txt", "b.txt"));
}

}  // namespace
}  // namespace verify
