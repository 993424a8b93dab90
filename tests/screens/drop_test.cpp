// Files dragged from a file manager onto frmFileLoad.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "core/text/texts.h"
#include "screens/platform/qt_text.h"
#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ScreenRun;

// Drags `urls` over `target` and drops them there; true when the drop was taken.
bool DragAndDrop(QWidget& target, const QList<QUrl>& urls) {
  // Both events hold only a pointer to this, so it has to live until the drop has been handled.
  QMimeData data;
  data.setUrls(urls);
  const QPoint middle = target.rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers before it returns, so the accepted flags can be read at the end. The enter
  // event comes first, as in a real drag, and a target that turns it down makes the result false
  // even if the drop is accepted.
  QApplication::sendEvent(&target, &enter);
  QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
  return enter.isAccepted() && drop.isAccepted();
}

QUrl File(const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); }

TEST(Drop, DroppedFilesFillTheEntriesWithTheirLocalPaths) {
  // One file dropped on an entry replaces its text; dropped elsewhere, it goes to an empty entry,
  // File A first. Two files fill File A and File B in their order, even when dropped on File B.
  // Three files, or one that is not local, are refused and both entries keep their text.
  struct Row {
    const char* name;
    const char* target;  // a control of frmFileLoad; null: the screen itself
    QList<QUrl> urls;
    QString before_a, before_b;
    QString a, b;  // the entries afterwards
    bool taken;
  } rows[] = {
      {"one on File A",
       "txtFileAName",
       {File("/data/ファイル a.dat")},
       "",
       "typed",
       "/data/ファイル a.dat",
       "typed",
       true},
      {"one on File B",
       "txtFileBName",
       {File("/data/b.dat")},
       "x",
       "old",
       "x",
       "/data/b.dat",
       true},
      {"two on File B",
       "txtFileBName",
       {File("/d/1.dat"), File("/d/2.dat")},
       "",
       "",
       "/d/1.dat",
       "/d/2.dat",
       true},
      {"two on the screen",
       nullptr,
       {File("/d/1.dat"), File("/d/2.dat")},
       "x",
       "y",
       "/d/1.dat",
       "/d/2.dat",
       true},
      {"one on the screen, A empty", nullptr, {File("/d/1.dat")}, "", "y", "/d/1.dat", "y", true},
      {"one on the screen, B empty", nullptr, {File("/d/1.dat")}, "x", "", "x", "/d/1.dat", true},
      {"one on the lines per case", "txtCase", {File("/d/1.dat")}, "", "", "/d/1.dat", "", true},
      {"three", "txtFileAName", {File("/1"), File("/2"), File("/3")}, "x", "y", "x", "y", false},
      {"not a local file",
       "txtFileAName",
       {QUrl("https://example.org/a.dat")},
       "x",
       "y",
       "x",
       "y",
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScreenRun run;
    run.Type(Screen::frmFileLoad, "txtFileAName", row.before_a);
    run.Type(Screen::frmFileLoad, "txtFileBName", row.before_b);
    QWidget& target = row.target ? run.Find<QWidget>(Screen::frmFileLoad, row.target)
                                 : run.Visible(Screen::frmFileLoad);
    EXPECT_EQ(DragAndDrop(target, row.urls), row.taken);
    EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileAName"), row.a);
    EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileBName"), row.b);
    // Checked for each row, so that a file dropped on txtCase must reach File A and leave nothing
    // in the box under the pointer.
    EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtCase"), "");
  }
}

// A name with a byte that is not UTF-8 cannot be held by a text box as it
// is: it is refused with a word, not typed in as the name of another file.
TEST(Drop, NamesThatAreNotUtf8AreRefusedWithAMessage) {
  // Built from percent-encoded text because File() starts from a valid string and could not carry
  // such bytes. 0xFF occurs nowhere in UTF-8.
  const QUrl not_utf8 = QUrl::fromEncoded("file:///data/log%FF.dat");
  // 0x8A is a continuation byte in UTF-8 and cannot begin a character, so this name is not UTF-8
  // either.
  const QUrl shift_jis = QUrl::fromEncoded("file:///data/%8A%BF%8E%9A.dat");
  // The second list puts a good name before a bad one: a single bad name refuses the whole drop,
  // so /d/1.dat must not reach File A, which keeps its "x".
  for (const QList<QUrl>& urls :
       {QList<QUrl>{not_utf8}, QList<QUrl>{File("/d/1.dat"), shift_jis}}) {
    ScreenRun run;
    run.Type(Screen::frmFileLoad, "txtFileAName", "x");
    // Queued before the drop, because the refusal is shown while the drop event is being handled.
    run.messages.Then(Answer::OK);
    EXPECT_FALSE(DragAndDrop(run.Visible(Screen::frmFileLoad), urls));
    EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileAName"), "x");
    EXPECT_EQ(run.Text(Screen::frmFileLoad, "txtFileBName"), "");
    ASSERT_EQ(run.messages.shown.size(), 1u);
    EXPECT_EQ(run.messages.shown[0].prompt, DisplayText(texts::kNameNotExact));
    EXPECT_EQ(run.messages.shown[0].style, MessageStyle::Warning);
  }
}

TEST(Drop, DroppedFilesGoThroughTheInputCheck) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", "x\r\n");
  const std::string b = run.folder.Write("b.txt", "x\r\n");
  ASSERT_TRUE(DragAndDrop(run.Visible(Screen::frmFileLoad),
                          {QUrl::fromLocalFile(FromUtf8(a)), QUrl::fromLocalFile(FromUtf8(b))}));
  run.Click(Screen::frmFileLoad, "cmdGo");
  EXPECT_TRUE(run.IsVisible(Screen::frmMSG));
  // Compared with the bytes the folder gave out, so the path has to survive the way through QUrl,
  // the text box and back unchanged.
  EXPECT_EQ(run.state().FileAPath, a);
  EXPECT_EQ(run.state().FileBPath, b);
}

}  // namespace
}  // namespace verify
