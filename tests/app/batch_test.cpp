// The batch mode as a process: its outputs, its messages and its exit
// status, for each way a run can end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "tests/app/batch_in_folder.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ReadFile;
using testing::RunWithoutDisplay;
using testing::TempFolder;
using ::testing::UnorderedElementsAre;

std::string Sjis(std::string_view utf8) { return cp932::Encode(utf8); }
std::string S(std::string_view text) { return std::string(text); }

using Batch = testing::BatchInFolder;

struct Ending {
  const char* name;
  std::string a, b;
  int status;
  std::string out;
};

// No question whether to save a log is printed, with --log or without:
// nobody is there to answer it.
TEST_F(Batch, EveryEndingHasItsStatusAndMessages) {
  const std::string summary_equal = S(texts::kSummaryDone) + "\n" + S(texts::kNoDifferences) + "\n";
  const std::string columns_match =
      "各行の列数の比較が問題なく終了しました。データの比較に移ります。\n";
  const Ending endings[] = {
      {"equal", "abc\r\n", "abc\r\n", 0, columns_match + summary_equal},
      {"empty", "", "", 0, columns_match + summary_equal},
      {"data differs", "abc\r\n", "abd\r\n", 1,
       columns_match + S(texts::kSummaryDone) +
           "\nファイルに1個間違いがありました。訂正してください。\n" + S(texts::kSeeLog) + "\n"},
      {"line counts differ", "a\r\nb\r\n", "a\r\n", 1, S(texts::kLineCountsDiffer) + "\n"},
      {"column counts differ", "ab\r\n", "abc\r\n", 1, S(texts::kColumnsDiffer) + "\n"},
      {"byte order marks, answered OK",
       "\xEF\xBB\xBF"
       "abc\r\n",
       "\xFF\xFE"
       "abc\r\n",
       1,
       S(texts::kFileANotShiftJis) + "\n" + S(texts::kFileBNotShiftJis) + "\n" + columns_match +
           S(texts::kSummaryDone) + "\nファイルに1個間違いがありました。訂正してください。\n" +
           S(texts::kSeeLog) + "\n"},
  };
  for (const Ending& ending : endings) {
    folder.Write("a.txt", ending.a);
    folder.Write("b.txt", ending.b);
    for (const std::vector<std::string>& log :
         {std::vector<std::string>{}, std::vector<std::string>{"--log", "log.txt"}}) {
      std::vector<std::string> arguments = log;
      arguments.insert(arguments.end(), {"a.txt", "b.txt"});
      const testing::ProcessResult result = Run(arguments);
      const std::string called = ending.name + ::testing::PrintToString(log);
      EXPECT_EQ(result.status, ending.status) << called;
      EXPECT_EQ(result.out, ending.out) << called;
      EXPECT_THAT(result.err, IsEmpty()) << called;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "log.txt")) << ending.name;
    std::filesystem::remove(folder / "log.txt");
  }
}

// Trouble goes to standard error, one line as cmp has it, naming the file
// and the cause where there is one; standard output is left for results.
TEST_F(Batch, TroubleEndsWithStatusTwoAndIsToldOnStandardError) {
  folder.Write("a.txt", "abc\r\n");
  folder.Write("b.txt", "abd\r\n");
  std::filesystem::create_directory(folder / "dir");
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  const std::string program = "double-entry-verifier: ";
  struct Row {
    std::vector<std::string> arguments;
    std::string err;
  } rows[] = {
      {{"a.txt", "missing.txt"}, "missing.txt: " + S(texts::kNoSuchFile)},
      {{"a.txt", "dir"}, "dir: " + S(texts::kIsFolder)},
      {{"fifo", "b.txt"}, "fifo: " + S(texts::kNotRegular)},
      {{"a.txt", "/dev/zero"}, "/dev/zero: " + S(texts::kNotRegular)},
      {{"a.txt", "a.txt"}, S(texts::kSameFile)},
      {{"a.txt", "", "--lines-per-case", "1"}, S(texts::kEnterFileNames)},
      {{"--lines-per-case", "0", "a.txt", "b.txt"}, S(texts::kBadCaseLines)},
      {{"a.txt", "cmp_out.txt"}, "cmp_out.txt: " + S(texts::kNoSuchFile)},
  };
  for (const Row& row : rows) {
    const testing::ProcessResult result = Run(row.arguments);
    EXPECT_EQ(result.status, 2) << ::testing::PrintToString(row.arguments);
    EXPECT_THAT(result.out, IsEmpty()) << ::testing::PrintToString(row.arguments);
    EXPECT_EQ(result.err, program + row.err + "\n") << ::testing::PrintToString(row.arguments);
  }
  EXPECT_THAT(folder.Entries(), UnorderedElementsAre("a.txt", "b.txt", "dir", "fifo"));
}

// Found before any stage, so that nothing is run and the earlier marked
// copy stays as it was.
TEST_F(Batch, LogThatCanNeverBeWrittenIsRefusedBeforeAnyStage) {
  folder.Write("a.txt", "abc\r\n");
  folder.Write("b.txt", "abd\r\n");
  folder.Write("cmp_out.txt", "earlier\r\n");
  std::filesystem::create_directory(folder / "dir");
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  const std::string long_name(4000, 'x');
  std::string long_path;
  for (int i = 0; i < 25; ++i) long_path += std::string(200, 'y') + "/";  // past PATH_MAX
  struct Row {
    std::string log;
    std::string_view cause;
  } rows[] = {
      {"/dev/full", texts::kNotRegular},
      {"/dev/null", texts::kNotRegular},
      {"fifo", texts::kNotRegular},
      {"dir", texts::kIsFolder},
      {"no/such/folder/log.txt", texts::kNoSuchFolder},
      {"a.txt/log.txt", texts::kNoSuchFolder},
      {long_name, texts::kNameTooLong},
      {long_path + "log.txt", texts::kNameTooLong},
  };
  for (const Row& row : rows) {
    const testing::ProcessResult result = Run({"--log", row.log, "a.txt", "b.txt"});
    EXPECT_EQ(result.status, 2) << row.log;
    EXPECT_THAT(result.out, IsEmpty()) << "no stage ran: " << row.log;
    EXPECT_EQ(result.err, "double-entry-verifier: " + row.log + ": " + S(row.cause) + "\n");
    EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), "earlier\r\n") << row.log;
  }
  EXPECT_THAT(folder.Entries(),
              UnorderedElementsAre("a.txt", "b.txt", "cmp_out.txt", "dir", "fifo"));
}

// Under a limit, every run either gives its result or says in the
// program's words which file and why: never a message of a library.
// The limits are stepped, since where each is met depends on what the
// process was handed and on the size of its libraries.
TEST_F(Batch, LimitsOnOpenFilesAndMemoryAreToldInTheProgramsWords) {
  const char* prlimit = "/usr/bin/prlimit";
  if (access(prlimit, X_OK) != 0) GTEST_SKIP() << "no prlimit";
#if defined(__SANITIZE_ADDRESS__)
  // The undefined-behaviour checker tests memory through a pipe of its own,
  // which a limit on open files denies it: it then reports every virtual
  // call as one on a broken object.
  GTEST_SKIP() << "the sanitizers of this build need descriptors of their own";
#endif
  folder.Write("a.txt", "abc\r\n");
  folder.Write("b.txt", "abd\r\n");
  std::vector<std::string> limits;
  for (int files = 3; files <= 16; ++files) limits.push_back("--nofile=" + std::to_string(files));
    // A sanitizer's runtime maps terabytes of shadow memory at start, so a
    // limit on the address space stops it before the program runs.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  constexpr bool kLimitsMemory = true;
  // A small pair's run takes a few megabytes beyond the libraries, so the
  // limits go up finely from where they cannot even be mapped.
  for (int megabytes = 4; megabytes <= 200; megabytes += megabytes < 40 ? 1 : 8) {
    limits.push_back("--as=" + std::to_string(megabytes << 20));
  }
#else
  constexpr bool kLimitsMemory = false;
#endif
  std::set<std::string> told;
  for (const std::string& limit : limits) {
    const testing::ProcessResult result = RunWithoutDisplay(
        {prlimit, limit, "--", VERIFIER_PROGRAM, "--batch", "--log", "log.txt", "a.txt", "b.txt"},
        folder.path().string());
    if (result.err.find("error while loading shared libraries") != std::string::npos) continue;
    if (result.status == 1) {
      EXPECT_THAT(result.err, IsEmpty()) << limit;
      continue;
    }
    EXPECT_EQ(result.status, 2) << limit << ": " << result.err;
    EXPECT_THAT(result.err, ::testing::StartsWith("double-entry-verifier: ")) << limit;
    for (std::string_view foreign : {"iconv", "bad_alloc", "std::"}) {
      EXPECT_EQ(result.err.find(foreign), std::string::npos) << limit << ": " << result.err;
    }
    told.insert(result.err);
    EXPECT_EQ(ReadFile(folder / "a.txt"), "abc\r\n");
  }
  auto any_says = [&](std::string_view cause) {
    return std::any_of(told.begin(), told.end(), [&](const std::string& err) {
      return err.find(cause) != std::string::npos;
    });
  };
  EXPECT_TRUE(any_says(texts::kTooManyOpenFiles)) << ::testing::PrintToString(told);
  if (kLimitsMemory) {
    EXPECT_TRUE(any_says(texts::kOutOfMemoryMessage) || any_says(texts::kOutOfMemory))
        << ::testing::PrintToString(told);
  }
}

// A reader that has gone is trouble of the run, not a death by SIGPIPE.
TEST_F(Batch, ClosedPipeEndsWithStatusTwo) {
  folder.Write("a.txt", "abc\r\n");
  folder.Write("b.txt", "abd\r\n");
  const testing::ProcessResult result =
      RunWithoutDisplay({VERIFIER_PROGRAM, "--batch", "a.txt", "b.txt"}, folder.path().string(),
                        testing::Output::ClosedPipe);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "double-entry-verifier: " + S(texts::kStandardOutputFailed) + "\n");
}

TEST_F(Batch, LogNamingAnInputTheMarkedCopyOrTheDecisionsIsRefusedBeforeAnythingRuns) {
  const std::string a = folder.Write("a.txt", "abc\r\n");
  folder.Write("b.txt", "abd\r\n");
  std::filesystem::create_directory(folder / "sub");
  ASSERT_EQ(link(a.c_str(), (folder / "hard_link_to_a.txt").c_str()), 0);
  for (const std::string& log :
       std::vector<std::string>{"a.txt", "./b.txt", "sub/../a.txt", "cmp_out.txt",
                                folder / "cmp_out.txt", "hard_link_to_a.txt"}) {
    const testing::ProcessResult result = Run({"--log", log, "a.txt", "b.txt"});
    EXPECT_EQ(result.status, 2) << log;
    EXPECT_THAT(result.out, IsEmpty()) << log;
    EXPECT_EQ(result.err, "double-entry-verifier: " + S(texts::kLogIsRunFile) + "\n") << log;
  }
  EXPECT_THAT(folder.Entries(),
              UnorderedElementsAre("a.txt", "b.txt", "sub", "hard_link_to_a.txt"));
  EXPECT_EQ(ReadFile(a), "abc\r\n");

  // Nor a review's decisions.
  folder.Write("a.txt.decisions.txt", "decided\r\n");
  const testing::ProcessResult result = Run({"--log", "a.txt.decisions.txt", "a.txt", "b.txt"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "double-entry-verifier: " + S(texts::kLogIsDecisionsFile) + "\n");
  EXPECT_EQ(ReadFile(folder / "a.txt.decisions.txt"), "decided\r\n");
}

TEST_F(Batch, NamesAreUsedAsTheBytesGiven) {
  // Shift_JIS names, as older shares and archives hold them.
  const std::string a = "\x83\x66\x81\x5B\x83\x5E_a.txt";
  const std::string b = "\x83\x66\x81\x5B\x83\x5E_b.txt";
  folder.Write(a, "abc\r\n");
  folder.Write(b, "abd\r\n");
  // What the name would become through a text that holds only UTF-8.
  const std::string unrelated = folder.Write("log\xEF\xBF\xBD.txt", "unrelated\r\n");
  const testing::ProcessResult result = Run({"--log", "log\xFF.txt", a, b});
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  EXPECT_THAT(ReadFile(folder / "log\xFF.txt"),
              ::testing::HasSubstr(Sjis("1行目(1人目)の3列目が違います。")));
  EXPECT_EQ(ReadFile(unrelated), "unrelated\r\n");
  EXPECT_THAT(folder.Entries(),
              UnorderedElementsAre(a, b, "cmp_out.txt", "log\xFF.txt", "log\xEF\xBF\xBD.txt"));
}

TEST_F(Batch, ColumnCountLogIsSavedInEitherEncoding) {
  folder.Write("a.txt", Sjis("漢字\r\n") + "\x85\x40" + "\r\n");
  folder.Write("b.txt", Sjis("漢\r\n") + "\x85\x40" + "x\r\n");
  const std::string sjis = Sjis(
      "File A : a.txt\r\nFile B : b.txt\r\n1行目の列数が違います。\r\n"
      "2行目の列数が違います。\r\n\r\n");
  const testing::ProcessResult result = Run({"--log", "col.txt", "a.txt", "b.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFile(folder / "col.txt"), sjis);
  EXPECT_EQ(Run({"--log", "col8.txt", "--log-encoding", "utf-8", "a.txt", "b.txt"}).status, 1);
  EXPECT_EQ(ReadFile(folder / "col8.txt"),
            "File A : a.txt\r\nFile B : b.txt\r\n1行目の列数が違います。\r\n"
            "2行目の列数が違います。\r\n\r\n");
  EXPECT_THAT(folder.Entries(), UnorderedElementsAre("a.txt", "b.txt", "col.txt", "col8.txt"))
      << "no marked copy after a failed column check";
}

// Where the line counts differ, --log takes the list of the lines that one
// file has and the other lacks, in either encoding, and the status is 1;
// a line longer than the list shows is cut at a whole character.
TEST_F(Batch, LineListIsSavedWhereLineCountsDiffer) {
  const std::string long_line = std::string(65535, 'x') + Sjis("漢字");
  folder.Write("a.txt", Sjis("一\r\n二\r\n三\r\n") + long_line + "\r\n");
  folder.Write("b.txt", Sjis("零\r\n一\r\n三\r\n"));
  const std::string utf8 =
      "File A : a.txt\r\nFile B : b.txt\r\n\r\n"
      "ファイルBにだけある行：1行目(1人目)\r\n    零\r\n\r\n"
      "ファイルAにだけある行：2行目(1人目)\r\n    二\r\n\r\n"
      "ファイルAにだけある行：4行目(2人目)\r\n    " +
      std::string(65535, 'x') + "…（以下略）\r\n\r\n\r\n";
  for (const char* encoding : {"shift_jis", "utf-8"}) {
    const testing::ProcessResult result = Run({"--log", "lines.txt", "--log-encoding", encoding,
                                               "--lines-per-case", "3", "a.txt", "b.txt"});
    EXPECT_EQ(result.status, 1) << encoding;
    EXPECT_EQ(result.out, S(texts::kLineCountsDiffer) + "\n");
    EXPECT_EQ(ReadFile(folder / "lines.txt"), encoding == S("utf-8") ? utf8 : Sjis(utf8));
  }
  EXPECT_THAT(folder.Entries(), UnorderedElementsAre("a.txt", "b.txt", "lines.txt"));
}

TEST_F(Batch, UndecodableCharactersOfADataLogBecomeTheReplacementCharacter) {
  folder.Write("a.txt",
               "a\x85\x40"
               "b\r\n");
  folder.Write("b.txt",
               "a\x85\x41"
               "c\r\n");
  EXPECT_EQ(Run({"--log", "log.txt", "--log-encoding", "UTF-8", "a.txt", "b.txt"}).status, 1);
  EXPECT_EQ(
      ReadFile(folder / "log.txt"),
      "File A : a.txt\r\nFile B : b.txt\r\n\r\n"
      "1行目(1人目)の2列目が違います。\r\n    ファイルAの値:\uFFFD    ファイルBの値:\uFFFD\r\n\r\n"
      "1行目(1人目)の3列目が違います。\r\n    ファイルAの値:b    ファイルBの値:c\r\n\r\n\r\n");
}

}  // namespace
}  // namespace verify
