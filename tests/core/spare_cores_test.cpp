// Threads only where a core is idle to take them: a process pinned to one
// core compares on one thread.
#include "core/io/spare_cores.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <string>

#include "core/run/comparison.h"
#include "tests/support/harness.h"
#include "tests/support/large_pair.h"
#include "tests/support/pass_through_io.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::Harness;
using testing::LargePair;
using testing::TempFolder;

TEST(SpareCores, AreTheUsableCoresThatOtherRunnableThreadsLeaveIdle) {
  const struct {
    int usable, online, runnable, spare;
  } cases[] = {
      {15, 15, 1, 14},                   // only the caller runs
      {15, 15, 5, 10}, {15, 15, 15, 0},  // as many runnable as cores: a full machine
      {15, 15, 40, 0}, {1, 15, 1, 0},    // pinned to one core
      {4, 15, 1, 3},                     // pinned to four
      {4, 15, 13, 2},  {2, 2, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.usable) + " usable, " + std::to_string(c.runnable) + " runnable");
    EXPECT_EQ(SpareCores(c.usable, c.online, c.runnable), c.spare);
  }
}

TEST(SpareCores, ReadTheRunnableThreadsFromTheLoadAverage) {
  EXPECT_EQ(RunnableIn("0.52 0.58 0.59 3/467 12345\n"), 3);
  EXPECT_EQ(RunnableIn("12.00 9.10 7.00 17/1024 99"), 17);
  for (const char* unread : {"", "0.52 0.58 0.59", "0.52 0.58 0.59 x/467 1", "0.52 0.58 0.59 3",
                             "0.52 0.58 0.59 0/467 1"}) {
    SCOPED_TRACE(unread);
    EXPECT_EQ(RunnableIn(unread), std::nullopt);
  }
}

// The calling thread, and the threads it starts, run on the one CPU it is on
// now for as long as this lives.
class PinnedToOneCore {
 public:
  PinnedToOneCore() {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~PinnedToOneCore() { sched_setaffinity(0, sizeof before_, &before_); }
  bool pinned() const { return pinned_; }

 private:
  cpu_set_t before_;
  bool pinned_ = false;
};

// Which threads read and write files.
class ThreadsOfIo final : public testing::PassThroughIo {
 public:
  ssize_t Read(int fd, void* buffer, size_t size) override {
    Note();
    return PassThroughIo::Read(fd, buffer, size);
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    Note();
    return PassThroughIo::Write(fd, buffer, size);
  }
  std::set<long> threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  void Note() {
    std::lock_guard lock(mutex_);
    threads_.insert(::syscall(SYS_gettid));
  }
  std::mutex mutex_;
  std::set<long> threads_;
};

TEST(SpareCores, APairComparedPinnedToOneCoreIsReadAndWrittenOnOneThread) {
  PinnedToOneCore pinned;
  if (!pinned.pinned()) GTEST_SKIP() << "the system lets no thread be pinned";
  ASSERT_EQ(SpareCores(), 0);
  const LargePair pair;  // differs in every window: handed to workers where there are any
  TempFolder folder;
  ThreadsOfIo io;
  Harness h(io);
  h.run.walk.spare_cores = SpareCores;  // as the program asks
  ASSERT_TRUE(CheckInput(h.run, folder.Write("a.txt", pair.a), folder.Write("b.txt", pair.b), "1"));
  CheckColumnCounts(h.run);
  CompareData(h.run);
  EXPECT_EQ(io.threads(), std::set<long>{::syscall(SYS_gettid)})
      << "a thread read or wrote beside the one that runs the stages";
  EXPECT_EQ(testing::ReadFile(folder / "cmp_out.txt").size(), pair.a.size());
}

}  // namespace
}  // namespace verify
