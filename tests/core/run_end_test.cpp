// Every end of a run finds the threads the run started joined and its
// descriptors closed, also an end answered inside an event processed while
// a walk hands out parts or File B's lines are counted on a thread: nothing
// they use may go before them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <thread>

#include "core/walk/parallel_walk.h"
#include "tests/support/harness.h"
#include "tests/support/large_pair.h"
#include "tests/support/pass_through_io.h"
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

// Counts the reads of any thread once the run has ended: a thread of the
// run still reading would count, even one that stops soon after by itself.
class ReadsAfterTheEnd final : public testing::PassThroughIo {
 public:
  ssize_t Read(int fd, void* buffer, size_t size) override {
    if (ended) ++reads;
    return PassThroughIo::Read(fd, buffer, size);
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    if (ended) ++reads;
    return PassThroughIo::Pread(fd, buffer, size, offset);
  }

  std::atomic<bool> ended{false};
  std::atomic<int> reads{0};
};

enum class CancelIn { LineCounts, DataComparison, LogSave, Nowhere };

TEST(RunEnd, FindsTheThreadsOfTheRunJoinedAndItsFilesClosed) {
  // A sanitizer's runtime may start a thread of its own with the first one
  // started: from here on it counts among the threads before the run.
  std::thread([] {}).join();
  const LargePair pair;  // differs in every window, so that each is handed to a worker
  const struct {
    const char* name;
    CancelIn cancel_in;
  } ends[] = {
      {"cancel in the line counts", CancelIn::LineCounts},
      {"cancel in the data comparison", CancelIn::DataComparison},
      {"cancel in the log save", CancelIn::LogSave},
      {"the end button after both", CancelIn::Nowhere},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    TempFolder folder;
    ReadsAfterTheEnd io;
    Harness h(io);
    const std::string a = folder.Write("a.txt", pair.a), b = folder.Write("b.txt", pair.b);
    // Long enough to be still counted on its thread when asked, after File A's first block.
    if (end.cancel_in == CancelIn::LineCounts) {
      ASSERT_EQ(truncate(b.c_str(), 256 << 20), 0);
    }
    testing::StoreInputs(h.run, a, b);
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
      io.ended = true;
      threads_at_end = ThreadsSettled(threads_before);
      descriptors_at_end = EntriesOf("/proc/self/fd");
    };
    // At the first pump after a share is shown: in a walk, once a part is
    // handed out.
    auto cancel_in_the_walk = [&] {
      h.ui.on_pump = [&] {
        const auto& calls = h.ui.calls;
        if (threads_when_asked != 0 || !calls[calls.size() - 2].starts_with("progress ")) return;
        threads_when_asked = ThreadsNow();
        ConfirmContinue(h.run);
      };
    };

    try {
      if (end.cancel_in == CancelIn::LineCounts) {
        cancel_in_the_walk();
        CheckInput(h.run, a, b, "");
      }
      if (end.cancel_in == CancelIn::DataComparison) cancel_in_the_walk();
      CompareData(h.run);
      if (end.cancel_in == CancelIn::LogSave) cancel_in_the_walk();
      SaveDiffLog(h.run);
      EndRun(h.run);
    } catch (const ProgramEnded&) {
    }

    ASSERT_EQ(h.ui.calls.back(), "end");
    if (end.cancel_in != CancelIn::Nowhere) {
      const int run_threads = end.cancel_in == CancelIn::LineCounts
                                  ? 1  // File B's count
                                  : parallel_walk::WorkersFor(h.run.walk.spare_cores());
      EXPECT_GE(threads_when_asked, threads_before + run_threads)
          << "asked while the run's threads work";
    }
    EXPECT_EQ(threads_at_end, threads_before) << "a thread of the run still runs at the end";
    EXPECT_EQ(io.reads, 0) << "a thread of the run still read at the end";
    EXPECT_EQ(descriptors_at_end, descriptors_before) << "a file of the run is still held";
  }
}

}  // namespace
}  // namespace verify
