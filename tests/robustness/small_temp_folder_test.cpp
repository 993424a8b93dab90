// A File B that is simply the wrong file differs in every character. With
// the temp folder on a filesystem of 8 MB, such a pair of 5 MB compares and
// its log of more than 200 MB is saved whole, in the form the screens save,
// while nothing of the data or the log reaches the temp folder.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::Harness;
using testing::ProgramEnded;
using testing::TempFolder;
namespace fs = std::filesystem;

constexpr int kLines = 64000;
constexpr int kColumns = 40;
constexpr int kCaseLines = 3;
constexpr int kCannotMount = 77;

// Every character differs: double-byte kanji, and a digit against a letter
// in every twentieth column.
std::string CharOf(bool file_a, int line, int column) {
  if (column % 20 == 0) return std::string(1, file_a ? '0' + line % 10 : 'a' + line % 26);
  return cp932::Encode(file_a ? "漢" : "字");
}

std::string LineOf(bool file_a, int line) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += CharOf(file_a, line, column);
  return text + "\r\n";
}

std::string WritePairFile(const TempFolder& folder, const char* name, bool file_a) {
  std::ofstream out(folder / name, std::ios::binary);
  for (int line = 1; line <= kLines; ++line) out << LineOf(file_a, line);
  return folder / name;
}

// The entries of one line in the data log's form, each differing character
// with its line, case and column.
std::string EntriesOf(int line) {
  static const std::string kLine = cp932::Encode("行目(");
  static const std::string kCase = cp932::Encode("人目)の");
  static const std::string kColumn = cp932::Encode("列目が違います。\r\n");
  static const std::string kValueA = cp932::Encode("    ファイルAの値:");
  static const std::string kValueB = cp932::Encode("    ファイルBの値:");
  std::string entries;
  for (int column = 1; column <= kColumns; ++column) {
    entries += std::to_string(line) + kLine + std::to_string((line + kCaseLines - 1) / kCaseLines) +
               kCase + std::to_string(column) + kColumn + kValueA + CharOf(true, line, column) +
               kValueB + CharOf(false, line, column) + "\r\n\r\n";
  }
  return entries;
}

// Runs in the child, in a mount namespace of its own: the whole road of the
// screens with TMPDIR on a fresh tmpfs of 8 MB. Returns what went wrong.
std::string RunWithSmallTempFolder(const std::string& a, const std::string& b,
                                   const std::string& temp, const std::string& log) {
  setenv("TMPDIR", temp.c_str(), 1);
  Harness h;
  try {
    if (!CheckInput(h.run, a, b, std::to_string(kCaseLines))) return "the input check refused";
    CheckColumnCounts(h.run);
    CompareData(h.run);
    ComposeSummary(h.run);
    h.ui.dialog.answers = {log};
    SaveDiffLog(h.run);
  } catch (const ProgramEnded&) {
    std::string said;
    for (const std::string& message : h.ui.Messages()) said += message + "\n";
    return "the run ended: " + said;
  }
  std::string found;
  if (h.run.state.LogSaveFailed) found += "the log was not saved\n";
  if (h.run.state.DiffLineCount != kLines) found += "not every line differed\n";
  // Also counts what is still open but has no name any more.
  struct statvfs space {};
  if (statvfs(temp.c_str(), &space) != 0) return "the temp folder cannot be examined";
  if (space.f_bfree != space.f_blocks) {
    found += std::to_string((space.f_blocks - space.f_bfree) * space.f_frsize) +
             " bytes used in the temp folder\n";
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(temp)) {
    found += "left in the temp folder: " + entry.path().string() + "\n";
  }
  return found;
}

TEST(SmallTempFolder, WrongFileBComparesAndItsWholeLogIsSaved) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small temp folder needs root";
  TempFolder folder;
  const std::string a = WritePairFile(folder, "a.txt", true);
  const std::string b = WritePairFile(folder, "b.txt", false);
  const std::string temp = folder / "small-tmp";
  const std::string log = folder / "log.txt";
  fs::create_directory(temp);

  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_ends[0]);
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("tmpfs", temp.c_str(), "tmpfs", 0, "size=8m") != 0) {
      _exit(kCannotMount);
    }
    const std::string found = RunWithSmallTempFolder(a, b, temp, log);
    (void)!write(pipe_ends[1], found.data(), found.size());
    _exit(0);
  }
  close(pipe_ends[1]);
  std::string found;
  char piece[4096];
  for (ssize_t got; (got = read(pipe_ends[0], piece, sizeof piece)) > 0;) found.append(piece, got);
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "no tmpfs can be mounted here";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(found, "");
  // A figure for the record, not a limit: this test process is part of it.
  std::cout << "peak memory of the run: " << usage.ru_maxrss / 1024 << " MiB\n";
  RecordProperty("peak_memory_kib", static_cast<int>(usage.ru_maxrss));

  // The saved log, read piece by piece against its expected form.
  std::ifstream saved(log, std::ios::binary);
  const std::string header =
      "File A : " + cp932::Encode(a) + "\r\nFile B : " + cp932::Encode(b) + "\r\n\r\n";
  std::uintmax_t expected_size = 0;
  auto expect_next = [&](const std::string& expected, int line) {
    std::string read(expected.size(), '\0');
    saved.read(read.data(), static_cast<std::streamsize>(read.size()));
    expected_size += expected.size();
    if (read == expected) return true;
    ADD_FAILURE() << "the log differs at line " << line;
    return false;
  };
  ASSERT_TRUE(expect_next(header, 0));
  for (int line = 1; line <= kLines; ++line) {
    if (!expect_next(EntriesOf(line), line)) break;
  }
  expect_next("\r\n", kLines);
  EXPECT_EQ(fs::file_size(log), expected_size);
  EXPECT_GT(expected_size, 200u << 20);
}

}  // namespace
}  // namespace verify
