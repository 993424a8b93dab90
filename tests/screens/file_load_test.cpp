// frmFileLoad: the browse buttons with the dialog host, and Cancel.
#include <gtest/gtest.h>

#include <QDir>

#include "core/text/texts.h"
#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ScreenRun;
using testing::ShownMessage;

// Without arguments the run is given no files, so all three entries have to come up empty.
TEST(FileLoad, StartsEmptyWithTheFocusInFileA) {
  ScreenRun run;
  for (const char* entry : {"txtFileAName", "txtFileBName", "txtCase"}) {
    EXPECT_EQ(run.Text(Screen::frmFileLoad, entry), "") << entry;
  }
  EXPECT_EQ(run.FocusOn(Screen::frmFileLoad), "txtFileAName");
  EXPECT_EQ(run.Visible(Screen::frmFileLoad).windowTitle(),
            QString::fromUtf8("ファイルの読み込み"));
}

// Browses once for each file with the other entry already filled in, so a handler that wrote to
// the wrong entry or path would show up in either direction.
TEST(FileLoad, BrowseFillsOnlyItsOwnEntryAndPath) {
  struct Case {
    const char* button;
    const char* entry;
    const char* other_entry;
    // Pointers to members let one loop body read either path: in the first case
    // run.state().*c.path is FileAPath and c.other_path leads to FileBPath.
    std::string CompareState::*path;
    std::string CompareState::*other_path;
  };
  const Case cases[] = {
      {"cmdFileRef_0", "txtFileAName", "txtFileBName", &CompareState::FileAPath,
       &CompareState::FileBPath},
      {"cmdFileRef_1", "txtFileBName", "txtFileAName", &CompareState::FileBPath,
       &CompareState::FileAPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A new run for each button keeps the first case's path and dialog out of the second.
    ScreenRun run;
    // The typed text must survive the browse, yet the path that goes with it is still expected to
    // be empty below: a choice in the dialog sets the path at once, typing alone does not.
    run.Type(Screen::frmFileLoad, c.other_entry, "typed");
    // The answer is queued before the click because the checks right after the click already
    // expect the chosen name.
    run.dialogs.ThenChoose("/data/chosen.dat");
    run.Click(Screen::frmFileLoad, c.button);
    EXPECT_EQ(run.Text(Screen::frmFileLoad, c.entry), "/data/chosen.dat");
    EXPECT_EQ(run.state().*c.path, "/data/chosen.dat");
    EXPECT_EQ(run.Text(Screen::frmFileLoad, c.other_entry), "typed");
    EXPECT_EQ(run.state().*c.other_path, "");

    // An assertion that stops the test, as shown[0] would otherwise read past the end when no
    // dialog came up.
    ASSERT_EQ(run.dialogs.shown.size(), 1u);
    const FileDialogRequest& open = run.dialogs.shown[0];
    EXPECT_EQ(open.kind, FileDialogRequest::Kind::Open);
    // The order counts as well as the texts, since selected_filter is an index into this list: 0
    // is *.dat and 1 is *.txt.
    EXPECT_EQ(open.name_filters, (QStringList{QString::fromUtf8("データファイル (*.dat)"),
                                              QString::fromUtf8("テキストファイル (*.txt)"),
                                              QString::fromUtf8("すべてのファイル (*)")}));
    EXPECT_EQ(open.selected_filter, 0);
    EXPECT_EQ(open.file_name, "");
  }
}

TEST(FileLoad, EveryBrowseStartsAfreshOnDataFilesWithNoName) {
  ScreenRun run;
  // The second argument is the filter left selected, here index 1, so the next browse has
  // something it could wrongly carry over.
  run.dialogs.ThenChoose("/data/one.txt", 1);  // the operator switched to text files
  run.Click(Screen::frmFileLoad, "cmdFileRef_0");
  run.dialogs.ThenCancel();
  // The same button again, now with /data/one.txt in its entry: neither that name nor filter 1 may
  // reach the second request.
  run.Click(Screen::frmFileLoad, "cmdFileRef_0");

  ASSERT_EQ(run.dialogs.shown.size(), 2u);
  EXPECT_EQ(run.dialogs.shown[1].selected_filter, 0);
  EXPECT_EQ(run.dialogs.shown[1].file_name, "");
  EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileAName"), "/data/one.txt")
      << "a cancelled dialog leaves the entry";
  EXPECT_EQ(run.state().FileAPath, "/data/one.txt");
}

TEST(FileLoad, CancelledBrowseKeepsATypedName) {
  ScreenRun run;
  run.Type(Screen::frmFileLoad, "txtFileBName", "typed/by/hand.dat");
  run.dialogs.ThenCancel();
  run.Click(Screen::frmFileLoad, "cmdFileRef_1");
  EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileBName"), "typed/by/hand.dat");
  EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileAName"), "");
}

TEST(FileLoad, BrowseStartsBesideTheFileItsEntryNames) {
  // A trailing slash names the folder itself, so "/data/survey/" starts in /data/survey and not in
  // /data. Relative names count from the current folder: with /work as the current folder,
  // "sub/relative.dat" starts in /work/sub. The test creates none of these folders.
  struct Row {
    QString entry;   // what the entry holds before the browse
    QString folder;  // where the dialog is asked to start; empty: the folder used last
  } rows[] = {
      {"", ""},
      {"/data/survey/a.dat", "/data/survey"},
      {"/data/survey/", "/data/survey"},
      {"relative.dat", QDir::currentPath()},
      {"sub/relative.dat", QDir::currentPath() + "/sub"},
  };
  for (const Row& row : rows) {
    ScreenRun run;
    run.Type(Screen::frmFileLoad, "txtFileAName", row.entry);
    // Only the request matters here, so each dialog is cancelled.
    run.dialogs.ThenCancel();
    run.Click(Screen::frmFileLoad, "cmdFileRef_0");
    ASSERT_EQ(run.dialogs.shown.size(), 1u);
    EXPECT_EQ(run.dialogs.shown[0].folder, row.folder) << row.entry.toStdString();
  }
}

TEST(FileLoad, FilesGivenAtStartFillTheEntries) {
  struct Row {
    // The first name holds a blank and must arrive whole; the second row leaves B empty while A is
    // given.
    QString a, b;
  } rows[] = {{"/data/a b.dat", "/data/b.dat"}, {"only-a.dat", ""}, {"", ""}};
  for (const Row& row : rows) {
    ScreenRun run(row.a, row.b);
    EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileAName"), row.a);
    EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileBName"), row.b);
    EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtCase"), "");
    EXPECT_EQ(run.FocusOn(Screen::frmFileLoad), "txtFileAName");
  }
}

TEST(FileLoad, FailedInputCheckStaysOnTheScreen) {
  ScreenRun run;
  run.messages.Then(Answer::OK);
  // One missing name is enough to fail the check, even though B is given.
  run.PassInputCheck("", "b.txt");
  ASSERT_EQ(run.messages.shown.size(), 1u);
  // Given only a pointer, fromUtf8 reads up to the terminating null, so the constant has to be
  // null-terminated.
  EXPECT_EQ(run.messages.shown[0].prompt, QString::fromUtf8(texts::kEnterFileNames.data()));
  EXPECT_TRUE(run.IsVisible(Screen::frmFileLoad));
  // Asks for more than not being visible: frmMSG must not even be loaded after a failed check.
  EXPECT_FALSE(run.IsLoaded(Screen::frmMSG));
  EXPECT_FALSE(run.services().Busy());
}

// The message of today on its first line, which file and why on the second.
TEST(FileLoad, FailedInputCheckNamesTheFileAndItsCause) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", "abc\r\n");
  // The scratch folder itself serves as file B: it exists but is no file, which gives the cause on
  // the second line. File A is a proper file, so the message can only be about B.
  const std::string folder = run.folder.path().string();
  run.messages.Then(Answer::OK);
  run.PassInputCheck(a, folder);
  ASSERT_EQ(run.messages.shown.size(), 1u);
  EXPECT_EQ(run.messages.shown[0].prompt,
            QString::fromUtf8(std::string(texts::kFileNotFound) + "\n" + folder + ": " +
                              std::string(texts::kIsFolder)));
  EXPECT_EQ(run.messages.shown[0].style, MessageStyle::Warning);
  EXPECT_TRUE(run.IsVisible(Screen::frmFileLoad));
}

// A file with a byte order mark: the question, then frmMSG on OK, or back
// to frmFileLoad with its entries on Cancel.
TEST(FileLoad, ByteOrderMarkIsAskedAboutBeforeTheLineCounts) {
  for (Answer answer : {Answer::OK, Answer::Cancel}) {
    ScreenRun run;
    const std::string a = run.folder.Write("a.txt", "abc\r\n");
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: written in one piece, "\xBFabc" would be read as a single escape too large for a
    // char.
    const std::string b = run.folder.Write("b.txt",
                                           "\xEF\xBB\xBF"
                                           "abc\r\n");
    run.messages.Then(answer);
    run.PassInputCheck(a, b);
    ASSERT_EQ(run.messages.shown.size(), 1u);
    const ShownMessage& shown = run.messages.shown[0];
    EXPECT_EQ(shown.prompt, QString::fromUtf8(texts::kFileBNotShiftJis.data()));
    EXPECT_EQ(shown.style, MessageStyle::Question);
    EXPECT_EQ(shown.title, QString::fromUtf8(texts::kConfirmTitle.data()));
    EXPECT_FALSE(shown.busy);
    const bool goes_on = answer == Answer::OK;
    EXPECT_EQ(run.IsVisible(Screen::frmMSG), goes_on);
    EXPECT_EQ(run.IsVisible(Screen::frmFileLoad), !goes_on);
    // Checked for both answers, so the entry keeps its text even while frmFileLoad is hidden
    // behind frmMSG.
    EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileBName"), FromUtf8(b));
    EXPECT_FALSE(run.services().Busy());
    // Neither answer may leave an input file open.
    EXPECT_FALSE(run.program.run().files.AnyOpen());
  }
}

TEST(FileLoad, UnequalLineCountsEndTheProgram) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", "1\r\n2\r\n");
  const std::string b = run.folder.Write("b.txt", "1\r\n");
  // Answers are used in the order the messages come: OK for the differing counts (2 lines against
  // 1), then Cancel for the offer to save the list.
  run.messages.Then(Answer::OK);
  run.messages.Then(Answer::Cancel);  // no list of the lines
  run.ExpectEnd([&] { run.PassInputCheck(a, b); });
  // A missing message makes at() throw, which fails the test, where [] would read past the end.
  EXPECT_EQ(run.messages.shown.at(0).prompt, QString::fromUtf8(texts::kLineCountsDiffer.data()));
  EXPECT_EQ(run.messages.shown.at(1).prompt, QString::fromUtf8(texts::kAskSaveLineList.data()));
}

TEST(FileLoad, CancelEndsTheProgram) {
  ScreenRun run;
  // frmEnd3 has a button named cmdEnd too, so the name means this one only together with its
  // screen.
  run.ExpectEnd([&] { run.Click(Screen::frmFileLoad, "cmdEnd"); });
}

}  // namespace
}  // namespace verify
