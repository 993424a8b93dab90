// The entry hands whatever shows screens over to the screens' program, found
// beside its own file, with its arguments as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/text/texts.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunWithoutDisplay;
using testing::TempFolder;

void MakeProgram(const std::filesystem::path& path, const std::filesystem::path& from) {
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(from, path);
}

// The program installed in `root`: bin/ holds the entry, and the screens'
// program goes where the entry looks for it.
struct Installed {
  explicit Installed(const TempFolder& root)
      : entry(root / "bin/double-entry-verifier"),
        screens(root / "libexec/double-entry-verifier/double-entry-verifier-screens") {
    std::filesystem::create_directories(root.path() / "bin");
    std::filesystem::copy_file(VERIFIER_PROGRAM, entry);
  }
  std::string entry;
  std::string screens;
};

// The arguments kept by a stand-in, split at their NULs.
std::vector<std::string> KeptArguments(const std::string& kept) {
  std::vector<std::string> arguments;
  const std::string bytes = ReadFile(kept);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\0', at);
    arguments.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return arguments;
}

TEST(HandOver, TheScreensGetTheArgumentsAsTheyWere) {
  TempFolder root, work;
  const Installed installed(root);
  const std::string kept = work / "kept";
  MakeProgram(installed.screens, KEEP_ARGUMENTS_PROGRAM);
  // Programs of that name in the current folder and on PATH are not it.
  const std::string decoy = work / "double-entry-verifier-screens";
  std::filesystem::copy_file(VERIFIER_PROGRAM, decoy);

  struct Row {
    std::vector<std::string> arguments;
  } rows[] = {
      {{}},
      {{"データ/入力Ａ.txt", "b c.txt"}},
      {{"a.dat", "b\xFF.dat"}},       // refused, and the refusal shown on screen
      {{"a", "b", "c"}},              // the same
      {{"--", "-a.dat", "--batch"}},  // names, not options
  };
  for (const Row& row : rows) {
    std::vector<std::string> argv{
        "/usr/bin/env", "QT_QPA_PLATFORM=offscreen", "KEPT_ARGUMENTS=" + kept,
        "PATH=" + work.path().string() + ":/usr/bin:/bin", installed.entry};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    std::filesystem::remove(kept);
    const testing::ProcessResult result = RunWithoutDisplay(argv, work.path().string());
    const std::string called = ::testing::PrintToString(row.arguments);
    EXPECT_EQ(result.status, 0) << called << result.err;
    std::vector<std::string> expected{installed.entry};
    expected.insert(expected.end(), row.arguments.begin(), row.arguments.end());
    EXPECT_EQ(KeptArguments(kept), expected) << called;
    EXPECT_EQ(result.err, "") << called << ": the entry says nothing of its own";
  }
}

TEST(HandOver, WhatNeedsNoScreensIsAnsweredWithoutThem) {
  TempFolder root, work;
  const Installed installed(root);
  const std::string kept = work / "kept";
  MakeProgram(installed.screens, KEEP_ARGUMENTS_PROGRAM);
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"--version"}, {"--bogus"}, {"--batch", "a.dat"}}) {
    std::vector<std::string> argv{"/usr/bin/env", "QT_QPA_PLATFORM=offscreen",
                                  "KEPT_ARGUMENTS=" + kept, installed.entry};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    RunWithoutDisplay(argv, work.path().string());
    EXPECT_FALSE(std::filesystem::exists(kept)) << ::testing::PrintToString(arguments);
  }
  // Without a display, the screens' refusals are the entry's own.
  EXPECT_EQ(RunWithoutDisplay({installed.entry, "a.dat"}, work.path().string()).status, 2);
  EXPECT_EQ(RunWithoutDisplay({installed.entry, "a", "b\xFF"}, work.path().string()).status, 2);
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(HandOver, AScreensProgramThatCannotStartIsTold) {
  TempFolder root, work;
  const Installed installed(root);
  const std::string start_of_message =
      std::string(texts::kProgramName) + ": " + std::string(texts::kScreensCannotStart);

  const testing::ProcessResult missing = RunWithoutDisplay(
      {"/usr/bin/env", "QT_QPA_PLATFORM=offscreen", installed.entry}, work.path().string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            start_of_message + installed.screens + ": " + std::string(texts::kNoSuchFile) + "\n");

  MakeProgram(installed.screens, KEEP_ARGUMENTS_PROGRAM);
  ASSERT_EQ(chmod(installed.screens.c_str(), 0600), 0);
  const testing::ProcessResult not_executable = RunWithoutDisplay(
      {"/usr/bin/env", "QT_QPA_PLATFORM=offscreen", installed.entry}, work.path().string());
  EXPECT_EQ(not_executable.status, 2);
  EXPECT_THAT(not_executable.err, HasSubstr(start_of_message + installed.screens));
}

}  // namespace
}  // namespace verify
