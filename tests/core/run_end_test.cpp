// Every end of a run finds the threads the run started joined and its
// descriptors closed, also an end answered inside an event processed while
// a walk hands out parts: nothing they use may go before them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <thread>

#include "core/walk/parallel_walk.h"
#include "tests/support/harness.h"
#include "tests/support/large_pair.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::Harness;
using testing::LargePair;
using testing::ProgramEnded;
using testing::TempFolder;

std::size_t EntriesOf(const char* folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

std::size_t ThreadsNow() { return EntriesOf("/proc/self/task"); }

// The threads of this process, given a while to fall to `at_most`: a joined
// thread leaves the list a moment after the join returns, one still running
// never.
std::size_t ThreadsSettled(std::size_t at_most) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::size_t threads = ThreadsNow();
  while (threads > at_most && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    threads = ThreadsNow();
  }
  return threads;
}

enum class CancelIn { DataComparison, LogSave, Nowhere };

TEST(RunEnd, FindsTheThreadsOfTheRunJoinedAndItsFilesClosed) {
  // A sanitizer's runtime may start a thread of its own with the first one
  // started: from here on it counts among the threads before the run.
  std::thread([] {}).join();
  const LargePair pair;  // differs in every window, so that each is handed to a worker
  const struct {
    const char* name;
    CancelIn cancel_in;
  } ends[] = {
      {"cancel in the data comparison", CancelIn::DataComparison},
      {"cancel in the log save", CancelIn::LogSave},
      {"the end button after both", CancelIn::Nowhere},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    TempFolder folder;
    Harness h;
    testing::StoreInputs(h.run, folder.Write("a.txt", pair.a), folder.Write("b.txt", pair.b));
    // Replaced by the run, which lets the old files go in threads of its own.
    folder.Write("cmp_out.txt", "earlier");
    folder.Write("log.txt", "earlier");
    const std::size_t threads_before = ThreadsNow();
    const std::size_t descriptors_before = EntriesOf("/proc/self/fd");
    h.ui.tick = std::chrono::milliseconds(60);  // every look at the clock pumps
    h.ui.answers = {Answer::Cancel};
    h.ui.dialog.answers = {folder / "log.txt"};
    std::size_t threads_when_asked = 0, threads_at_end = 0, descriptors_at_end = 0;
    h.ui.on_end = [&] {
      threads_at_end = ThreadsSettled(threads_before);
      descriptors_at_end = EntriesOf("/proc/self/fd");
    };
    // At the first pump of the walk's pacer, which looks at the clock only
    // once a part is handed out.
    auto cancel_in_the_walk = [&] {
      h.ui.on_pump = [&] {
        const auto& calls = h.ui.calls;
        if (threads_when_asked != 0 || !calls[calls.size() - 2].starts_with("progress ")) return;
        threads_when_asked = ThreadsNow();
        ConfirmContinue(h.run);
      };
    };

    try {
      if (end.cancel_in == CancelIn::DataComparison) cancel_in_the_walk();
      CompareData(h.run);
      if (end.cancel_in == CancelIn::LogSave) cancel_in_the_walk();
      SaveDiffLog(h.run);
      EndRun(h.run);
    } catch (const ProgramEnded&) {
    }

    ASSERT_EQ(h.ui.calls.back(), "end");
    if (end.cancel_in != CancelIn::Nowhere) {
      EXPECT_GE(threads_when_asked,
                threads_before + parallel_walk::WorkersFor(h.run.walk.spare_cores()))
          << "asked while the walk's workers have parts";
    }
    EXPECT_EQ(threads_at_end, threads_before) << "a thread of the run still runs at the end";
    EXPECT_EQ(descriptors_at_end, descriptors_before) << "a file of the run is still held";
  }
}

}  // namespace
}  // namespace verify
