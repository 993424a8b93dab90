// An input changed in any way after the input check opened it, between two
// stages or while one reads it, ends the run with the change message: never
// a result, and the earlier marked copy stays as it was.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "core/text/texts.h"
#include "tests/support/harness.h"
#include "tests/support/pass_through_io.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::ElementsAre;
using testing::Harness;
using testing::ProgramEnded;
using testing::ReadFile;
using testing::RecordedTrouble;
using testing::TempFolder;
namespace fs = std::filesystem;

constexpr std::string_view kOlderMarkedCopy = "older marked copy\r\n";

// Larger than a read block, so that a stage reads each file in several calls.
std::string Lines(char differing) {
  std::string text;
  for (int line = 0; line < 40000; ++line) {
    text += std::string(80, 'x') + (line % 100 == 7 ? differing : 'y') + "\r\n";
  }
  return text;
}

timespec ModifiedOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mtim;
}

// Rewrites a file in place with other bytes of the same length, until its
// modification time shows it (timestamps may be coarser than a quick test).
void RewriteSameSize(const std::string& path) {
  timespec before = ModifiedOf(path);
  std::string bytes = ReadFile(path);
  for (char& c : bytes) c = c == 'x' ? 'z' : c;
  for (;;) {
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    timespec after = ModifiedOf(path);
    if (after.tv_sec != before.tv_sec || after.tv_nsec != before.tv_nsec) return;
    usleep(2000);
  }
}

// The same, with the modification time then put back as `touch -r` would:
// only the change time, moved on with the modification time, still tells.
void RewriteSameSizeAndTime(const std::string& path) {
  struct stat before {};
  stat(path.c_str(), &before);
  RewriteSameSize(path);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("utimensat");
}

void ReplaceByRename(const std::string& path) {
  std::string bytes = ReadFile(path);
  std::ofstream(path + ".new", std::ios::binary) << bytes;
  fs::rename(path + ".new", path);
}

struct Direction {
  const char* name;
  bool file_a;  // which file changes
  std::function<void(const std::string&)> change;
};

const Direction kDirections[] = {
    {"AShrinks", true, [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
    {"AGrows", true, [](const std::string& p) { std::ofstream(p, std::ios::app) << "more\r\n"; }},
    {"BShrinks", false, [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 3); }},
    {"BGrows", false, [](const std::string& p) { std::ofstream(p, std::ios::app) << "more\r\n"; }},
    {"AReplacedByRename", true, ReplaceByRename},
    {"BReplacedByRename", false, ReplaceByRename},
    {"ARewrittenWithTheSameSize", true, RewriteSameSize},
    {"BRewrittenWithTheSameSize", false, RewriteSameSize},
    {"ARewrittenWithItsTimePutBack", true, RewriteSameSizeAndTime},
    {"BRewrittenWithItsTimePutBack", false, RewriteSameSizeAndTime},
};

// The data log is made by reading both files again when it is saved.
enum class Moment {
  DuringLineCount,
  BeforeColumns,
  DuringColumns,
  BeforeData,
  DuringData,
  BeforeLogSave,
  DuringLogSave
};

// The system, except that once armed, the second read of `path` first runs
// `change`. File B's lines are counted in a thread of their own, so its
// calls come from two threads at once: the names and the count are shared.
class ChangingIo final : public testing::PassThroughIo {
 public:
  ChangingIo(std::string path, std::function<void(const std::string&)> change)
      : path_(std::move(path)), change_(std::move(change)) {}

  void Arm(bool armed) {
    std::lock_guard lock(mutex_);
    armed_ = armed;
  }

  int Open(const char* name, int flags, mode_t mode) override {
    int fd = SystemIo().Open(name, flags, mode);
    std::lock_guard lock(mutex_);
    if (fd >= 0) names_[fd] = name;
    return fd;
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    {
      // Held while the file changes, so that no read of the other thread
      // falls within the change.
      std::lock_guard lock(mutex_);
      auto name = names_.find(fd);
      if (armed_ && name != names_.end() && name->second == path_ && ++reads_ == 2) {
        armed_ = false;
        change_(path_);
      }
    }
    return SystemIo().Read(fd, buffer, size);
  }
  int Close(int fd) override {
    {
      std::lock_guard lock(mutex_);
      names_.erase(fd);
    }
    return SystemIo().Close(fd);
  }

 private:
  const std::string path_;
  const std::function<void(const std::string&)> change_;
  std::mutex mutex_;
  bool armed_ = false;
  std::map<int, std::string> names_;
  int reads_ = 0;
};

class ChangedInputs : public ::testing::TestWithParam<std::tuple<Moment, Direction>> {};

TEST_P(ChangedInputs, EndTheRunWithTheChangeMessage) {
  auto [moment, direction] = GetParam();
  TempFolder folder;
  std::string a = folder.Write("a.txt", Lines('1'));
  std::string b = folder.Write("b.txt", Lines('2'));
  folder.Write("cmp_out.txt", kOlderMarkedCopy);
  std::string changed = direction.file_a ? a : b;
  ChangingIo io(changed, direction.change);
  Harness h(io);
  h.ui.answers = {Answer::OK};

  auto during = [&](Moment m) { io.Arm(moment == m); };
  auto between = [&](Moment m) {
    if (moment == m) direction.change(changed);
  };
  bool input_refused = false;
  const char* stage = "input check";
  try {
    during(Moment::DuringLineCount);
    input_refused = !CheckInput(h.run, a, b, "");
    if (!input_refused) {
      between(Moment::BeforeColumns);
      during(Moment::DuringColumns);
      stage = "column check";
      CheckColumnCounts(h.run);
      between(Moment::BeforeData);
      during(Moment::DuringData);
      stage = "data comparison";
      CompareData(h.run);
      ComposeSummary(h.run);
      between(Moment::BeforeLogSave);
      during(Moment::DuringLogSave);
      stage = "log saving";
      h.ui.dialog.answers = {folder / "log.txt"};
      SaveDiffLog(h.run);
      ADD_FAILURE() << "the log was saved";
    }
  } catch (const ProgramEnded&) {
  }

  EXPECT_EQ(input_refused, moment == Moment::DuringLineCount);
  // The stage that meets the change tells it, not a later one.
  const char* expected_stage = moment == Moment::DuringLineCount ? "input check"
                               : moment <= Moment::DuringColumns ? "column check"
                               : moment <= Moment::DuringData    ? "data comparison"
                                                                 : "log saving";
  EXPECT_STREQ(stage, expected_stage);
  ASSERT_FALSE(h.ui.Messages().empty());
  EXPECT_EQ(h.ui.Messages().back(), RecordedTrouble(texts::kFileErrorTitle, texts::kFileChanged,
                                                    changed, texts::kWasChanged));
  EXPECT_NE(h.ui.calls.back(), "show frmEnd");
  EXPECT_FALSE(h.run.files.AnyOpen());
  if (input_refused) {
    EXPECT_FALSE(h.ui.busy);
  }
  EXPECT_EQ(h.run.state.Outcome, RunOutcome::Trouble);
  // The marked copy was complete before the change; no log of changed files.
  const bool compared = moment >= Moment::BeforeLogSave;
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt") == kOlderMarkedCopy, !compared);
  EXPECT_THAT(folder.Entries(), ElementsAre("a.txt", "b.txt", "cmp_out.txt"));
}

std::string NameOf(Moment moment) {
  switch (moment) {
    case Moment::DuringLineCount:
      return "DuringLineCount";
    case Moment::BeforeColumns:
      return "BeforeColumns";
    case Moment::DuringColumns:
      return "DuringColumns";
    case Moment::BeforeData:
      return "BeforeData";
    case Moment::DuringData:
      return "DuringData";
    case Moment::BeforeLogSave:
      return "BeforeLogSave";
    case Moment::DuringLogSave:
      return "DuringLogSave";
  }
  return "?";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangedInputs,
    ::testing::Combine(::testing::Values(Moment::DuringLineCount, Moment::BeforeColumns,
                                         Moment::DuringColumns, Moment::BeforeData,
                                         Moment::DuringData, Moment::BeforeLogSave,
                                         Moment::DuringLogSave),
                       ::testing::ValuesIn(kDirections)),
    [](const auto& info) {
      return NameOf(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace verify
