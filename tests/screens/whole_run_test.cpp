// Whole runs of the program through its real screens, from frmFileLoad to
// the end, with the operator's answers scripted.
#include <gtest/gtest.h>

#include <QLabel>

#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ReadFile;
using testing::ScreenRun;

TEST(WholeRun, PairWithDifferencesToTheSavedLogAndTheEnd) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", "abc\r\ndef\r\n");
  const std::string b = run.folder.Write("b.txt", "abd\r\ndef\r\n");
  const std::string log = run.folder / "saved.txt";

  run.PassInputCheck(a, b);
  EXPECT_TRUE(run.IsVisible(Screen::frmMSG));
  EXPECT_FALSE(run.IsVisible(Screen::frmFileLoad));
  EXPECT_TRUE(run.IsLoaded(Screen::frmFileLoad));
  EXPECT_FALSE(run.services().Busy());

  // Queued before the click, because the box opens and is answered inside Click; an empty queue
  // would fail the test.
  run.messages.Then(Answer::OK);  // the column counts agree
  run.Click(Screen::frmMSG, "cmdOK");
  EXPECT_FALSE(run.IsLoaded(Screen::frmFileLoad)) << "no way back after the check";
  EXPECT_FALSE(run.IsVisible(Screen::frmWork1));
  EXPECT_TRUE(run.IsVisible(Screen::frmMSG2));
  ASSERT_EQ(run.messages.shown.size(), 1u);
  // The text is kept with CRLF breaks but reaches the message box with LF alone, so the expected
  // prompt is converted too.
  EXPECT_EQ(run.messages.shown[0].prompt, FromUtf8(texts::kColumnsMatch).replace("\r\n", "\n"));
  EXPECT_EQ(run.messages.shown[0].style, MessageStyle::Information);
  EXPECT_FALSE(run.messages.shown[0].busy);

  run.Click(Screen::frmMSG2, "cmdOK2");
  EXPECT_FALSE(run.IsLoaded(Screen::frmWork1));
  EXPECT_FALSE(run.IsVisible(Screen::frmWork2));
  EXPECT_FALSE(run.IsVisible(Screen::frmMSG2));
  EXPECT_TRUE(run.IsVisible(Screen::frmEnd));
  EXPECT_FALSE(run.services().Busy());
  // The marked copy is complete as soon as frmEnd shows, before the question about the log is
  // answered.
  EXPECT_EQ(ReadFile(run.folder / "cmp_out.txt"), "ab*\r\ndef\r\n");
  EXPECT_EQ(run.Text(Screen::frmEnd, "txtEnd"),
            FromUtf8(texts::kSummaryDone) + "\n" + FromUtf8(texts::kDifferencesBefore) + "1" +
                FromUtf8(texts::kDifferencesAfter) + "\n" + FromUtf8(texts::kSeeLog) + "\n\n" +
                FromUtf8(texts::kAskSaveDataLog));
  EXPECT_EQ(run.FocusOn(Screen::frmEnd), "cmdYes");

  // No filter is given, so the dialog hands back the type it was opened with, index 0.
  run.dialogs.ThenChoose(FromUtf8(log));
  run.Click(Screen::frmEnd, "cmdYes");
  ASSERT_EQ(run.dialogs.shown.size(), 1u);
  EXPECT_EQ(run.dialogs.shown[0].kind, FileDialogRequest::Kind::Save);
  EXPECT_EQ(run.dialogs.shown[0].file_name, "log.txt");
  EXPECT_EQ(run.dialogs.shown[0].name_filters,
            QStringList({"テキストファイル Shift_JIS (*.txt)", "テキストファイル UTF-8 (*.txt)"}));
  EXPECT_EQ(run.dialogs.shown[0].selected_filter, 0);
  EXPECT_EQ(run.dialogs.shown[0].folder, FromUtf8(run.folder / "")) << "beside File A";
  EXPECT_EQ(ReadFile(log), cp932::Encode("File A : " + a + "\r\nFile B : " + b +
                                         "\r\n\r\n"
                                         "1行目(1人目)の3列目が違います。\r\n"
                                         "    ファイルAの値:c    ファイルBの値:d\r\n\r\n\r\n"));
  // Saving unloads frmEnd, whereas answering No only hides it, as the next test checks.
  EXPECT_FALSE(run.IsLoaded(Screen::frmEnd));
  EXPECT_TRUE(run.IsVisible(Screen::frmEnd3));
  EXPECT_EQ(run.Find<QLabel>(Screen::frmEnd3, "lbl9").text(),
            FromUtf8("お疲れ様でした。\nこれですべて終了です。"));

  run.ExpectEnd([&] { run.Click(Screen::frmEnd3, "cmdEnd"); });
}

TEST(WholeRun, EqualFilesAndNoSavingLeaveOnlyTheMarkedCopy) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", "same\r\n");
  const std::string b = run.folder.Write("b.txt", "same\r\n");
  // Each file has one line although a case is given as two; such an incomplete case still runs
  // through to the summary.
  run.PassInputCheck(a, b, "2");
  run.messages.Then(Answer::OK);
  run.Click(Screen::frmMSG, "cmdOK");
  run.Click(Screen::frmMSG2, "cmdOK2");
  EXPECT_EQ(run.Text(Screen::frmEnd, "txtEnd"), FromUtf8(texts::kSummaryDone) + "\n" +
                                                    FromUtf8(texts::kNoDifferences) + "\n\n" +
                                                    FromUtf8(texts::kAskSaveDataLog));

  run.Click(Screen::frmEnd, "cmdNo");
  EXPECT_TRUE(run.IsLoaded(Screen::frmEnd)) << "hidden, not unloaded";
  EXPECT_FALSE(run.IsVisible(Screen::frmEnd));
  EXPECT_TRUE(run.IsVisible(Screen::frmEnd3));
  // No log and no working file may remain; the whole list is compared, so an extra entry fails the
  // test as surely as a lost one.
  EXPECT_EQ(run.folder.Entries(), (std::vector<std::string>{"a.txt", "b.txt", "cmp_out.txt"}));
  run.ExpectEnd([&] { run.Click(Screen::frmEnd3, "cmdEnd"); });
}

// Files chosen with the browse buttons; the column log's save dialog then
// offers the list of types those left behind.
TEST(WholeRun, ColumnCountFailureSavesTheColumnLogAndEnds) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.dat", "abc\r\nxy\r\n");
  const std::string b = run.folder.Write("b.dat", "abcd\r\nxy\r\n");
  const std::string log = run.folder / "columns.txt";
  // One answer is queued for each browse click, and the order matters: cmdFileRef_0 sets File A,
  // which later decides the folder the save dialog opens in.
  run.dialogs.ThenChoose(FromUtf8(a));
  run.Click(Screen::frmFileLoad, "cmdFileRef_0");
  run.dialogs.ThenChoose(FromUtf8(b));
  run.Click(Screen::frmFileLoad, "cmdFileRef_1");
  run.Click(Screen::frmFileLoad, "cmdGo");
  ASSERT_TRUE(run.IsVisible(Screen::frmMSG));

  run.messages.Then(Answer::OK);  // the failure
  run.messages.Then(Answer::OK);  // save the log
  run.dialogs.ThenChoose(FromUtf8(log));
  // Both messages, the save dialog and the end of the program happen inside this one click, so
  // their answers have to be queued before it.
  run.ExpectEnd([&] { run.Click(Screen::frmMSG, "cmdOK"); });

  ASSERT_EQ(run.messages.shown.size(), 2u);
  EXPECT_EQ(run.messages.shown[0].prompt, FromUtf8(texts::kColumnsDiffer));
  EXPECT_EQ(run.messages.shown[0].style, MessageStyle::Warning);
  EXPECT_EQ(run.messages.shown[1].prompt, FromUtf8(texts::kAskSaveLog));
  EXPECT_EQ(run.messages.shown[1].style, MessageStyle::Question);
  // When the columns match, the pointer is off over the message; on this path it stays busy over
  // both boxes.
  for (const auto& shown : run.messages.shown) EXPECT_TRUE(shown.busy) << "on until the end";

  ASSERT_EQ(run.dialogs.shown.size(), 3u);
  // The two browse dialogs come first in the record, so the save dialog is at index 2.
  const FileDialogRequest& save = run.dialogs.shown[2];
  EXPECT_EQ(save.kind, FileDialogRequest::Kind::Save);
  EXPECT_EQ(save.file_name, "Log.txt");
  EXPECT_EQ(save.name_filters,
            QStringList({"テキストファイル Shift_JIS (*.txt)", "テキストファイル UTF-8 (*.txt)"}));
  EXPECT_EQ(save.selected_filter, 0);
  EXPECT_EQ(save.folder, FromUtf8(run.folder / "")) << "beside File A";
  EXPECT_EQ(ReadFile(log), cp932::Encode("File A : " + a + "\r\nFile B : " + b +
                                         "\r\n1行目の列数が違います。\r\n\r\n"));
  EXPECT_FALSE(run.IsVisible(Screen::frmWork1));
}

TEST(WholeRun, BackFromTheQuestionKeepsTheEntriesAndTheSameScreen) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", "1\r\n");
  const std::string b = run.folder.Write("b.txt", "1\r\n");
  run.PassInputCheck(a, b, "3");
  // The address is kept to show later that the same object comes back. It stays usable only while
  // frmMSG is loaded, which is checked after cmdBack.
  QWidget* question = &run.Visible(Screen::frmMSG);
  // Moved away from where it was first placed, so that centring it again would change the position
  // and show up in the last comparison.
  question->move(question->pos() + QPoint(7, 9));
  const QPoint moved = question->pos();

  run.Click(Screen::frmMSG, "cmdBack");
  EXPECT_FALSE(run.IsVisible(Screen::frmMSG));
  EXPECT_TRUE(run.IsLoaded(Screen::frmMSG));
  EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileAName"), FromUtf8(a));
  EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileBName"), FromUtf8(b));
  EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtCase"), "3");

  run.Click(Screen::frmFileLoad, "cmdGo");
  EXPECT_EQ(&run.Visible(Screen::frmMSG), question);
  EXPECT_EQ(question->pos(), moved) << "not centred again";
  EXPECT_FALSE(run.IsVisible(Screen::frmFileLoad));
}

// A log aimed at File A is refused while the save dialog is open, the
// pointer off over the message, and the log goes where the operator then
// names it in the same dialog.
TEST(WholeRun, LogOverFileAIsRefusedInTheOpenDialog) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", "abc\r\n");
  const std::string b = run.folder.Write("b.txt", "abd\r\n");
  run.PassInputCheck(a, b);
  run.messages.Then(Answer::OK);
  run.Click(Screen::frmMSG, "cmdOK");
  run.Click(Screen::frmMSG2, "cmdOK2");
  // Names File A by another spelling than the one the run was given, with "./" in it, so comparing
  // the path texts alone would not catch it.
  run.dialogs.ThenChoose(FromUtf8(run.folder / "./a.txt"));
  run.dialogs.ThenChoose(FromUtf8(run.folder / "log.txt"));
  // The first OK was used up by the column check during the cmdOK click, so this one goes to the
  // refusal, which opens while the save dialog is still running.
  run.messages.Then(Answer::OK);  // the refusal
  run.Click(Screen::frmEnd, "cmdYes");

  ASSERT_EQ(run.messages.shown.size(), 2u);
  // Index 0 is the message that the columns match; the refusal is the second box of the run.
  EXPECT_EQ(run.messages.shown[1].prompt, FromUtf8(texts::kLogOverRunFile));
  EXPECT_EQ(run.messages.shown[1].style, MessageStyle::Warning);
  EXPECT_EQ(run.messages.shown[1].title, FromUtf8(texts::kSaveLogTitle));
  EXPECT_FALSE(run.messages.shown[1].busy);
  // Two names were answered but one dialog is recorded: after the refusal, ScriptedDialogs::Run
  // takes the next answer within the same call.
  ASSERT_EQ(run.dialogs.shown.size(), 1u);
  EXPECT_EQ(run.dialogs.shown[0].file_name, "log.txt");
  EXPECT_EQ(run.dialogs.shown[0].folder, FromUtf8(run.folder / ""));
  // The refused name must not have been opened for writing, so File A still has its content.
  EXPECT_EQ(ReadFile(a), "abc\r\n");
  // The prefix "File A : " is nine characters long; the rest depends on the temporary folder's
  // path.
  EXPECT_EQ(ReadFile(run.folder / "log.txt").substr(0, 9), "File A : ");
  EXPECT_TRUE(run.IsVisible(Screen::frmEnd3));
}

// cmdCancel2 is pressed after the column check has passed but before the comparison, so not even
// cmp_out.txt may appear, although the two files differ.
TEST(WholeRun, QuitOnTheSecondQuestionWritesNothing) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", "1\r\n");
  const std::string b = run.folder.Write("b.txt", "2\r\n");
  run.PassInputCheck(a, b);
  run.messages.Then(Answer::OK);
  run.Click(Screen::frmMSG, "cmdOK");
  run.ExpectEnd([&] { run.Click(Screen::frmMSG2, "cmdCancel2"); });
  EXPECT_EQ(run.folder.Entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

}  // namespace
}  // namespace verify
