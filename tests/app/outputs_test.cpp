// The marked copy and the log as a real run of the batch mode leaves them,
// with real permissions: run as an ordinary user, in folders that take no
// new name, in a folder shared by a group, and killed at any moment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "large_pair.h"
#include "run_process.h"
#include "temp_folder.h"
#include "texts.h"

namespace verify {
namespace {

using testing::AsUser;
using testing::ProcessResult;
using testing::ReadFile;
using testing::TempFolder;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

constexpr uid_t kOperator = 65534;
constexpr uid_t kNextOperator = 65533;
constexpr gid_t kTeam = 4242;

const std::string kA = "abc\r\nxyz\r\n";
const std::string kB = "abd\r\nxyz\r\n";
const std::string kMarked = "ab*\r\nxyz\r\n";
const std::string kOlder = "older result\r\n";

struct stat StatOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path);
  return info;
}

mode_t ModeOf(const std::string& path) { return StatOf(path).st_mode & 07777; }

// The umask of the runs started while it lives.
class Umask {
 public:
  explicit Umask(mode_t mask) : before_(umask(mask)) {}
  ~Umask() { umask(before_); }

 private:
  mode_t before_;
};

class Outputs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AsUser(kOperator).empty()) GTEST_SKIP() << "running as another user needs root and setpriv";
    Own(folder.path().string(), 0755, kOperator, kOperator);
  }
  void TearDown() override { chmod(folder.path().c_str(), 0700); }

  // Writes `name` with `mode`, owned by `owner` and `group`.
  std::string Put(const std::string& name, const std::string& bytes, mode_t mode,
                  uid_t owner = kOperator, gid_t group = kOperator) {
    std::string path = folder.Write(name, bytes);
    Own(path, mode, owner, group);
    return path;
  }
  static void Own(const std::string& path, mode_t mode, uid_t owner, gid_t group) {
    if (chown(path.c_str(), owner, group) != 0 || chmod(path.c_str(), mode) != 0) {
      throw std::runtime_error("cannot set the owner or mode of " + path);
    }
  }

  ProcessResult RunAs(uid_t user, const std::vector<gid_t>& groups,
                      const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = AsUser(user, groups);
    argv.insert(argv.end(), {VERIFIER_PROGRAM, "--batch"});
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return testing::RunWithoutDisplay(argv, folder.path().string());
  }

  TempFolder folder;
  Umask umask_{022};
};

TEST_F(Outputs, NewOnesAreNoMoreReadableThanTheirInputsAndReplacedOnesKeepTheirMode) {
  struct Row {
    const char* name;
    mode_t a, b;
    mode_t old_marked_copy, old_log;  // 0: none there
    mode_t marked_copy, log;
    gid_t old_group = kOperator;
  } rows[] = {
      {"private File A", 0600, 0644, 0, 0, 0600, 0600},
      // The log holds characters of both files.
      {"File A for the group, File B for others", 0640, 0604, 0, 0, 0640, 0600},
      {"both readable by all", 0644, 0644, 0, 0, 0644, 0644},
      {"executable File A", 0755, 0755, 0, 0, 0644, 0644},
      {"replaced ones keep theirs", 0600, 0600, 0664, 0606, 0664, 0606},
      // Not the operator's group to give: its members lose their access, no
      // other group gains it.
      {"replaced one of another group", 0644, 0644, 0664, 0, 0604, 0644, kTeam},
  };
  for (const Row& row : rows) {
    for (const std::string& name : folder.Entries()) std::filesystem::remove(folder / name);
    Put("a.txt", kA, row.a);
    Put("b.txt", kB, row.b);
    if (row.old_marked_copy) {
      Put("cmp_out.txt", kOlder, row.old_marked_copy, kOperator, row.old_group);
    }
    if (row.old_log) Put("log.txt", kOlder, row.old_log);
    ProcessResult result = RunAs(kOperator, {}, {"--log", "log.txt", "a.txt", "b.txt"});
    EXPECT_EQ(result.status, 1) << row.name << ": " << result.out << result.err;
    EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), kMarked) << row.name;
    EXPECT_EQ(ModeOf(folder / "cmp_out.txt"), row.marked_copy) << row.name;
    EXPECT_EQ(StatOf(folder / "cmp_out.txt").st_gid, kOperator) << row.name;
    EXPECT_EQ(ModeOf(folder / "log.txt"), row.log) << row.name;
    EXPECT_EQ(StatOf(folder / "log.txt").st_uid, kOperator) << row.name;
    EXPECT_THAT(folder.Entries(), UnorderedElementsAre("a.txt", "b.txt", "cmp_out.txt", "log.txt"))
        << row.name;
  }
}

TEST_F(Outputs, FolderThatTakesNoNewNameWritesOverWritableOutputsOrRefusesAtTheStart) {
  struct Row {
    const char* name;
    mode_t old_marked_copy;  // 0: none there
    bool runs;
  } rows[] = {
      {"writable marked copy and log", 0640, true},
      {"read-only marked copy", 0444, false},
      {"no marked copy", 0, false},
  };
  for (const Row& row : rows) {
    chmod(folder.path().c_str(), 0755);
    for (const std::string& name : folder.Entries()) std::filesystem::remove(folder / name);
    Put("a.txt", kA, 0644);
    Put("b.txt", kB, 0644);
    if (row.old_marked_copy) Put("cmp_out.txt", kOlder, row.old_marked_copy);
    Put("log.txt", kOlder, 0604);
    const std::vector<std::string> before = folder.Entries();
    const ino_t log_inode = StatOf(folder / "log.txt").st_ino;
    chmod(folder.path().c_str(), 0555);

    ProcessResult result = RunAs(kOperator, {}, {"--log", "log.txt", "a.txt", "b.txt"});
    EXPECT_THAT(folder.Entries(), UnorderedElementsAreArray(before)) << row.name;
    if (row.runs) {
      EXPECT_EQ(result.status, 1) << row.name << ": " << result.out << result.err;
      EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), kMarked) << row.name;
      EXPECT_EQ(ModeOf(folder / "cmp_out.txt"), row.old_marked_copy) << row.name;
      EXPECT_THAT(ReadFile(folder / "log.txt"), ::testing::StartsWith("File A : a.txt\r\n"));
      EXPECT_EQ(StatOf(folder / "log.txt").st_ino, log_inode) << "written over in place";
    } else {
      EXPECT_EQ(result.status, 2) << row.name;
      EXPECT_EQ(result.out, std::string(texts::kMarkedCopyWriteFailed) + "\n") << row.name;
      EXPECT_EQ(ReadFile(folder / "log.txt"), kOlder) << row.name;
      if (row.old_marked_copy) {
        EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), kOlder) << row.name;
      }
    }
  }
}

TEST_F(Outputs, NextOperatorInASharedGroupFolderReplacesTheFirstOnesOutputs) {
  Umask shared{002};
  for (mode_t sticky : {0, S_ISVTX}) {
    const char* name = sticky ? "sticky" : "not sticky";
    chmod(folder.path().c_str(), 0755);
    for (const std::string& entry : folder.Entries()) std::filesystem::remove(folder / entry);
    Own(folder.path().string(), 02775 | sticky, 0, kTeam);
    Put("a.txt", kA, 0664, 0, kTeam);
    Put("b1.txt", kB, 0664, 0, kTeam);
    Put("b2.txt", "xbc\r\nxyz\r\n", 0664, 0, kTeam);

    ProcessResult first = RunAs(kOperator, {kTeam}, {"--log", "log.txt", "a.txt", "b1.txt"});
    ASSERT_EQ(first.status, 1) << name << ": " << first.out << first.err;
    ProcessResult next = RunAs(kNextOperator, {kTeam}, {"--log", "log.txt", "a.txt", "b2.txt"});
    EXPECT_EQ(next.status, 1) << name << ": " << next.out << next.err;

    EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), "*bc\r\nxyz\r\n") << name;
    EXPECT_THAT(ReadFile(folder / "log.txt"), ::testing::HasSubstr("File B : b2.txt")) << name;
    for (const char* output : {"cmp_out.txt", "log.txt"}) {
      struct stat info = StatOf(folder / output);
      EXPECT_EQ(info.st_gid, kTeam) << name << " " << output;
      EXPECT_EQ(info.st_mode & 07777, 0664u) << name << " " << output;
      // In a sticky folder only the owner may rename a file: there it is written over.
      EXPECT_EQ(info.st_uid, sticky ? kOperator : kNextOperator) << name << " " << output;
    }
    EXPECT_THAT(folder.Entries(),
                UnorderedElementsAre("a.txt", "b1.txt", "b2.txt", "cmp_out.txt", "log.txt"))
        << name;
  }
}

TEST_F(Outputs, FolderMadeReadOnlyDuringTheRunKeepsNoHalfOfIt) {
  testing::LargePair one;
  const std::string a = one.a + one.a + one.a + one.a;
  const std::string b = one.b + one.b + one.b + one.b;
  Put("a.txt", a, 0644);
  Put("b.txt", b, 0644);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunAs(kOperator, {}, {"a.txt", "b.txt"}).status, 1);
  const auto whole_run = std::chrono::steady_clock::now() - start;
  const std::string marked_copy = ReadFile(folder / "cmp_out.txt");

  for (bool older : {false, true}) {
    chmod(folder.path().c_str(), 0755);
    std::filesystem::remove(folder / "cmp_out.txt");
    if (older) Put("cmp_out.txt", kOlder, 0644);
    std::vector<std::string> argv = AsUser(kOperator);
    argv.insert(argv.end(), {VERIFIER_PROGRAM, "--batch", "a.txt", "b.txt"});
    testing::StartedProcess run(argv, folder.path().string());
    std::this_thread::sleep_for(whole_run / 2);
    chmod(folder.path().c_str(), 0555);
    ProcessResult result = run.Wait();
    if (older) {
      // Whether before the input check or during the run: written over.
      EXPECT_EQ(result.status, 1) << result.out << result.err;
      EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), marked_copy);
      EXPECT_THAT(folder.Entries(), UnorderedElementsAre("a.txt", "b.txt", "cmp_out.txt"));
    } else if (result.status != 1) {
      EXPECT_EQ(result.status, 2);
      EXPECT_THAT(result.out,
                  ::testing::EndsWith(std::string(texts::kMarkedCopyWriteFailed) + "\n"));
      EXPECT_THAT(folder.Entries(), UnorderedElementsAre("a.txt", "b.txt"));
    } else {
      // The run was faster than the chmod this time.
      EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), marked_copy);
    }
  }
}

// A user held to one process gets no thread for the run: every stage then
// works on the one it has, and leaves the same outputs.
TEST_F(Outputs, RunWithoutThreadsLeavesTheSameOutputs) {
  const char* prlimit = "/usr/bin/prlimit";
  if (access(prlimit, X_OK) != 0) GTEST_SKIP() << "needs prlimit";
  constexpr uid_t kAlone = 65531;  // no other test's runs count against its limit
  testing::LargePair one;
  Put("a.txt", one.a + one.a, 0644, kAlone, kAlone);
  Put("b.txt", one.b + one.b, 0644, kAlone, kAlone);
  ASSERT_EQ(RunAs(kOperator, {}, {"--log", "log.txt", "a.txt", "b.txt"}).status, 1);
  const std::string marked_copy = ReadFile(folder / "cmp_out.txt");
  const std::string log = ReadFile(folder / "log.txt");
  std::filesystem::remove(folder / "cmp_out.txt");
  std::filesystem::remove(folder / "log.txt");

  Own(folder.path().string(), 0755, kAlone, kAlone);
  std::vector<std::string> argv = {prlimit, "--nproc=1"};
  for (const std::string& part : AsUser(kAlone)) argv.push_back(part);
#if defined(__SANITIZE_ADDRESS__)
  // The leak checker stops the program's threads from one of its own, which
  // a user held to one process cannot start, and ends the program with a
  // fatal error; the run above checks the same code for leaks.
  const char* options = std::getenv("ASAN_OPTIONS");
  argv.insert(argv.end(),
              {"/usr/bin/env",
               "ASAN_OPTIONS=" + (options ? std::string(options) + ":" : "") + "detect_leaks=0"});
#endif
  argv.insert(argv.end(), {VERIFIER_PROGRAM, "--batch", "--log", "log.txt", "a.txt", "b.txt"});
  ProcessResult result = testing::RunWithoutDisplay(argv, folder.path().string());
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), marked_copy);
  EXPECT_EQ(ReadFile(folder / "log.txt"), log);
}

// A run of an ordinary user on a pair only that user may read, large enough
// to be killed in each of its stages, killed with SIGKILL or SIGTERM at
// moments spread over its whole length: whatever is left is whole and no
// more readable than the inputs.
TEST_F(Outputs, KilledRunLeavesTheInputsAndEitherTheOldOrTheNewWholeOutputs) {
  testing::LargePair one;
  std::string a, b;
  for (int i = 0; i < 4; ++i) {
    a += one.a;
    b += one.b;
  }
  Put("a.txt", a, 0600);
  Put("b.txt", b, 0600);
  std::vector<std::string> argv = AsUser(kOperator);
  argv.insert(argv.end(), {VERIFIER_PROGRAM, "--batch", "--log", "log.txt", "a.txt", "b.txt"});
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(testing::RunWithoutDisplay(argv, folder.path().string()).status, 1);
  const auto whole_run = std::chrono::steady_clock::now() - start;
  const std::string marked_copy = ReadFile(folder / "cmp_out.txt");
  const std::string log = ReadFile(folder / "log.txt");

  for (int signal_number : {SIGKILL, SIGTERM}) {
    for (bool older : {false, true}) {
      for (int percent = 0; percent <= 100; percent += 15) {
        SCOPED_TRACE(std::string(strsignal(signal_number)) + (older ? ", older outputs, " : ", ") +
                     std::to_string(percent) + "%");
        std::filesystem::remove(folder / "cmp_out.txt");
        std::filesystem::remove(folder / "log.txt");
        if (older) {
          Put("cmp_out.txt", kOlder, 0600);
          Put("log.txt", kOlder, 0600);
        }
        testing::StartedProcess run(argv, folder.path().string());
        std::this_thread::sleep_for(whole_run * percent / 100);
        kill(run.pid(), signal_number);
        run.Wait();

        std::vector<std::string> entries = folder.Entries();
        for (const std::string& entry : entries) {
          EXPECT_THAT(entry, ::testing::AnyOf("a.txt", "b.txt", "cmp_out.txt", "log.txt"));
        }
        EXPECT_EQ(ReadFile(folder / "a.txt"), a);
        EXPECT_EQ(ReadFile(folder / "b.txt"), b);
        for (const auto& [name, whole] :
             {std::pair{"cmp_out.txt", &marked_copy}, {"log.txt", &log}}) {
          if (std::filesystem::exists(folder / name)) {
            std::string now = ReadFile(folder / name);
            EXPECT_TRUE(now == *whole || (older && now == kOlder)) << name << " is not whole";
            EXPECT_EQ(ModeOf(folder / name), 0600u) << name;
          } else {
            EXPECT_FALSE(older) << "the older " << name << " is gone";
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace verify
