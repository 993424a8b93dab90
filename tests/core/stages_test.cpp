// The column-count check, the data comparison, the summary and the saving of
// both logs, on the scripted platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "core/logs/log_encoding.h"
#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Harness;
using testing::LogContent;
using testing::ProgramEnded;
using testing::ReadFile;
using testing::RecordedMessage;
using testing::RecordedTrouble;
using testing::TempFolder;
using testing::WithoutProgress;

// The literals in this file are UTF-8, while the expected logs and the files under comparison hold
// code page 932 bytes, so Japanese text passes through here before it is written or compared.
std::string Sjis(std::string_view utf8) { return cp932::Encode(utf8); }

// A save dialog as the fake records it: the proposed name and both log types.
std::string SaveDialog(const std::string& name) {
  return "save dialog " + name + " [" + std::string(texts::kLogFilter) + "]";
}

// Google Test builds a new fixture for each test, but a loop inside one test would go on using the
// same run, recorded calls and folder. The tests that go through rows therefore make their own
// Harness and TempFolder for each round.
class Stages : public ::testing::Test {
 protected:
  // Files as the input check leaves them: stored paths, nothing open.
  void Prepare(std::string_view a, std::string_view b, int case_lines = 1) {
    a_ = folder.Write("a.txt", a);
    b_ = folder.Write("b.txt", b);
    testing::StoreInputs(h.run, a_, b_, case_lines);
    // The column check is entered with the pointer busy: in the whole-run test the input check
    // records "busy on", and "busy off" comes later, out of the column check.
    h.ui.busy = true;
  }
  // Runs `stage`; false when it ended the program.
  template <typename Stage>
  bool Returns(Stage stage) {
    // The scripted platform ends the program by throwing ProgramEnded, which unwinds the stage
    // back to here. Another exception is not caught and fails the test.
    try {
      stage(h.run);
      return true;
    } catch (const ProgramEnded&) {
      return false;
    }
  }
  // No empty line follows the two names. The column-count log goes straight on with its entries,
  // while the data log puts an empty line first, which the expected entries carry themselves.
  std::string Header() const {
    return "File A : " + Sjis(a_) + "\r\nFile B : " + Sjis(b_) + "\r\n";
  }

  // Members go in reverse order of declaration, so the harness and its run are destroyed before
  // the folder their files lie in.
  TempFolder folder;
  Harness h;
  std::string a_, b_;
};

TEST_F(Stages, ColumnCountFailureSavesTheLogAndEnds) {
  std::string a, b;
  for (int line = 1; line <= 12; ++line) {
    a += "12345\r\n";
    b += line == 3 || line == 12 ? "1234\r\n" : "54321\r\n";  // other lines differ in content only
  }
  Prepare(a, b);
  h.ui.answers = {Answer::OK};
  h.ui.dialog.answers = {folder / "saved.txt"};
  EXPECT_FALSE(Returns(CheckColumnCounts));
  // The warning comes before the question, and the save dialog opens because the answer is OK. The
  // list also pins that the work window is hidden before the first message.
  EXPECT_THAT(
      WithoutProgress(h.ui.calls),
      ElementsAre(
          "pump", "hide frmWork1",
          RecordedMessage(MessageStyle::Warning, texts::kColumnCheckTitle, texts::kColumnsDiffer),
          RecordedMessage(MessageStyle::Question, texts::kSaveLogTitle, texts::kAskSaveLog),
          SaveDialog("Log.txt"), "busy on", "busy on", "end"));
  EXPECT_TRUE(h.ui.busy);  // on until the program ends
  // The entries follow the header at once, in the order of the lines, and one empty line closes
  // the log.
  EXPECT_EQ(ReadFile(folder / "saved.txt"),
            Header() + Sjis("3行目の列数が違います。\r\n12行目の列数が違います。\r\n\r\n"));
  EXPECT_FALSE(h.run.files.AnyOpen());
}

// The first round declines at the question; the second accepts there and gives up in the dialog.
// Both must end the program, since the columns differ either way.
TEST_F(Stages, ColumnCountLogNotWantedOrDialogCancelledWritesNothing) {
  for (bool save_wanted : {false, true}) {
    Harness fresh;
    TempFolder files;
    testing::StoreInputs(fresh.run, files.Write("a.txt", "ab\r\n"),
                         files.Write("b.txt", "abc\r\n"));
    fresh.ui.answers = {save_wanted ? Answer::OK : Answer::Cancel};
    fresh.ui.dialog.answers = {std::nullopt};
    EXPECT_THROW(CheckColumnCounts(fresh.run), ProgramEnded);
    EXPECT_EQ(fresh.ui.calls.back(), "end");
    // The exact listing also rules out a temporary file or a marked copy left behind.
    EXPECT_THAT(files.Entries(), ElementsAre("a.txt", "b.txt"));
  }
}

TEST_F(Stages, EqualLengthsPassTheColumnCheck) {
  struct Row {
    const char* name;
    std::string a, b;
  };
  // Lengths are counted in characters, not bytes: the three kana take six bytes and match "abc".
  // In the last row CR LF, LF and CR each end a line, and a last line without an end counts too,
  // so both files hold "abc", "d" and "e".
  const Row rows[] = {
      {"empty files", "", ""},
      {"content differs", "abc\r\nxyz\r\n", "abd\r\nxzz\r\n"},
      {"two-byte against one-byte", Sjis("あいう") + "\r\n", "abc\r\n"},
      {"empty lines", "\r\n\r\n", "\r\n\r\n"},
      {"line ends differ", "abc\r\nd\r\ne", "abc\nd\re\r\n"},
  };
  for (const Row& row : rows) {
    Harness fresh;
    TempFolder files;
    const std::string b = files.Write("b.txt", row.b);
    testing::StoreInputs(fresh.run, files.Write("a.txt", row.a), b);
    fresh.ui.busy = true;
    CheckColumnCounts(fresh.run);
    // The pointer goes off before the message opens, so the operator does not answer it under a
    // busy pointer. The next window is loaded and shown after the message.
    EXPECT_THAT(WithoutProgress(fresh.ui.calls),
                ElementsAre("pump", "hide frmWork1", "busy off",
                            RecordedMessage(MessageStyle::Information, texts::kColumnCheckTitle,
                                            texts::kColumnsMatch),
                            "load frmMSG2", "show frmMSG2"))
        << row.name;
    EXPECT_TRUE(fresh.run.state.ColsMatch) << row.name;
    EXPECT_FALSE(fresh.run.files.AnyOpen());
  }
}

// Once one pair of lines differs in length the rest is only counted in
// lines, which still have to agree: File B changed otherwise.
TEST_F(Stages, LinesAfterLengthsDifferAreStillCounted) {
  struct Row {
    const char* name;
    std::string a, b;
    bool changed;
  };
  // In each row a pair of lines of unequal length comes first, and the outcome then rests on the
  // number of lines. The first row has three against three although "ef" and "e" differ as well;
  // the last has three against two, with File B stopping in the very line that differs in length.
  const Row rows[] = {
      {"as many lines", "ab\r\ncd\r\nef", "abc\ncd\r\ne\r", false},
      {"the last line ends the file in one only", "ab\r\ncd\r\n", "ab\r\ncde", false},
      {"the last line missing", "ab\r\ncd\r\nef\r\n", "abc\r\ncd\r\n", true},
      {"a line more in File B", "ab\r\ncd\r\n", "abc\r\ncd\r\nef\r\n", true},
      {"File B ending in the line that differs", "ab\r\ncdef\r\ngh\r\n", "ab\r\ncd", true},
  };
  for (const Row& row : rows) {
    Harness fresh;
    TempFolder files;
    const std::string b = files.Write("b.txt", row.b);
    testing::StoreInputs(fresh.run, files.Write("a.txt", row.a), b);
    fresh.ui.answers = {Answer::Cancel};
    EXPECT_THROW(CheckColumnCounts(fresh.run), ProgramEnded) << row.name;
    // The first message tells the two outcomes apart: a changed file is reported in place of the
    // column warning, not after it. What follows the warning is covered by other tests.
    std::vector<std::string> messages = fresh.ui.Messages();
    ASSERT_FALSE(messages.empty()) << row.name;
    EXPECT_EQ(messages[0], row.changed
                               ? RecordedTrouble(texts::kFileErrorTitle, texts::kFileChanged, b,
                                                 texts::kWasChanged)
                               : RecordedMessage(MessageStyle::Warning, texts::kColumnCheckTitle,
                                                 texts::kColumnsDiffer))
        << row.name;
    EXPECT_FALSE(fresh.run.files.AnyOpen()) << row.name;
  }
}

TEST_F(Stages, FirstLineAndEmptyLinesAreCounted) {
  Prepare("a\r\n\r\n\r\nxy\r\n", "ab\r\n\r\n\r\nx\r\n");
  h.ui.answers = {Answer::Cancel};
  EXPECT_FALSE(Returns(CheckColumnCounts));
  // The log can still be written from the run after the operator declined to save it and the
  // program ended.
  EXPECT_EQ(LogContent(h.run, WriteColumnLog),
            Header() + Sjis("1行目の列数が違います。\r\n4行目の列数が違います。\r\n\r\n"));
}

// Not going on says that the comparison stopped, and of the marked copy
// what is left of it.
TEST_F(Stages, CancelButtonAsksWhetherToGoOn) {
  const std::string question =
      RecordedMessage(MessageStyle::Question, texts::kConfirmTitle, texts::kAskContinue);
  for (bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "an earlier marked copy" : "none");
    Harness fresh;
    TempFolder files;
    testing::StoreInputs(fresh.run, files.Write("a.txt", "ab\r\n"), files.Write("b.txt", "ab\r\n"));
    if (earlier) files.Write("cmp_out.txt", "earlier");
    // The first question is answered OK, so the call returns and shows nothing more. The second is
    // answered Cancel, which brings the closing message and the end; that is why the question is
    // expected twice.
    fresh.ui.answers = {Answer::OK, Answer::Cancel};
    ConfirmContinue(fresh.run);
    EXPECT_THROW(ConfirmContinue(fresh.run), ProgramEnded);
    EXPECT_THAT(fresh.ui.calls,
                ElementsAre(question, question,
                            RecordedMessage(
                                MessageStyle::Information, texts::kStoppedTitle,
                                earlier ? texts::kStoppedEarlierKept : texts::kStoppedNoneWritten),
                            "end"));
  }
}

TEST_F(Stages, DataComparisonMarksAndLogsEveryDifferingCharacter) {
  Prepare("ABCD\r\n1234\r\nxyz\r\n", "ABCD\r\n1294\r\nxqw\r\n", 2);
  CompareData(h.run);
  EXPECT_THAT(WithoutProgress(h.ui.calls), ElementsAre("show frmWork2", "pump", "hide frmWork2",
                                                       "busy off", "load frmEnd", "show frmEnd"));
  EXPECT_EQ(h.run.state.OutPath, folder / "cmp_out.txt");
  // A differing character becomes one "*" and equal ones are copied, so "xyz" against "xqw" gives
  // "x**".
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), "ABCD\r\n12*4\r\nx**\r\n");
  std::string entries = Sjis(
      "\r\n"
      "2行目(1人目)の3列目が違います。\r\n    ファイルAの値:3    ファイルBの値:9\r\n\r\n"
      "3行目(2人目)の2列目が違います。\r\n    ファイルAの値:y    ファイルBの値:q\r\n\r\n"
      "3行目(2人目)の3列目が違います。\r\n    ファイルAの値:z    ファイルBの値:w\r\n\r\n");
  EXPECT_EQ(LogContent(h.run, WriteDataLog), Header() + entries + "\r\n");
  EXPECT_FALSE(h.run.state.DataMatch);
  EXPECT_EQ(h.run.state.DiffLineCount, 2);
  EXPECT_FALSE(h.run.files.AnyOpen());

  ComposeSummary(h.run);
  EXPECT_EQ(
      h.run.state.EndText,
      "データの比較が終了しました。\r\nファイルに2個間違いがありました。訂正してください。\r\n"
      "詳細はログファイルに記載されます。\r\n\r\nログファイルを保存しますか？");
  h.ui.dialog.answers = {folder / "log.txt"};
  SaveDiffLog(h.run);
  // The calls of the comparison are still in the list, so the last three are taken as those of the
  // save; the size is asserted first because the iterator must not step before the beginning.
  const std::vector<std::string> calls = WithoutProgress(h.ui.calls);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(calls.end() - 3, calls.end()),
              ElementsAre(SaveDialog("log.txt"), "busy on", "busy off"));
  EXPECT_EQ(ReadFile(folder / "log.txt"), Header() + entries + "\r\n");
}

// Lines that all differ are logged a part of the files at a time, apart,
// and saved in either encoding as the one log in order; where most
// characters differ too (the second half), a part's log is made again on
// the saving thread. Some lines end in characters that UTF-8 has not: an
// unassigned pair, a byte that neither leads nor is a character, and lead
// bytes before the line end; in others File A's line is the longer.
TEST_F(Stages, LogOfDifferencesOnEveryLineIsSavedWholeInEitherEncoding) {
  std::string a, b;
  // File A grows past three blocks, so the comparison has to carry line numbers and log entries
  // across block borders.
  for (int line = 0; a.size() < 3 * InputFile::kBlockSize; ++line) {
    // Each line starts with its number and four two-byte characters, then 0 to 49 times "x", so
    // that line ends and pairs fall at shifting places against the block borders.
    std::string text = std::to_string(line) + Sjis("行の漢字") + std::string(line % 50, 'x');
    std::string end = "\r\n";
    const std::string longer = line % 11 == 3 ? "z" + Sjis("字") : "";
    a += text + longer + (line % 7 == 1 ? "\x85\x40\x81" + end : end);
    if (a.size() > 3 * InputFile::kBlockSize / 2 && line % 4 == 0) {
      // This line has as many bytes as `text` but four more characters, since its half-width kana
      // take one byte each while `text` holds four pairs.
      b += std::string(text.size() - 2, 'z') + Sjis("ｶ") + Sjis("ｶ");
    } else {
      // Cutting the last byte and adding another character makes the line differ near its end.
      // Where the number divides by 50 there is no "x": the cut then takes the trail byte of the
      // last kanji, and the lead byte left over pairs with the byte that follows.
      b += text.substr(0, text.size() - 1) + (line % 3 == 0 ? Sjis("字") : "y");
    }
    b += line % 7 == 1 ? "\xA0\x82" + end : end;
  }
  Prepare(a, b, 4);
  CompareData(h.run);
  ComposeSummary(h.run);
  const std::string log = LogContent(h.run, WriteDataLog);
  // A log of less than this would not show that its parts are joined in order, so the test stops
  // here if the input ever becomes too small.
  ASSERT_GT(log.size(), 2 * InputFile::kBlockSize);
  std::string utf8;
  // The expected text comes from the same encoder fed the whole log in one call. It shows whether
  // saving in parts changes the result, for instance by splitting a pair, but it is no independent
  // check of the conversion.
  LogEncoder to_utf8(LogEncoding::Utf8, [&](std::string_view bytes) { utf8.append(bytes); });
  to_utf8.Write(log);

  h.ui.dialog.answers = {folder / "log.txt"};
  SaveDiffLog(h.run);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both logs, which are several blocks
  // long.
  EXPECT_TRUE(ReadFile(folder / "log.txt") == log);
  h.ui.dialog.answers = {folder / "utf8.txt"};
  // The first save leaves the type at its default and yields code page 932. The second asks for
  // UTF-8 on the same run, so saving must not use up the differences.
  h.ui.dialog.chosen_type = texts::kLogFilterUtf8;
  SaveDiffLog(h.run);
  EXPECT_TRUE(ReadFile(folder / "utf8.txt") == utf8);
}

TEST_F(Stages, IdenticalFilesGiveAnUnchangedCopyAndTheOneSentenceLog) {
  std::string content = "abc\r\n" + Sjis("漢字") + "\r\nlast";
  Prepare(content, content);
  // The earlier copy is much longer than the new one, so bytes of it left standing after the new
  // content would be found.
  std::string old = folder.Write("cmp_out.txt", std::string(10000, 'o'));
  CompareData(h.run);
  // The last line has no end in the inputs but gets CR LF in the copy, as the other lines do.
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), content + "\r\n");
  EXPECT_TRUE(h.run.state.DataMatch);
  EXPECT_EQ(LogContent(h.run, WriteDataLog), Sjis("ファイルに違いはありませんでした。\r\n"));

  ComposeSummary(h.run);
  EXPECT_EQ(h.run.state.EndText,
            "データの比較が終了しました。\r\nファイルに違いはありませんでした。\r\n\r\n"
            "ログファイルを保存しますか？");
  // The same trap as for the marked copy: 5000 old bytes against one sentence.
  std::string existing = folder.Write("log.txt", std::string(5000, 'x'));
  h.ui.dialog.answers = {existing};
  SaveDiffLog(h.run);
  EXPECT_EQ(ReadFile(existing), Sjis("ファイルに違いはありませんでした。\r\n"));
  EXPECT_THAT(folder.Entries(), ElementsAre("a.txt", "b.txt", "cmp_out.txt", "log.txt"));
}

// No line means no CR LF either: the copy is zero bytes long, and files without lines count as
// matching.
TEST_F(Stages, EmptyFilesGiveAnEmptyCopy) {
  Prepare("", "");
  CompareData(h.run);
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), "");
  EXPECT_TRUE(h.run.state.DataMatch);
}

TEST_F(Stages, CharactersAreComparedAsCharacters) {
  // Line 1: a differing two-byte character; line 2: two codings of one kanji;
  // line 3: case and width differ; line 4: undecodable bytes that differ;
  // line 5: File A in LF, equal.
  Prepare(Sjis("あい") + "\r\n\xed\x40x\r\nAa\r\n\x80\x85\x40\r\nsame\n",
          Sjis("あう") + "\r\n\xfa\x5cx\r\nA" + Sjis("ａ") + "\r\n\xa0\x85\x41\r\nsame\r\n");
  CompareData(h.run);
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"),
            Sjis("あ") + "*\r\n\xed\x40x\r\nA*\r\n**\r\nsame\r\n");
  EXPECT_EQ(h.run.state.DiffLineCount, 3);
  std::string log = LogContent(h.run, WriteDataLog);
  EXPECT_NE(
      log.find(Sjis("1行目(1人目)の2列目が違います。\r\n    ファイルAの値:い    ファイルBの値:う")),
      std::string::npos);
  // Bytes that stand for no character go into the log as they are in the files, so they are joined
  // here outside Sjis.
  EXPECT_NE(log.find(Sjis("4行目(4人目)の1列目が違います。\r\n    ファイルAの値:") + "\x80" +
                     Sjis("    ファイルBの値:") + "\xa0"),
            std::string::npos);
  EXPECT_NE(log.find(Sjis("4行目(4人目)の2列目が違います。\r\n    ファイルAの値:") + "\x85\x40" +
                     Sjis("    ファイルBの値:") + "\x85\x41"),
            std::string::npos);
}

TEST_F(Stages, CaseNumbers) {
  struct Row {
    int case_lines;
    std::vector<LineNumber> cases;  // of a difference on lines 1 to 5
  };
  const Row rows[] = {
      {1, {1, 2, 3, 4, 5}}, {2, {1, 1, 2, 2, 3}}, {3, {1, 1, 1, 2, 2}}, {100, {1, 1, 1, 1, 1}}};
  for (const Row& row : rows) {
    Harness fresh;
    TempFolder files;
    testing::StoreInputs(fresh.run, files.Write("a.txt", "a\r\nb\r\nc\r\nd\r\ne\r\n"),
                         files.Write("b.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n"), row.case_lines);
    CompareData(fresh.run);
    std::string expected = "File A : " + Sjis(fresh.run.state.FileAPath) +
                           "\r\nFile B : " + Sjis(fresh.run.state.FileBPath) + "\r\n\r\n";
    const char* a = "abcde";
    for (int line = 1; line <= 5; ++line) {
      expected += Sjis(std::to_string(line) + "行目(" + std::to_string(row.cases[line - 1]) +
                       "人目)の1列目が違います。\r\n    ファイルAの値:" + a[line - 1] +
                       "    ファイルBの値:" + std::to_string(line) + "\r\n\r\n");
    }
    EXPECT_EQ(LogContent(fresh.run, WriteDataLog), expected + "\r\n") << row.case_lines;
    EXPECT_EQ(ReadFile(files / "cmp_out.txt"), "*\r\n*\r\n*\r\n*\r\n*\r\n");
  }
}

// File A lies two folders below File B, and the copy must appear beside File A, not in the folder
// above that both share.
TEST_F(Stages, MarkedCopyGoesIntoTheInnermostFolder) {
  std::filesystem::create_directories(folder.path() / "sub" / "inner");
  std::string a = folder.Write("sub/inner/a.txt", "x\r\n");
  testing::StoreInputs(h.run, a, folder.Write("b.txt", "y\r\n"));
  CompareData(h.run);
  EXPECT_EQ(ReadFile(folder / "sub/inner/cmp_out.txt"), "*\r\n");
}

TEST_F(Stages, FileBEndingEarlyEndsTheRunAndKeepsTheOldCopy) {
  // The data comparison is called without the column check, so it meets the missing third line
  // itself, as when File B shrinks between the two stages.
  Prepare("a\r\nb\r\nc\r\n", "a\r\nb\r\n");
  folder.Write("cmp_out.txt", "earlier");
  EXPECT_FALSE(Returns(CompareData));
  EXPECT_THAT(h.ui.Messages(),
              ElementsAre(RecordedTrouble(texts::kFileErrorTitle, texts::kFileChanged, b_,
                                          texts::kWasChanged)));
  // The last three calls are "busy off", the message and "end"; the size is asserted first because
  // indexing back from the end needs three entries.
  ASSERT_GE(h.ui.calls.size(), 3u);
  EXPECT_EQ(h.ui.calls.end()[-3], "busy off") << "the pointer is off over the message";
  EXPECT_EQ(h.ui.calls.back(), "end");
  // The new copy may take the place of the old one only once the comparison is complete. The
  // listing below shows that no half-written file stays either.
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), "earlier");
  EXPECT_THAT(folder.Entries(), ElementsAre("a.txt", "b.txt", "cmp_out.txt"));
  EXPECT_FALSE(h.run.files.AnyOpen());
}

TEST_F(Stages, LogThatCannotBeSavedIsReportedAndAskedAgain) {
  Prepare("a\r\n", "b\r\n");
  CompareData(h.run);
  ComposeSummary(h.run);
  h.ui.calls.clear();
  // The first name lies in a folder that does not exist, so writing fails. The dialog then opens
  // again with that failed name proposed, and the second name succeeds.
  h.ui.dialog.answers = {folder / "missing/log.txt", folder / "second.txt"};
  SaveDiffLog(h.run);
  // The pointer is busy while writing and off over the message and the dialog.
  EXPECT_THAT(
      WithoutProgress(h.ui.calls),
      ElementsAre(SaveDialog("log.txt"), "busy on", "busy off",
                  RecordedTrouble(texts::kSaveLogTitle, texts::kLogSaveFailed,
                                  folder / "missing/log.txt", texts::kNoSuchFolder),
                  "busy off", SaveDialog(folder / "missing/log.txt"), "busy on", "busy off"));
  EXPECT_EQ(ReadFile(folder / "second.txt"), LogContent(h.run, WriteDataLog));

  // Giving up on the data log returns to the caller. The column check ends the program at this
  // point, whereas here a ProgramEnded would escape and fail the test.
  h.ui.dialog.answers = {folder / "missing/log.txt", std::nullopt};  // gives up
  SaveDiffLog(h.run);
  EXPECT_FALSE(h.run.files.AnyOpen());

  // A device is never replaced by a file.
  h.ui.calls.clear();
  h.ui.dialog.answers = {"/dev/null", std::nullopt};
  SaveDiffLog(h.run);
  EXPECT_THAT(h.ui.Messages(),
              ElementsAre(RecordedTrouble(texts::kSaveLogTitle, texts::kLogSaveFailed, "/dev/null",
                                          texts::kNotRegular)));
  // The message alone would not show that the device is still there: a process with enough rights
  // could have put a file in its place.
  struct stat info {};
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Both logs: a name of an input, the marked copy or the decisions, however
// spelt, is refused; a log is written only where it destroys nothing. A
// dialog that asks stays open through every refusal; one that does not is
// asked again with the operator's name.
TEST_F(Stages, LogIsNeverSavedOverAnInputTheMarkedCopyOrTheDecisions) {
  struct Row {
    const char* log;
    std::string proposed;
    std::function<void(Comparison&)> save;
  };
  // The lengths 3 and 4 differ, so the column check fails and offers its log, then ends the
  // program; its lambda has to expect that throw itself. The data comparison takes the same pair
  // and returns.
  const Row rows[] = {{"column-count log", "Log.txt",
                       [](Comparison& run) { EXPECT_THROW(CheckColumnCounts(run), ProgramEnded); }},
                      {"data log", "log.txt", [](Comparison& run) {
                         CompareData(run);
                         ComposeSummary(run);
                         SaveDiffLog(run);
                       }}};
  for (const Row& row : rows) {
    for (const bool dialog_asks : {true, false}) {
      SCOPED_TRACE(std::string(row.log) + (dialog_asks ? ", the dialog asks" : ""));
      TempFolder files;
      const std::string a = files.Write("a.txt", "abc\r\n");
      const std::string b = files.Write("b.txt", "abcd\r\n");
      const std::string marked = files.Write("cmp_out.txt", "earlier\r\n");
      const std::string decisions = files.Write("a.txt.decisions.txt", "decided\r\n");
      std::filesystem::create_directory(files / "sub");
      // A hard link and a symbolic link reach the inputs by names that share no text with theirs,
      // so comparing paths as strings would let them through.
      std::filesystem::create_hard_link(a, files / "hard.txt");
      std::filesystem::create_symlink(b, files / "link.txt");
      const std::vector<std::string> refused = {a,
                                                b,
                                                marked,
                                                files / "./b.txt",
                                                files / "sub/../a.txt",
                                                files / "hard.txt",
                                                files / "link.txt",
                                                decisions};
      Harness run;
      testing::StoreInputs(run.run, a, b);
      run.ui.answers = {Answer::OK};  // save the column-count log
      run.ui.dialog.asks_refusals = dialog_asks;
      // The eight refused names are given in turn and the ninth is accepted. Without an acceptable
      // name at the end the save could not finish.
      run.ui.dialog.answers.assign(refused.begin(), refused.end());
      run.ui.dialog.answers.push_back(files / "kept.txt");
      row.save(run.run);

      std::vector<std::string> dialogs;
      for (const std::string& call : run.ui.calls) {
        if (call.starts_with("save dialog ")) dialogs.push_back(call);
      }
      // A dialog that asks handles the refusals itself and is recorded once. One that does not is
      // opened nine times: with the proposed name, then with each refused name.
      std::vector<std::string> expected_dialogs = {SaveDialog(row.proposed)};
      if (!dialog_asks) {
        for (const std::string& name : refused) expected_dialogs.push_back(SaveDialog(name));
      }
      EXPECT_THAT(dialogs, ElementsAreArray(expected_dialogs));
      // Seven of the eight names stand for an input or the marked copy and share one warning; the
      // decisions file has its own, checked next.
      EXPECT_THAT(run.ui.Messages(),
                  ::testing::Contains(RecordedMessage(MessageStyle::Warning, texts::kSaveLogTitle,
                                                      texts::kLogOverRunFile))
                      .Times(refused.size() - 1));
      EXPECT_THAT(run.ui.Messages(),
                  ::testing::Contains(RecordedMessage(MessageStyle::Warning, texts::kSaveLogTitle,
                                                      texts::kLogOverDecisions)));
      // The inputs and the decisions must keep their content. The marked copy is left out, because
      // the data comparison itself replaces it.
      EXPECT_EQ(ReadFile(decisions), "decided\r\n");
      EXPECT_EQ(ReadFile(a), "abc\r\n");
      EXPECT_EQ(ReadFile(b), "abcd\r\n");
      EXPECT_THAT(ReadFile(files / "kept.txt"),
                  ::testing::StartsWith(std::string("File A : ") + a));
      EXPECT_FALSE(run.run.files.AnyOpen());
    }
  }
}

// A name cannot forge header lines: every control character shows as "?",
// and so does every byte that is not UTF-8 (names from older shares are
// often in code page 932), without taking the bytes after it along.
TEST_F(Stages, ControlCharactersAndBytesThatAreNotUtf8InNamesShowAsQuestionMarksInLogHeaders) {
  // In the rows with a sequence cut short the literal is split before "b", which would otherwise
  // be read as another hexadecimal digit of the escape.
  struct Row {
    std::string name, shown;
  } rows[] = {
      {"a\r\nFile B : forged.txt", "a??File B : forged.txt"},
      {"a\rb", "a?b"},
      {"a\nb", "a?b"},
      {"tab\there\x1b[2J\x7f", "tab?here?[2J?"},
      {"\x01\x1f漢字", "??漢字"},
      {"log\xff.txt", "log?.txt"},
      {"\x8a\xbf\x8e\x9a.txt", "????.txt"},
      // A sequence cut short: its lead alone stands for it.
      {"a\xe6"
       "b.txt",
       "a?b.txt"},
      {"a\xe6\xbc"
       "b.txt",
       "a?b.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    TempFolder files;
    const std::string a = files.Write(row.name, "ab\r\n");
    // The prefix keeps the two names apart in one folder and is plain ASCII, so it does not change
    // how the rest is shown.
    const std::string b = files.Write("b" + row.name, "abc\r\n");
    Harness run;
    testing::StoreInputs(run.run, a, b);
    const std::string header = Sjis("File A : " + (files / row.shown) +
                                    "\r\nFile B : " + (files / ("b" + row.shown)) + "\r\n");
    // No stage has run: both writers work from the stored paths, and the header has to come out
    // the same whatever follows it.
    EXPECT_THAT(LogContent(run.run, WriteColumnLog), ::testing::StartsWith(header));
    EXPECT_THAT(LogContent(run.run, WriteDataLog), ::testing::StartsWith(header));
  }
}

TEST_F(Stages, WholeRunFromInputCheckToSavedLog) {
  std::string a = folder.Write("a.txt", "ABCD\r\n1234\r\n");
  std::string b = folder.Write("b.txt", "ABCD\r\n1239\r\n");
  ASSERT_TRUE(CheckInput(h.run, a, b, ""));
  CheckColumnCounts(h.run);
  CompareData(h.run);
  ComposeSummary(h.run);
  h.ui.dialog.answers = {folder / "log.txt"};
  SaveDiffLog(h.run);
  // This list pins the handover between stages: the input check leaves the pointer busy, and the
  // column check turns it off before its message.
  EXPECT_THAT(
      WithoutProgress(h.ui.calls),
      ElementsAre("busy on", "counting on", "counting off", "pump", "hide frmWork1", "busy off",
                  RecordedMessage(MessageStyle::Information, texts::kColumnCheckTitle,
                                  texts::kColumnsMatch),
                  "load frmMSG2", "show frmMSG2", "show frmWork2", "pump", "hide frmWork2",
                  "busy off", "load frmEnd", "show frmEnd", SaveDialog("log.txt"), "busy on",
                  "busy off"));
  // The inputs are read back after all stages to show that a run leaves them unchanged.
  EXPECT_EQ(ReadFile(a), "ABCD\r\n1234\r\n");
  EXPECT_EQ(ReadFile(b), "ABCD\r\n1239\r\n");
  EXPECT_EQ(ReadFile(folder / "cmp_out.txt"), "ABCD\r\n123*\r\n");
  EXPECT_EQ(ReadFile(folder / "log.txt"),
            "File A : " + Sjis(a) + "\r\nFile B : " + Sjis(b) + "\r\n\r\n" +
                Sjis("2行目(2人目)の4列目が違います。\r\n    ファイルAの値:4    ファイルBの値:9"
                     "\r\n\r\n\r\n"));
  EXPECT_FALSE(h.run.files.AnyOpen());
}

}  // namespace
}  // namespace verify
