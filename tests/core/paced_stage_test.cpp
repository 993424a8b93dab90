// The two long stages process events while they run, and a press of the
// cancel button answered there either goes on or ends the run cleanly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text/texts.h"
#include "tests/support/harness.h"
#include "tests/support/large_pair.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::ElementsAre;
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

TEST_F(PacedStages, CancelPressedMidwayGoesOnOrEndsWithNothingHalfWritten) {
  struct Stage {
    const char* name;
    void (*run)(Comparison&);
    Screen screen;
  };
  const Stage stages[] = {
      {"column check", [](Comparison& run) { CheckColumnCounts(run); }, Screen::frmWork1},
      {"data comparison", [](Comparison& run) { CompareData(run); }, Screen::frmWork2}};
  const std::string question =
      RecordedMessage(MessageStyle::Question, texts::kConfirmTitle, texts::kAskContinue);
  for (const Stage& stage : stages) {
    TempFolder folder;  // the same paths in every log
    Harness still;
    const Outcome undisturbed = Run(stage.run, still, folder);
    ASSERT_FALSE(undisturbed.ended);
    ASSERT_EQ(std::count(still.ui.calls.begin(), still.ui.calls.end(), "pump"), 1)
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
      const auto hidden =
          std::find(h.ui.calls.begin(), h.ui.calls.end(), "hide " + testing::NameOf(stage.screen));
      EXPECT_LT(asked, hidden) << "asked before the stage ended";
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
