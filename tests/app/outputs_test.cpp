// The marked copy and the log as a real run of the batch mode leaves them,
// with real permissions: run as an ordinary user, in folders that take no
// new name, in a folder shared by a group, and killed at any moment.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/review/decisions_file.h"
#include "core/text/texts.h"
#include "tests/support/large_pair.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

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

  // `program` (the batch mode or save_decisions) as `user`, in the folder.
  ProcessResult RunProgramAs(uid_t user, const std::vector<gid_t>& groups,
                             const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = AsUser(user, groups);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return testing::RunWithoutDisplay(argv, folder.path().string());
  }
  // Decisions for the pair in the folder as it is now, File B's first line
  // chosen, at `name`, the operator's own.
  void DecideFor(const std::string& a, const std::string& b, const std::string& name) {
    Decisions decisions;
    decisions.file_a = ReviewedFileOf(SystemIo(), folder / a, FileRole::FileA);
    decisions.file_b = ReviewedFileOf(SystemIo(), folder / b, FileRole::FileB);
    decisions.lines[1] = {Choice::FileB, "abc", "abd", "", 1700000000, "operator"};
    SaveDecisions(SystemIo(), folder / name, decisions, 0644);
    Own(folder / name, 0644, kOperator, kOperator);
  }
  ProcessResult ApplyAs(uid_t user, const std::vector<gid_t>& groups, const std::string& decisions,
                        const std::string& a, const std::string& b, const std::string& out) {
    return RunProgramAs(user, groups,
                        {VERIFIER_PROGRAM, "--batch", "--apply", decisions, "--out", out, a, b});
  }

  TempFolder folder;
  Umask umask_{022};
};

const std::string kReconciled = "abd\r\nxyz\r\n";

// The reconciled file holds File A's lines: no more readable than File A.
// The decisions hold lines of both: no more than both, as the caller asks.
TEST_F(Outputs, ReviewOutputsAreNoMoreReadableThanTheirInputsAndReplacedOnesKeepTheirMode) {
  struct Row {
    const char* name;
    mode_t a, b;
    mode_t old_reconciled, old_decisions;  // 0: none there
    mode_t reconciled, decisions;
  } rows[] = {
      {"private File A", 0600, 0644, 0, 0, 0600, 0600},
      {"File A for the group, File B for others", 0640, 0604, 0, 0, 0640, 0600},
      {"both readable by all", 0644, 0644, 0, 0, 0644, 0644},
      {"executable File A", 0755, 0755, 0, 0, 0644, 0644},
      {"replaced ones keep theirs within the inputs'", 0600, 0600, 0664, 0606, 0600, 0600},
      {"replaced narrower ones keep theirs", 0644, 0644, 0640, 0600, 0640, 0600},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const std::string& name : folder.Entries()) std::filesystem::remove(folder / name);
    Put("a.txt", kA, row.a);
    Put("b.txt", kB, row.b);
    DecideFor("a.txt", "b.txt", "review.txt");
    if (row.old_reconciled) Put("fixed.txt", kOlder, row.old_reconciled);
    if (row.old_decisions) Put("a.txt.decisions.txt", kOlder, row.old_decisions);

    ProcessResult applied = ApplyAs(kOperator, {}, "review.txt", "a.txt", "b.txt", "fixed.txt");
    EXPECT_EQ(applied.status, 0) << applied.out << applied.err;
    EXPECT_EQ(ReadFile(folder / "fixed.txt"), kReconciled);
    EXPECT_EQ(ModeOf(folder / "fixed.txt"), row.reconciled);
    EXPECT_EQ(StatOf(folder / "fixed.txt").st_uid, kOperator);

    char permitted[8];
    std::snprintf(permitted, sizeof permitted, "%o", row.a & row.b);
    ProcessResult saved =
        RunProgramAs(kOperator, {}, {SAVE_DECISIONS_PROGRAM, "a.txt.decisions.txt", permitted});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(LoadDecisions(SystemIo(), folder / "a.txt.decisions.txt").lines.at(1).Chosen(),
              "abd");
    EXPECT_EQ(ModeOf(folder / "a.txt.decisions.txt"), row.decisions);
    EXPECT_EQ(StatOf(folder / "a.txt.decisions.txt").st_uid, kOperator);
    EXPECT_THAT(folder.Entries(), UnorderedElementsAre("a.txt", "b.txt", "review.txt", "fixed.txt",
                                                       "a.txt.decisions.txt"));
  }
}

// What a neighbour plants at the name of the reconciled file or of the
// decisions in a shared setgid folder: replaced where the folder lets the
// operator replace it, otherwise left alone with nothing written; never
// written through.
TEST_F(Outputs, WhatANeighbourPlantsAtAReviewOutputsNameIsReplacedOrLeftAlone) {
  const std::string kOperatorsOwn = "the operator's other file\r\n";
  const std::string kNeighbours = "the neighbour's file\r\n";
  const std::filesystem::path shared = folder / "shared";
  const std::filesystem::path home = folder / "home";
  std::filesystem::create_directory(home);
  Own(home.string(), 0755, kOperator, kOperator);
  for (const char* output : {"fixed.txt", "a.txt.decisions.txt"}) {
    for (mode_t sticky : {S_ISVTX, 0}) {
      for (bool link : {true, false}) {
        SCOPED_TRACE(std::string(output) + (sticky ? " in a sticky folder: " : ": ") +
                     (link ? "a link to the operator's other file" : "the neighbour's 0666 file"));
        const std::string operators_own = Put("home/other.txt", kOperatorsOwn, 0644);
        std::filesystem::remove_all(shared);
        std::filesystem::create_directory(shared);
        Own(shared.string(), 02770 | sticky, 0, kTeam);
        Put("shared/a.txt", kA, 0600, kOperator, kTeam);
        Put("shared/b.txt", kB, 0600, kOperator, kTeam);
        DecideFor("shared/a.txt", "shared/b.txt", "home/review.txt");
        const std::filesystem::path planted = shared / output;
        if (link) {
          std::filesystem::create_symlink(operators_own, planted);
          ASSERT_EQ(lchown(planted.c_str(), kNextOperator, kTeam), 0);
        } else {
          Put(std::string("shared/") + output, kNeighbours, 0666, kNextOperator, kTeam);
        }
        struct stat before {};
        ASSERT_EQ(lstat(planted.c_str(), &before), 0);

        ProcessResult result =
            output == std::string("fixed.txt")
                ? ApplyAs(kOperator, {kTeam}, "home/review.txt", "shared/a.txt", "shared/b.txt",
                          "shared/fixed.txt")
                : RunProgramAs(kOperator, {kTeam},
                               {SAVE_DECISIONS_PROGRAM, "shared/a.txt.decisions.txt", "600"});
        EXPECT_EQ(ReadFile(operators_own), kOperatorsOwn);
        struct stat after {};
        ASSERT_EQ(lstat(planted.c_str(), &after), 0);
        if (sticky) {
          EXPECT_EQ(result.status, 2) << result.out << result.err;
          EXPECT_EQ(after.st_ino, before.st_ino);
          if (!link) {
            EXPECT_EQ(ReadFile(planted), kNeighbours);
          }
        } else {
          EXPECT_EQ(result.status, 0) << result.out << result.err;
          EXPECT_TRUE(S_ISREG(after.st_mode)) << "still a link";
          EXPECT_EQ(after.st_uid, kOperator);
          EXPECT_EQ(after.st_mode & 07777, 0600u);
          EXPECT_THAT(ReadFile(planted),
                      ::testing::StartsWith(output == std::string("fixed.txt")
                                                ? kReconciled
                                                : std::string(kDecisionsFormat)));
        }
        for (const auto& entry : std::filesystem::directory_iterator(shared)) {
          EXPECT_THAT(entry.path().filename().string(),
                      ::testing::Not(::testing::StartsWith(".tmp-")));
        }
      }
    }
  }
}

TEST_F(Outputs, NewOnesAreNoMoreReadableThanTheirInputsAndReplacedOnesKeepTheirModeWithinThat) {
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
      // As far as the inputs allow: a wider old mode gives no reader more.
      {"replaced ones keep theirs within the inputs'", 0600, 0600, 0664, 0606, 0600, 0600},
      {"replaced narrower ones keep theirs", 0644, 0644, 0640, 0600, 0640, 0600},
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
      EXPECT_EQ(result.err,
                "double-entry-verifier: cmp_out.txt: " + std::string(texts::kCannotWrite) + "\n")
          << row.name;
      EXPECT_EQ(ReadFile(folder / "log.txt"), kOlder) << row.name;
      if (row.old_marked_copy) {
        EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), kOlder) << row.name;
      }
    }
  }
}

// In a sticky folder only the owner may rename a file, and only the
// operator's own is ever written over: there the next operator is refused at
// the start, the log first, with the first one's outputs left as they were.
TEST_F(Outputs, NextOperatorInASharedGroupFolderReplacesTheFirstOnesOutputsUnlessSticky) {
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
    if (sticky) {
      EXPECT_EQ(next.status, 2) << name << ": " << next.out << next.err;
      EXPECT_EQ(next.err,
                "double-entry-verifier: log.txt: " + std::string(texts::kCannotWrite) + "\n");
      ProcessResult without_log = RunAs(kNextOperator, {kTeam}, {"a.txt", "b2.txt"});
      EXPECT_EQ(without_log.status, 2);
      EXPECT_EQ(without_log.err,
                "double-entry-verifier: cmp_out.txt: " + std::string(texts::kCannotWrite) + "\n");
      EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), kMarked) << name;
      EXPECT_THAT(ReadFile(folder / "log.txt"), ::testing::HasSubstr("File B : b1.txt")) << name;
    } else {
      EXPECT_EQ(next.status, 1) << name << ": " << next.out << next.err;
      EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), "*bc\r\nxyz\r\n") << name;
      EXPECT_THAT(ReadFile(folder / "log.txt"), ::testing::HasSubstr("File B : b2.txt")) << name;
    }
    for (const char* output : {"cmp_out.txt", "log.txt"}) {
      struct stat info = StatOf(folder / output);
      EXPECT_EQ(info.st_gid, kTeam) << name << " " << output;
      EXPECT_EQ(info.st_mode & 07777, 0664u) << name << " " << output;
      EXPECT_EQ(info.st_uid, sticky ? kOperator : kNextOperator) << name << " " << output;
    }
    EXPECT_THAT(folder.Entries(),
                UnorderedElementsAre("a.txt", "b1.txt", "b2.txt", "cmp_out.txt", "log.txt"))
        << name;
  }
}

// What a neighbour of the same group plants under an output's name in a
// shared setgid folder, sticky or not: a link to another file of the
// operator's, a link to a file of the neighbour's own that anyone may write,
// or such a file itself. Where the folder lets the operator replace the
// entry, the output takes its place, no more readable than the private
// inputs; where it does not, nothing is written at all. Either way the files
// planted and linked to are as they were.
TEST_F(Outputs, WhatANeighbourPlantsAtAnOutputsNameIsReplacedOrLeftAloneNeverWrittenThrough) {
  enum class Plant { LinkToOperatorsFile, LinkToNeighboursFile, NeighboursFile, ReadableFile };
  const char* const kPlantNames[] = {"a link to the operator's other file",
                                     "a link to the neighbour's 0666 file",
                                     "the neighbour's 0666 file", "the neighbour's 0644 file"};
  const std::string kOperatorsOwn = "the operator's other file\r\n";
  const std::string kNeighbours = "the neighbour's file\r\n";
  const std::filesystem::path shared = folder / "shared";
  const std::filesystem::path home = folder / "home";
  std::filesystem::create_directory(home);
  Own(home.string(), 0755, kOperator, kOperator);

  for (const char* output : {"cmp_out.txt", "log.txt"}) {
    for (mode_t sticky : {S_ISVTX, 0}) {
      for (Plant plant : {Plant::LinkToOperatorsFile, Plant::LinkToNeighboursFile,
                          Plant::NeighboursFile, Plant::ReadableFile}) {
        SCOPED_TRACE(std::string(output) + (sticky ? " in a sticky folder: " : ": ") +
                     kPlantNames[static_cast<int>(plant)]);
        const std::string operators_own = Put("home/other.txt", kOperatorsOwn, 0644);
        std::filesystem::remove_all(shared);
        std::filesystem::create_directory(shared);
        Own(shared.string(), 02770 | sticky, 0, kTeam);
        Put("shared/a.txt", kA, 0600, kOperator, kTeam);
        Put("shared/b.txt", kB, 0600, kOperator, kTeam);
        const std::string neighbours =
            Put("shared/neighbour.txt", kNeighbours, 0666, kNextOperator, kTeam);
        const std::filesystem::path planted = shared / output;
        if (plant == Plant::LinkToOperatorsFile || plant == Plant::LinkToNeighboursFile) {
          std::filesystem::create_symlink(
              plant == Plant::LinkToOperatorsFile ? operators_own : neighbours, planted);
          ASSERT_EQ(lchown(planted.c_str(), kNextOperator, kTeam), 0);
        } else {
          Put(planted.string().substr(folder.path().string().size() + 1), kNeighbours,
              plant == Plant::ReadableFile ? 0644 : 0666, kNextOperator, kTeam);
        }
        struct stat before {};
        ASSERT_EQ(lstat(planted.c_str(), &before), 0);

        ProcessResult result =
            RunAs(kOperator, {kTeam}, {"--log", "shared/log.txt", "shared/a.txt", "shared/b.txt"});
        EXPECT_EQ(ReadFile(operators_own), kOperatorsOwn);
        EXPECT_EQ(ModeOf(operators_own), 0644u);
        EXPECT_EQ(ReadFile(shared / "neighbour.txt"), kNeighbours);
        struct stat after {};
        ASSERT_EQ(lstat(planted.c_str(), &after), 0);
        if (sticky) {
          // Not the operator's to rename or to write into.
          EXPECT_EQ(result.status, 2) << result.out << result.err;
          if (output == std::string("cmp_out.txt")) {
            // Known at the start: nothing was compared.
            EXPECT_EQ(result.err, "double-entry-verifier: shared/cmp_out.txt: " +
                                      std::string(texts::kCannotWrite) + "\n");
            EXPECT_FALSE(std::filesystem::exists(shared / "log.txt"));
          }
          EXPECT_EQ(after.st_ino, before.st_ino);
          if (S_ISREG(after.st_mode)) {
            EXPECT_EQ(ReadFile(planted), kNeighbours);
          }
        } else {
          EXPECT_EQ(result.status, 1) << result.out << result.err;
          EXPECT_TRUE(S_ISREG(after.st_mode)) << "still a link";
          EXPECT_EQ(after.st_uid, kOperator);
          EXPECT_EQ(after.st_mode & 07777, 0600u);
          EXPECT_THAT(ReadFile(planted), output == std::string("log.txt")
                                             ? ::testing::StartsWith("File A : shared/a.txt")
                                             : ::testing::StartsWith(kMarked));
        }
        for (const auto& entry : std::filesystem::directory_iterator(shared)) {
          EXPECT_THAT(entry.path().filename().string(),
                      ::testing::Not(::testing::StartsWith(".tmp-")));
        }
      }
    }
  }
}

// A run that meets another one at File A's folder (held here as the program
// holds it) says so and ends with trouble, before anything is counted or
// written; once the folder is free, it runs.
TEST_F(Outputs, SecondRunOnAFolderIsRefusedWithItsReasonWhileTheFirstHoldsIt) {
  Put("a.txt", kA, 0644);
  Put("b.txt", kB, 0644);
  Put("cmp_out.txt", kOlder, 0644);
  const std::vector<std::string> before = folder.Entries();
  const int held = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

  ProcessResult refused = RunAs(kOperator, {}, {"--log", "log.txt", "a.txt", "b.txt"});
  EXPECT_EQ(refused.status, 2) << refused.out << refused.err;
  EXPECT_THAT(refused.out + refused.err, ::testing::HasSubstr(texts::kMarkedCopyBusy));
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), kOlder);
  EXPECT_THAT(folder.Entries(), UnorderedElementsAreArray(before));

  close(held);
  ProcessResult runs = RunAs(kOperator, {}, {"a.txt", "b.txt"});
  EXPECT_EQ(runs.status, 1) << runs.out << runs.err;
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), kMarked);
}

// Two real runs on one File A at once, with different File Bs, where the
// folder takes no new name and the earlier result is written over in place,
// and where it does and no earlier result exists: whatever is left is one
// whole result, and a run that did not make it says why.
TEST_F(Outputs, TwoRunsAtOnceLeaveOneWholeResultAndTheOtherSaysWhy) {
  testing::LargePair one;
  std::string a, b1, b2;
  for (int i = 0; i < 4; ++i) {
    a += one.a;
    b1 += one.b;
    b2 += one.a;
  }
  b2[1] = '#';
  for (bool writable : {false, true}) {
    SCOPED_TRACE(writable ? "a folder that takes new names" : "a read-only folder");
    chmod(folder.path().c_str(), 0755);
    for (const std::string& name : folder.Entries()) std::filesystem::remove(folder / name);
    Put("a.txt", a, 0644);
    Put("b1.txt", b1, 0644);
    Put("b2.txt", b2, 0644);
    ASSERT_EQ(RunAs(kOperator, {}, {"a.txt", "b1.txt"}).status, 1);
    const std::string first = ReadFile(folder / "cmp_out.txt");
    ASSERT_EQ(RunAs(kOperator, {}, {"a.txt", "b2.txt"}).status, 1);
    const std::string second = ReadFile(folder / "cmp_out.txt");
    if (writable) std::filesystem::remove(folder / "cmp_out.txt");
    if (!writable) chmod(folder.path().c_str(), 0555);

    std::vector<std::string> one_run = AsUser(kOperator);
    one_run.insert(one_run.end(), {VERIFIER_PROGRAM, "--batch", "a.txt"});
    std::vector<std::string> with_b1 = one_run, with_b2 = one_run;
    with_b1.push_back("b1.txt");
    with_b2.push_back("b2.txt");
    testing::StartedProcess run1(with_b1, folder.path().string());
    testing::StartedProcess run2(with_b2, folder.path().string());
    for (const ProcessResult& result : {run1.Wait(), run2.Wait()}) {
      if (result.status != 1) {
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.out + result.err, ::testing::HasSubstr(texts::kMarkedCopyBusy));
      }
    }
    const std::string left = ReadFile(folder / "cmp_out.txt");
    EXPECT_TRUE(left == first || left == second) << "a mix of two results";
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
      EXPECT_THAT(result.err, ::testing::StartsWith("double-entry-verifier: cmp_out.txt: "));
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

// A run of an ordinary user on a pair only that user may read, killed with
// SIGKILL or SIGTERM at moments spread over its whole length: whatever is
// left is whole and no more readable than the inputs. The large pair is
// killed in each of its stages; the small one fits the output's buffer, so
// that its marked copy is written from where File A's lines lie.
TEST_F(Outputs, KilledRunLeavesTheInputsAndEitherTheOldOrTheNewWholeOutputs) {
  testing::LargePair one;
  std::string large_a, large_b;
  for (int i = 0; i < 4; ++i) {
    large_a += one.a;
    large_b += one.b;
  }
  // 10,000 lines of 80 bytes, one differing in the middle: long stretches alike.
  const std::string small_a = one.a.substr(0, one.a.size() / 4);
  std::string small_b = small_a;
  small_b[5000 * 80] = '#';
  const struct {
    const char* name;
    std::string a, b;
  } pairs[] = {
      {"large", large_a, large_b},
      {"small", small_a, small_b},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.name);
    std::filesystem::remove(folder / "cmp_out.txt");
    std::filesystem::remove(folder / "log.txt");
    Put("a.txt", pair.a, 0600);
    Put("b.txt", pair.b, 0600);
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
          SCOPED_TRACE(std::string(strsignal(signal_number)) +
                       (older ? ", older outputs, " : ", ") + std::to_string(percent) + "%");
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
          EXPECT_EQ(ReadFile(folder / "a.txt"), pair.a);
          EXPECT_EQ(ReadFile(folder / "b.txt"), pair.b);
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
}

// The reconciled file is written as the other outputs are: a kill at any
// moment leaves the earlier one whole, or the new one, and nothing else.
TEST_F(Outputs, KilledApplyLeavesEitherTheOldOrTheNewWholeReconciledFile) {
  testing::LargePair one;
  std::string a, b;
  for (int i = 0; i < 4; ++i) {
    a += one.a;
    b += one.b;
  }
  Put("a.txt", a, 0600);
  Put("b.txt", b, 0600);
  Decisions none;  // every differing line left as File A has it
  none.file_a = ReviewedFileOf(SystemIo(), folder / "a.txt", FileRole::FileA);
  none.file_b = ReviewedFileOf(SystemIo(), folder / "b.txt", FileRole::FileB);
  SaveDecisions(SystemIo(), folder / "review.txt", none, 0600);
  Own(folder / "review.txt", 0600, kOperator, kOperator);
  std::vector<std::string> argv = AsUser(kOperator);
  argv.insert(argv.end(), {VERIFIER_PROGRAM, "--batch", "--apply", "review.txt", "--out",
                           "fixed.txt", "a.txt", "b.txt"});
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(testing::RunWithoutDisplay(argv, folder.path().string()).status, 0);
  const auto whole_run = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(ReadFile(folder / "fixed.txt"), a);

  for (bool older : {false, true}) {
    for (int percent = 0; percent <= 100; percent += 15) {
      SCOPED_TRACE(std::string(older ? "older file, " : "") + std::to_string(percent) + "%");
      std::filesystem::remove(folder / "fixed.txt");
      if (older) Put("fixed.txt", kOlder, 0600);
      testing::StartedProcess run(argv, folder.path().string());
      std::this_thread::sleep_for(whole_run * percent / 100);
      kill(run.pid(), SIGKILL);
      run.Wait();

      EXPECT_THAT(folder.Entries(),
                  ::testing::IsSubsetOf({"a.txt", "b.txt", "review.txt", "fixed.txt"}));
      EXPECT_EQ(ReadFile(folder / "a.txt"), a);
      if (std::filesystem::exists(folder / "fixed.txt")) {
        const std::string now = ReadFile(folder / "fixed.txt");
        EXPECT_TRUE(now == a || (older && now == kOlder)) << "fixed.txt is not whole";
        EXPECT_EQ(ModeOf(folder / "fixed.txt"), 0600u);
      } else {
        EXPECT_FALSE(older) << "the older fixed.txt is gone";
      }
    }
  }
}

// With real permissions: an input the operator may not read, and a log in
// a folder the operator may not write, named with their cause; the log's
// before any stage, so that nothing is written.
TEST_F(Outputs, WhatTheOperatorMayNotReadOrWriteIsNamedWithItsCause) {
  Put("a.txt", kA, 0600, 0, 0);
  Put("b.txt", kB, 0644);
  ProcessResult unreadable = RunAs(kOperator, {}, {"a.txt", "b.txt"});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_THAT(unreadable.out, ::testing::IsEmpty());
  EXPECT_EQ(unreadable.err,
            "double-entry-verifier: a.txt: " + std::string(texts::kCannotRead) + "\n");

  Put("a.txt", kA, 0600);
  std::filesystem::create_directory(folder / "locked");
  Own(folder / "locked", 0755, 0, 0);
  ProcessResult unwritable = RunAs(kOperator, {}, {"--log", "locked/log.txt", "a.txt", "b.txt"});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_THAT(unwritable.out, ::testing::IsEmpty()) << "no stage ran";
  EXPECT_EQ(unwritable.err,
            "double-entry-verifier: locked/log.txt: " + std::string(texts::kCannotWrite) + "\n");
  EXPECT_THAT(folder.Entries(), UnorderedElementsAre("a.txt", "b.txt", "locked"));
}

}  // namespace
}  // namespace verify
