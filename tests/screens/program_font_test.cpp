// The message boxes and the file dialogs are set in the face of the screens,
// not in the monospaced one that fontconfig picks for Japanese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "screens/forms/screen_fonts.h"
#include "screens/platform/qt_file_dialogs.h"
#include "screens/platform/qt_message_boxes.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

// Takes a null widget, so a findChild that found nothing fails the check with its name in the
// message. ASSERT_NE leaves only this function, and the caller goes on to its next widget.
void ExpectScreensFace(const QWidget* widget, const char* what) {
  ASSERT_NE(widget, nullptr) << what;
  // QFontInfo gives the family really drawn with, after any substitution, where QFont would give
  // only the one asked for.
  EXPECT_EQ(QFontInfo(widget->font()).family().toStdString(),
            QFontInfo(ScreenFont(9)).family().toStdString())
      << what;
  const QFontMetrics metrics(widget->font());
  EXPECT_LT(metrics.horizontalAdvance(QString::fromUtf8("。")),
            metrics.horizontalAdvance(QString::fromUtf8("あ")))
      << what << ": a monospaced face leaves a gap after 。";
}

TEST(ProgramFont, MessageBoxesAreSetInTheScreensFace) {
  // Run() holds control while the box is open, so the checks are queued beforehand and fire from
  // the box's event loop; accept() then closes it and lets Run() return.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    ExpectScreensFace(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), "text");
    ExpectScreensFace(box->findChild<QPushButton*>(), "button");
    box->accept();
  });
  QtMessageBoxes().Run(
      {QString::fromUtf8("ファイルに2個間違いがありました。"), MessageStyle::Information, "t"});
}

TEST(ProgramFont, FileDialogsAreSetInTheScreensFace) {
  testing::TempFolder folder;
  folder.Write("a.dat", "x");
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // These are the object names in Qt's own file dialog; a native one has no such child widgets
    // and would fail the null check.
    ExpectScreensFace(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), "name");
    ExpectScreensFace(dialog->findChild<QListView*>(QStringLiteral("listView")), "files");
    ExpectScreensFace(dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel")), "label");
    dialog->reject();
  });
  QtFileDialogs().Run(
      {FileDialogRequest::Kind::Open, {}, 0, {}, QString::fromStdString(folder.path().string())});
}

}  // namespace
}  // namespace verify
