// The pacing of a long stage, driven by the scripted platform's hand clock.
#include "core/walk/pacer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/fake_services.h"

namespace verify {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FakeServices;

// The figure starts at index 9, just past "progress " with its blank. Other recorded calls, such
// as "pump", are passed over; order and repeats are kept, so that the tests can check both.
std::vector<int> ProgressShown(const std::vector<std::string>& calls) {
  std::vector<int> shown;
  for (const std::string& call : calls) {
    if (call.starts_with("progress ")) shown.push_back(std::stoi(call.substr(9)));
  }
  return shown;
}

// Each reading moves the hand clock on by one tick, so the distance from `after_start` counts the
// readings made since the pacer was built.
TEST(Pacer, ReadsTheClockOnlyEverySoManyCallsOrBytes) {
  FakeServices ui;
  ui.tick = std::chrono::milliseconds(1);
  Pacer pacer(ui, 100u << 20);
  const auto after_start = ui.clock;
  // The position grows by a single byte a call, so it is the number of calls, not the bytes, that
  // brings on the look at call kCallsPerLook.
  for (unsigned call = 1; call < Pacer::kCallsPerLook; ++call) pacer.Step(call);
  EXPECT_EQ(ui.clock, after_start) << "the clock was read between looks";
  pacer.Step(Pacer::kCallsPerLook);
  EXPECT_EQ(ui.clock, after_start + ui.tick);
  pacer.Step(Pacer::kCallsPerLook + 1);
  EXPECT_EQ(ui.clock, after_start + ui.tick);
  // The last look was at position kCallsPerLook, so this step is exactly kBytesPerLook further on,
  // though only the second call since then.
  pacer.Step(Pacer::kCallsPerLook + Pacer::kBytesPerLook);
  EXPECT_EQ(ui.clock, after_start + 2 * ui.tick) << "a block's worth of bytes is a look";
}

// Whatever the size of the steps, the share shown after each is the whole
// percent reached: at most a percent further than the one before where the
// steps are smaller, and the whole once the bytes are all passed.
TEST(Pacer, ShowsTheWholePercentReachedAfterEveryStep) {
  struct Row {
    const char* name;
    std::uint64_t total, step;
  };
  const Row rows[] = {
      {"blocks of a large pair", 300 * Pacer::kBytesPerLook, Pacer::kBytesPerLook},
      {"lines of a pair smaller than a block", 12345, 80},
      {"steps of several percent", 10 * Pacer::kBytesPerLook, Pacer::kBytesPerLook},
      {"a file that grew", 1000, 300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeServices ui;
    Pacer pacer(ui, row.total);
    int last_shown = 0;
    // The bound lets the last step reach or pass the total: with 1000 bytes in steps of 300 the
    // positions are 300, 600, 900 and 1200, and the last, 120 percent, has to be shown as 100.
    for (std::uint64_t done = row.step; done < row.total + row.step; done += row.step) {
      pacer.Step(done);
      const int reached = static_cast<int>(std::min<std::uint64_t>(done * 100 / row.total, 100));
      const std::vector<int> shown = ProgressShown(ui.calls);
      // Nothing is shown below one percent, as after the first two of 300 blocks, so `last_shown`
      // stays 0 and still equals the share reached.
      if (!shown.empty()) last_shown = shown.back();
      ASSERT_EQ(last_shown, reached) << "after " << done << " bytes";
    }
    const std::vector<int> shown = ProgressShown(ui.calls);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << "a share shown twice";
    pacer.Finish();
    EXPECT_EQ(ProgressShown(ui.calls), shown) << "the whole was shown already";
  }
  FakeServices ui;
  Pacer pacer(ui, 300 * Pacer::kBytesPerLook);
  // A percent is three times kBytesPerLook here, so no share may be skipped; the expected list
  // starts at 1, as 0 is not shown.
  for (std::uint64_t done = 0; done <= 300 * Pacer::kBytesPerLook; done += 4096) pacer.Step(done);
  std::vector<int> every_percent(100);
  for (int percent = 1; percent <= 100; ++percent) every_percent[percent - 1] = percent;
  EXPECT_THAT(ProgressShown(ui.calls), ElementsAreArray(every_percent));
}

TEST(Pacer, FinishShowsTheWholeOfAStageThatEndedEarlyOrHadNothingToRead) {
  for (std::uint64_t total : {std::uint64_t{0}, std::uint64_t{10} << 20}) {
    FakeServices ui;
    Pacer pacer(ui, total);
    // A third of the total shows 33, which leaves the whole to Finish. With a total of 0 there is
    // no step at all, and Finish alone must show 100. The second Finish must add nothing.
    if (total > 0) pacer.Step(total / 3);
    pacer.Finish();
    pacer.Finish();
    EXPECT_EQ(ProgressShown(ui.calls).back(), 100);
    EXPECT_EQ(std::count(ui.calls.begin(), ui.calls.end(), "progress 100"), 1);
  }
}

TEST(Pacer, PumpsOnceTheIntervalHasPassedWhateverIsShown) {
  FakeServices ui;
  // Two readings make up an interval, so of the four looks the second and the fourth pump, each
  // after the share of its step has been shown.
  ui.tick = Pacer::kPumpInterval / 2;
  const std::uint64_t total = 4 * Pacer::kBytesPerLook;
  Pacer pacer(ui, total);
  for (std::uint64_t done = Pacer::kBytesPerLook; done <= total; done += Pacer::kBytesPerLook) {
    pacer.Step(done);
  }
  // Every other look, as each reading takes half an interval.
  EXPECT_THAT(ui.calls, ElementsAre("progress 25", "progress 50", "pump", "progress 75",
                                    "progress 100", "pump"));
  // One waiting for another thread's work looks each time it is called.
  ui.calls.clear();
  // The position stays at the total, so no share is added; four readings are two intervals, hence
  // two pumps.
  for (int look = 0; look < 4; ++look) pacer.Look(total);
  EXPECT_THAT(ui.calls, ElementsAre("pump", "pump"));
}

TEST(Pacer, AStillClockNeverPumps) {
  FakeServices ui;
  Pacer pacer(ui, 1);
  // The first step, at 0, shows nothing; the next is far past the total of one byte and shows 100.
  // Later steps still look at the clock, but no time passes between the readings.
  for (std::uint64_t done = 0; done < 100 * Pacer::kBytesPerLook; done += 4096) pacer.Step(done);
  EXPECT_THAT(ui.calls, ElementsAre("progress 100"));
}

}  // namespace
}  // namespace verify
