/*
 * Drives CheckInput with real files in a temporary folder and compares what the harness recorded,
 * namely the calls to the user interface, the run's state and its open files, with what each
 * outcome should leave. CheckInput ends in one of three ways: true lets the run go on, false is a
 * refusal the operator can correct, and ProgramEnded is thrown when the line counts differ. The
 * recorded calls also pin the order of its steps: names, lines per case, the files themselves,
 * byte order marks, then the counting. A run that passes keeps its hold on the folder of the
 * marked copy, so tests that check several pairs there give each one a fresh Harness.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/run/case_lines.h"
#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::ElementsAre;
using testing::Harness;
using testing::ProgramEnded;
using testing::ReadFile;
using testing::RecordedMessage;
using testing::RecordedTrouble;
using testing::TempFolder;
using testing::WithoutProgress;

std::string Lines(int count, std::string_view line_end = "\r\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + std::string(line_end);
  return text;
}

TEST(CaseLines, Parsing) {
  struct Row {
    std::string text;
    std::optional<int> value;
  };
  // An empty entry means 1, but a lone space is refused. Spaces around the number, full-width ones
  // included, and leading zeros are accepted, while a sign is refused even when the value would
  // fit. The range is 1 to 32767, and the twenty nines exceed 64 bits, so that row fails if an
  // overflow is allowed to wrap into the range.
  const Row rows[] = {
      {"", 1},
      {"3", 3},
      {" 12 ", 12},
      {"\u3000７\u3000", 7},
      {"32767", 32767},
      {"00042", 42},
      {"0", std::nullopt},
      {"-2", std::nullopt},
      {"+3", std::nullopt},
      {"40000", std::nullopt},
      {"abc", std::nullopt},
      {"1.5", std::nullopt},
      {" ", std::nullopt},
      {"1 2", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(ParseCaseLines(row.text), row.value) << row.text;
}

// GoogleTest builds a new fixture for each test, so neither the folder nor the run carries over
// from one test to the next.
class InputCheck : public ::testing::Test {
 protected:
  // Runs the check; true when it passed, false when it refused, nullopt when the program ended.
  std::optional<bool> Check(const std::string& a, const std::string& b,
                            const std::string& case_lines = "") {
    try {
      return CheckInput(h.run, a, b, case_lines);
    } catch (const ProgramEnded&) {
      return std::nullopt;
    }
  }
  // After every outcome but a pass, nothing is open and the pointer is normal.
  void ExpectSettled() {
    EXPECT_FALSE(h.run.files.AnyOpen());
    EXPECT_FALSE(h.ui.busy);
  }

  // Declared before h, and so destroyed after it: the run lets go of what it holds while the
  // folder still exists.
  TempFolder folder;
  Harness h;
};

TEST_F(InputCheck, RefusesMissingAndEqualNamesWithoutTouchingAnything) {
  struct Row {
    std::string a, b;
    std::string message;
  };
  // No file called "same" is ever written, so the last row passes only if equal names are caught
  // as text, before anything is looked up on disk.
  const Row rows[] = {
      {"", "",
       RecordedMessage(MessageStyle::Warning, texts::kEnterFileNamesTitle, texts::kEnterFileNames)},
      {"a", "",
       RecordedMessage(MessageStyle::Warning, texts::kEnterFileNamesTitle, texts::kEnterFileNames)},
      {"", "a",
       RecordedMessage(MessageStyle::Warning, texts::kEnterFileNamesTitle, texts::kEnterFileNames)},
      {"same", "same",
       RecordedMessage(MessageStyle::Warning, texts::kErrorTitle, texts::kSameFile)},
  };
  for (const Row& row : rows) {
    Harness fresh;
    EXPECT_EQ(CheckInput(fresh.run, row.a, row.b, ""), false);
    // The message is the only call: these refusals come before the pointer even turns busy, unlike
    // the later ones, which record "busy on" and "busy off" first.
    EXPECT_THAT(fresh.ui.calls, ElementsAre(row.message));
    EXPECT_TRUE(fresh.run.state.FileAPath.empty());
  }
}

TEST_F(InputCheck, PassesEqualLineCountsWithEveryFileClosedAndBusyOn) {
  std::string a = folder.Write("a.txt", Lines(3));
  std::string b = folder.Write("b.txt", Lines(2) + "last");  // no final line end
  // Two ended lines and an unended "last" make three, equal to File A's three. The third lines
  // differ in text, which does not matter here because only the counts are compared.
  EXPECT_EQ(Check(a, b, "3"), true);
  EXPECT_THAT(WithoutProgress(h.ui.calls), ElementsAre("busy on", "counting on", "counting off"));
  EXPECT_FALSE(h.run.files.AnyOpen());
  EXPECT_EQ(h.run.state.CaseLines, 3);
  EXPECT_EQ(h.run.state.FileAPath, a);
  EXPECT_EQ(h.run.state.FileBPath, b);
}

TEST_F(InputCheck, LineEndsOfEveryKindCountAlike) {
  std::string a = folder.Write("a.txt", Lines(5, "\r\n"));
  const char* ends[] = {"\n", "\r"};
  for (const char* end : ends) {
    // Made inside the loop so that its hold on the folder ends with each pass; otherwise the next
    // pass would be refused as busy.
    Harness fresh;
    EXPECT_TRUE(CheckInput(fresh.run, a, folder.Write("b.txt", Lines(5, end)), ""));
  }
  Harness empty;
  EXPECT_TRUE(CheckInput(empty.run, folder.Write("e1.txt", ""), folder.Write("e2.txt", ""), ""));
  EXPECT_EQ(empty.run.state.CaseLines, 1);
}

TEST_F(InputCheck, NoLimitAt32767Lines) {
  std::string a = folder.Write("a.txt", Lines(40000));
  // 32767 bounds the lines per case, not the lines of a file, so 40000 lines on both sides must
  // pass.
  EXPECT_EQ(Check(a, folder.Write("b.txt", Lines(40000))), true);
  h.run.marked_copy_folder.Release();  // as at that run's end: the folder is free again
  // Had h kept the folder, the check below would return false with the busy message and never
  // reach the line counts, so nothing would be thrown.
  Harness other;
  other.ui.answers = {Answer::Cancel};
  EXPECT_THROW(CheckInput(other.run, a, folder.Write("c.txt", Lines(32768)), ""), ProgramEnded);
}

// After the warning the operator may save the list of the lines that one
// file has and the other lacks, as after a failed column check; the run
// ends either way, with the pointer busy until then.
TEST_F(InputCheck, UnequalLineCountsWarnOfferTheListAndEnd) {
  std::string a = folder.Write("a.txt", Lines(10));
  std::string b = folder.Write("b.txt", Lines(11));
  const std::string warning =
      RecordedMessage(MessageStyle::Warning, texts::kWarningTitle, texts::kLineCountsDiffer);
  const std::string question =
      RecordedMessage(MessageStyle::Question, texts::kSaveLogTitle, texts::kAskSaveLineList);
  const std::string dialog = "save dialog lines.txt [" + std::string(texts::kLogFilter) + "]";
  struct Row {
    const char* name;
    Answer answer;
    std::optional<std::string> chosen;  // in the dialog
    std::vector<std::string> calls;
  };
  // The rows share one folder, and the first two expect no list.txt in it, so the row that saves
  // the list has to stay last.
  const Row rows[] = {
      {"cancelled",
       Answer::Cancel,
       std::nullopt,
       {"busy on", "counting on", "counting off", warning, question, "end"}},
      {"dialog cancelled",
       Answer::OK,
       std::nullopt,
       {"busy on", "counting on", "counting off", warning, question, dialog, "end"}},
      {"saved",
       Answer::OK,
       folder / "list.txt",
       {"busy on", "counting on", "counting off", warning, question, dialog, "busy on", "busy on",
        "end"}},
  };
  for (const Row& row : rows) {
    Harness fresh;
    fresh.ui.answers = {row.answer};
    fresh.ui.dialog.answers = {row.chosen};
    EXPECT_THROW(CheckInput(fresh.run, a, b, "4"), ProgramEnded) << row.name;
    EXPECT_EQ(WithoutProgress(fresh.ui.calls), row.calls) << row.name;
    EXPECT_TRUE(fresh.ui.busy) << row.name;
    // The outcome is Differences whether or not the operator saves the list: declining it does not
    // turn the run into trouble.
    EXPECT_EQ(fresh.run.state.Outcome, RunOutcome::Differences) << row.name;
    EXPECT_FALSE(fresh.run.files.AnyOpen()) << row.name;
    EXPECT_EQ(std::filesystem::exists(folder / "list.txt"), row.chosen.has_value()) << row.name;
  }
  EXPECT_EQ(ReadFile(folder / "list.txt"),
            cp932::Encode("File A : " + a + "\r\nFile B : " + b + "\r\n\r\n" +
                          "ファイルBにだけある行：11行目(3人目)\r\n    line 10\r\n\r\n\r\n"));
}

TEST_F(InputCheck, BadLinesPerCaseIsRefusedBeforeAnyFileOpens) {
  std::string a = folder.Write("a.txt", Lines(1));
  std::string b = folder.Write("b.txt", Lines(1));
  for (const char* entry : {"0", "-2", "40000", "abc"}) {
    Harness fresh;
    EXPECT_FALSE(CheckInput(fresh.run, a, b, entry));
    // "busy off" comes before the message, so the pointer is normal again while the operator reads
    // it.
    EXPECT_THAT(fresh.ui.calls,
                ElementsAre("busy on", "busy off",
                            RecordedMessage(MessageStyle::Warning, texts::kBadCaseLinesTitle,
                                            texts::kBadCaseLines)));
    EXPECT_FALSE(fresh.run.files.AnyOpen());
  }
}

TEST_F(InputCheck, UnreadableFilesTakeTheFailurePathWithTheirCause) {
  std::string a = folder.Write("a.txt", Lines(1));
  std::string unreadable = folder.Write("locked.txt", Lines(1));
  std::filesystem::permissions(unreadable, std::filesystem::perms::none);
  std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  bool root = geteuid() == 0;  // root reads whatever the permissions say
  struct Row {
    std::string first, second;
    std::string_view cause;  // of the file that fails, the missing one or else the second
  };
  // /dev/zero can be opened and read but never reaches an end, so it has to be refused by its kind
  // before any counting starts.
  std::vector<Row> rows = {
      {folder / "missing.txt", a, texts::kNoSuchFile},
      {a, folder / "missing.txt", texts::kNoSuchFile},
      {a, folder.path().string(), texts::kIsFolder},
      {a, "/dev/zero", texts::kNotRegular},
      {a, fifo, texts::kNotRegular},  // refused at once, never waiting for a writer
  };
  if (!root) rows.push_back({a, unreadable, texts::kCannotRead});
  for (const Row& row : rows) {
    Harness fresh;
    EXPECT_EQ(CheckInput(fresh.run, row.first, row.second, ""), false) << row.second;
    // Picks the path the message must name: the second when File A is the good file, as in {a,
    // fifo}, and otherwise the first, as in the row that starts with missing.txt.
    const std::string& failing = row.first == a ? row.second : row.first;
    EXPECT_THAT(fresh.ui.calls,
                ElementsAre("busy on", "busy off",
                            RecordedTrouble(texts::kFileErrorTitle, texts::kFileNotFound, failing,
                                            row.cause)));
    EXPECT_FALSE(fresh.run.files.AnyOpen());
  }
  // Once corrected, the next press succeeds.
  EXPECT_EQ(Check(a, folder.Write("b.txt", Lines(1))), true);
}

TEST_F(InputCheck, OneFileUnderTwoNamesIsTheSameFile) {
  std::string a = folder.Write("a.txt", Lines(2));
  std::filesystem::create_symlink(a, folder / "link.txt");
  std::filesystem::create_hard_link(a, folder / "hard.txt");
  std::string relative = std::filesystem::relative(a).string();
  // Three ways to reach one file by a different text. Resolving paths would be enough for the
  // symbolic link and the relative path but not for the hard link, which is a full name of its
  // own, so the files themselves have to be compared.
  for (const std::string& other : {folder / "link.txt", folder / "hard.txt", relative}) {
    Harness fresh;
    EXPECT_FALSE(CheckInput(fresh.run, a, other, ""));
    EXPECT_THAT(fresh.ui.calls, ElementsAre("busy on", "busy off",
                                            RecordedMessage(MessageStyle::Warning,
                                                            texts::kErrorTitle, texts::kSameFile)));
    EXPECT_FALSE(fresh.run.files.AnyOpen());
  }
}

TEST_F(InputCheck, TheMarkedCopyCannotBeCompared) {
  std::string marked = folder.Write("cmp_out.txt", Lines(2));
  std::string a = folder.Write("a.txt", Lines(2));
  std::filesystem::create_symlink(marked, folder / "alias.txt");
  // The marked copy is cmp_out.txt in File A's folder, so in these pairs the run would overwrite
  // its own input. The alias shows that the name alone does not decide it.
  std::vector<std::pair<std::string, std::string>> pairs = {
      {a, marked}, {marked, a}, {folder / "alias.txt", a}};
  for (const auto& [first, second] : pairs) {
    Harness fresh;
    EXPECT_FALSE(CheckInput(fresh.run, first, second, ""));
    EXPECT_THAT(fresh.ui.Messages(),
                ElementsAre(RecordedMessage(MessageStyle::Warning, texts::kErrorTitle,
                                            texts::kMarkedCopyAsInput)));
    EXPECT_FALSE(fresh.run.files.AnyOpen());
    EXPECT_FALSE(fresh.ui.busy);
  }
  // The refusal must also leave the earlier marked copy as it was.
  EXPECT_EQ(testing::ReadFile(marked), Lines(2));
}

// Before the line counts, so that a run never fails only at its end. What
// permissions refuse is tested with real ones under another user.
TEST_F(InputCheck, AMarkedCopyThatCannotBeWrittenIsRefusedFirst) {
  std::string a = folder.Write("a.txt", Lines(2));
  std::string b = folder.Write("b.txt", Lines(3));  // the line counts would differ
  std::string marked = folder / "cmp_out.txt";
  // Each function puts an obstacle at the marked copy's path. The ASSERT_EQ inside one leaves only
  // that function, not the test, when it fails.
  const std::vector<std::pair<std::function<void()>, std::string_view>> in_the_way = {
      {[&] { std::filesystem::create_directory(marked); }, texts::kIsFolder},
      // Not a link to one, which is replaced itself.
      {[&] { ASSERT_EQ(mkfifo(marked.c_str(), 0600), 0); }, texts::kNotRegular},
  };
  for (const auto& [put, cause] : in_the_way) {
    // Clears the obstacle of the row before; on the first row there is nothing to remove, which is
    // not an error.
    std::filesystem::remove(marked);
    put();
    Harness fresh;
    EXPECT_FALSE(CheckInput(fresh.run, a, b, ""));
    EXPECT_THAT(fresh.ui.calls,
                ElementsAre("busy on", "busy off",
                            RecordedTrouble(texts::kFileErrorTitle, texts::kMarkedCopyWriteFailed,
                                            marked, cause)));
    EXPECT_FALSE(fresh.run.files.AnyOpen());
    // The obstacle is still there, and trying whether the copy can be written has left no other
    // file behind.
    EXPECT_THAT(folder.Entries(), ElementsAre("a.txt", "b.txt", "cmp_out.txt"));
  }
}

// Two runs on one File A's folder: the later one is refused before it counts
// anything, may try again, and goes once the first has ended; another
// folder is not held up. The lock is also the input check's to let go of
// whenever it refuses.
TEST_F(InputCheck, OneRunAtATimeOnAFolderOfMarkedCopies) {
  std::string a = folder.Write("a.txt", Lines(2));
  std::string b = folder.Write("b.txt", Lines(2));
  // h lives until the test ends, so this pass holds the folder until the run itself ends further
  // down.
  ASSERT_EQ(Check(a, b), true);

  Harness later;
  EXPECT_FALSE(CheckInput(later.run, a, b, ""));
  EXPECT_THAT(later.ui.calls,
              ElementsAre("busy on", "busy off",
                          RecordedMessage(MessageStyle::Warning, texts::kFileErrorTitle,
                                          texts::kMarkedCopyBusy)));
  EXPECT_EQ(later.run.state.Outcome, RunOutcome::Trouble);
  EXPECT_FALSE(later.run.files.AnyOpen());

  TempFolder elsewhere;
  Harness beside;
  EXPECT_TRUE(CheckInput(beside.run, elsewhere.Write("a.txt", Lines(1)),
                         elsewhere.Write("b.txt", Lines(1)), ""));

  h.ui.answers = {Answer::Cancel};                                     // no list of the lines
  // Two lines against three end the run by ProgramEnded, which Check turns into nullopt. That
  // ending is what frees the folder, since h itself still exists.
  EXPECT_EQ(Check(a, folder.Write("c.txt", Lines(3))), std::nullopt);  // the first run ends
  // Without this the refused attempt's calls would still stand in front of those of the second
  // one.
  later.ui.calls.clear();
  EXPECT_TRUE(CheckInput(later.run, a, b, ""));
  EXPECT_THAT(WithoutProgress(later.ui.calls),
              ElementsAre("busy on", "counting on", "counting off"));

  // Refused for its entries, the later run holds nothing.
  EXPECT_FALSE(CheckInput(later.run, a, folder / "none.txt", ""));
  // This run passes only if the refusal just above gave up the folder that the later run had held
  // since its own pass.
  Harness third;
  EXPECT_TRUE(CheckInput(third.run, a, b, ""));
}

// A byte order mark of UTF-8 or UTF-16 is asked about before the line
// counts, File A first; OK goes on, Cancel leaves nothing open.
TEST_F(InputCheck, ByteOrderMarksAreAskedAbout) {
  using namespace std::string_literals;
  const std::string kAskA =
      RecordedMessage(MessageStyle::Question, texts::kConfirmTitle, texts::kFileANotShiftJis);
  const std::string kAskB =
      RecordedMessage(MessageStyle::Question, texts::kConfirmTitle, texts::kFileBNotShiftJis);
  struct Row {
    const char* name;
    std::string a, b;
    std::vector<Answer> answers;
    std::optional<bool> passes;
    std::vector<std::string> calls;
  };
  // The marks before "abc" and "a" are separate literals because a hex escape takes in every hex
  // digit that follows it. The s suffix keeps the zero bytes of UTF-16, at the first of which a
  // plain literal would be cut short.
  const Row rows[] = {
      {"Utf8InAGoesOn",
       "\xEF\xBB\xBF"
       "abc\r\n",
       "abc\r\n",
       {Answer::OK},
       true,
       {"busy on", "busy off", kAskA, "busy on", "counting on", "counting off"}},
      {"Utf16LeInBCancelled",
       "ab\r\n",
       "\xFF\xFE"
       "a\0b\0\r\0\n\0"s,
       {Answer::Cancel},
       false,
       {"busy on", "busy off", kAskB}},
      {"BothAskedInTurn",
       "\xFE\xFF\0a\0\r\0\n"s,
       "\xEF\xBB\xBF",
       {Answer::OK, Answer::OK, Answer::Cancel},
       std::nullopt,
       {"busy on", "busy off", kAskA, "busy on", "busy off", kAskB, "busy on", "counting on",
        "counting off"}},
      {"ACancelledBNotAsked",
       "\xFF\xFE",
       "\xFF\xFE",
       {Answer::Cancel},
       false,
       {"busy on", "busy off", kAskA}},
      // Code page 932 that starts like a mark, and marks cut short, are not asked about.
      {"NearMissesPass",
       "\xEF\xBB\x40\r\n",
       "\xEF\xBB",
       {},
       true,
       {"busy on", "counting on", "counting off"}},
      {"SingleBytesPass", "\xFF", "\xFE", {}, true, {"busy on", "counting on", "counting off"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness fresh;
    fresh.ui.answers.assign(row.answers.begin(), row.answers.end());
    std::optional<bool> passed;
    try {
      // When ProgramEnded is thrown nothing is assigned, so passed stays nullopt. That is the row
      // BothAskedInTurn: File A's CR and LF have a zero byte between them and end two lines,
      // against one unended line in File B. Its third answer, Cancel, declines the list of lines.
      passed =
          CheckInput(fresh.run, folder.Write("a.txt", row.a), folder.Write("b.txt", row.b), "");
    } catch (const ProgramEnded&) {  // the line counts differ
    }
    EXPECT_EQ(passed, row.passes);
    std::vector<std::string> calls = WithoutProgress(fresh.ui.calls);
    // Should fewer calls have been recorded than expected, this pads them with empty strings, and
    // the comparison still fails.
    if (!row.passes.has_value())
      calls.resize(row.calls.size());  // the line counts' warning follows
    EXPECT_EQ(calls, row.calls);
    // An answer left over would mean that a question the row expects was never asked.
    EXPECT_TRUE(fresh.ui.answers.empty());
    EXPECT_FALSE(fresh.run.files.AnyOpen());
    // An empty optional does not equal false, so the row whose run ended is left out here: the
    // pointer stays busy after an ending.
    if (passed == false) {
      EXPECT_FALSE(fresh.ui.busy);
    }
  }
}

}  // namespace
}  // namespace verify
