// The pacing of a long stage, driven by the scripted platform's hand clock.
#include "core/walk/pacer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fake_services.h"

namespace verify {
namespace {

using ::testing::ElementsAre;
using testing::FakeServices;

TEST(Pacer, ReadsTheClockOnlyEverySoManyCallsOrBytes) {
  FakeServices ui;
  ui.tick = std::chrono::milliseconds(1);
  Pacer pacer(ui, 100u << 20);
  const auto after_start = ui.clock;
  for (unsigned call = 1; call < Pacer::kCallsPerLook; ++call) pacer.Step(call);
  EXPECT_EQ(ui.clock, after_start) << "the clock was read between looks";
  pacer.Step(Pacer::kCallsPerLook);
  EXPECT_EQ(ui.clock, after_start + ui.tick);
  pacer.Step(Pacer::kCallsPerLook + 1);
  EXPECT_EQ(ui.clock, after_start + ui.tick);
  pacer.Step(Pacer::kCallsPerLook + Pacer::kBytesPerLook);
  EXPECT_EQ(ui.clock, after_start + 2 * ui.tick) << "a block's worth of bytes is a look";
}

TEST(Pacer, ShowsProgressAndPumpsOnceTheIntervalHasPassed) {
  FakeServices ui;
  ui.tick = Pacer::kPumpInterval / 2;
  const std::uint64_t total = 10 * Pacer::kBytesPerLook;
  Pacer pacer(ui, total);
  for (std::uint64_t done = Pacer::kBytesPerLook; done <= total + Pacer::kBytesPerLook;
       done += Pacer::kBytesPerLook) {
    pacer.Step(done);
  }
  // Every other look, as each reading takes half an interval; a file that
  // grew counts as all done.
  EXPECT_THAT(ui.calls, ElementsAre("progress 20", "pump", "progress 40", "pump", "progress 60",
                                    "pump", "progress 80", "pump", "progress 100", "pump"));
}

TEST(Pacer, AStillClockNeverPumps) {
  FakeServices ui;
  Pacer pacer(ui, 1);
  for (std::uint64_t done = 0; done < 100 * Pacer::kBytesPerLook; done += 4096) pacer.Step(done);
  EXPECT_TRUE(ui.calls.empty());
}

}  // namespace
}  // namespace verify
