// Qt's file dialogs as the program sets them up: where they start, what
// they remember, and Japanese texts, sizes and dates, in an English session,
// in columns wide enough.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/text/texts.h"
#include "screens/platform/name_filters.h"
#include "screens/platform/qt_file_dialogs.h"
#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ReadFile;
using testing::TempFolder;

TEST(FileDialogs, StartFolderIsTheWantedOneElseTheRememberedOneElseHome) {
  TempFolder wanted, remembered;
  const QString w = FromUtf8(wanted.path().string()), r = FromUtf8(remembered.path().string());
  const QString missing = w + "/missing";
  struct Row {
    QString wanted, remembered, start;
  } rows[] = {
      {w, r, w},
      {"", r, r},
      {missing, r, r},
      {missing, missing, QDir::homePath()},
      {"", "", QDir::homePath()},
      {w + "/.", "", w},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(StartFolder(row.wanted, row.remembered), row.start)
        << row.wanted.toStdString() << " | " << row.remembered.toStdString();
  }
}

// Runs `look` on the dialog once it is open, then closes it: confirmed with
// `choose`, or cancelled when that is empty.
FileDialogResult WhileOpen(const FileDialogRequest& request,
                           const std::function<void(QFileDialog&)>& look,
                           const QString& choose = {}) {
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no file dialog open";
      return;
    }
    look(*dialog);
    if (choose.isEmpty()) {
      dialog->reject();
    } else {
      dialog->selectFile(choose);
      QMetaObject::invokeMethod(dialog, "accept");
    }
  });
  QtFileDialogs dialogs;
  return dialogs.Run(request);
}

FileDialogRequest Open(const QString& folder) {
  return {FileDialogRequest::Kind::Open,
          {"データファイル (*.dat)", "すべてのファイル (*)"},
          1,
          {},
          folder};
}

TEST(FileDialogs, OpenWhereAskedAndRememberTheFolderOfTheLastChoice) {
  TempFolder first, second;
  const std::string chosen = second.Write("chosen.dat", "x");
  QSettings(QStringLiteral("double-entry-verifier"), QStringLiteral("double-entry-verifier"))
      .clear();

  QString started;
  auto note_start = [&](QFileDialog& dialog) { started = dialog.directory().absolutePath(); };
  WhileOpen(Open(FromUtf8(first.path().string())), note_start);
  EXPECT_EQ(started, FromUtf8(first.path().string()));
  WhileOpen(Open({}), note_start);
  EXPECT_EQ(started, QDir::homePath()) << "nothing remembered yet";

  const FileDialogResult result =
      WhileOpen(Open(FromUtf8(second.path().string())), note_start, FromUtf8(chosen));
  EXPECT_TRUE(result.confirmed);
  EXPECT_EQ(result.path, FromUtf8(chosen));
  WhileOpen(Open({}), note_start);
  EXPECT_EQ(started, FromUtf8(second.path().string())) << "the folder of the last choice";
  const QString settings_file =
      QSettings(QStringLiteral("double-entry-verifier"), QStringLiteral("double-entry-verifier"))
          .fileName();
  EXPECT_TRUE(settings_file.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")))
      << settings_file.toStdString() << " must not be the user's own settings";
}

// The log's save dialog offers Shift_JIS first and selected, and tells
// which type the operator chose.
TEST(FileDialogs, SaveOffersBothLogTypesShiftJisFirst) {
  TempFolder folder;
  const FileDialogRequest save{FileDialogRequest::Kind::Save, NameFilters(texts::kLogFilter), 0,
                               QStringLiteral("log.txt"), FromUtf8(folder.path().string())};
  QStringList offered;
  QString selected;
  const FileDialogResult kept = WhileOpen(
      save,
      [&](QFileDialog& dialog) {
        offered = dialog.nameFilters();
        selected = dialog.selectedNameFilter();
      },
      FromUtf8(folder / "log.txt"));
  EXPECT_EQ(offered, QStringList({QString::fromUtf8("テキストファイル Shift_JIS (*.txt)"),
                                  QString::fromUtf8("テキストファイル UTF-8 (*.txt)")}));
  EXPECT_EQ(selected, offered.value(0));
  EXPECT_TRUE(kept.confirmed);
  EXPECT_EQ(kept.path, FromUtf8(folder / "log.txt"));
  EXPECT_EQ(kept.selected_filter, 0);

  const FileDialogResult utf8 = WhileOpen(
      save, [&](QFileDialog& dialog) { dialog.selectNameFilter(offered.value(1)); },
      FromUtf8(folder / "log8.txt"));
  EXPECT_TRUE(utf8.confirmed);
  EXPECT_EQ(utf8.path, FromUtf8(folder / "log8.txt"));
  EXPECT_EQ(utf8.selected_filter, 1);
}

// A file whose name has a byte that is not UTF-8 is shown with U+FFFD in its
// place; choosing it would name another file, so the dialog says why and
// comes back for another choice.
TEST(FileDialogs, NamesThatAreNotUtf8AreRefusedAndTheDialogComesBack) {
  TempFolder folder;
  const std::string not_utf8 = folder.Write("log\xff.txt", "older log");
  const QString shown = QFile::decodeName(QByteArray::fromStdString(not_utf8));
  ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
  const FileDialogRequest save{FileDialogRequest::Kind::Save, NameFilters(texts::kLogFilter), 0,
                               QStringLiteral("log.txt"), FromUtf8(folder.path().string())};
  // The operator's doings, one at each turn of the event loop that finds
  // the window they are meant for.
  const std::vector<std::function<bool(QWidget*)>> steps = {
      [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        dialog->selectFile(shown);
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
      },
      [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        EXPECT_EQ(box->text(), DisplayText(texts::kNameNotExact));
        box->accept();
        return true;
      },
      [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        // Typed over the refused name, which stays in the box.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_EQ(name->text(), QFileInfo(shown).fileName());
        name->setText(QStringLiteral("log.txt"));
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
      },
  };
  std::size_t step = 0;
  QTimer operator_;
  QObject::connect(&operator_, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (step < steps.size()) {
      if (steps[step](modal)) ++step;
    } else if (auto* unexpected = qobject_cast<QDialog*>(modal)) {
      unexpected->reject();  // fails the test rather than leaving it waiting
    }
  });
  operator_.start(10);
  const FileDialogResult result = QtFileDialogs().Run(save);
  EXPECT_EQ(step, steps.size());
  EXPECT_TRUE(result.confirmed);
  EXPECT_EQ(result.path, FromUtf8(folder / "log.txt"));
  EXPECT_EQ(ReadFile(not_utf8), "older log");
}

TEST(FileDialogs, SizesAndDatesInJapaneseInColumnsThatFit) {
  TempFolder folder;
  folder.Write("five.dat", "12345");
  const QDateTime stamp(QDate(2026, 12, 20), QTime(9, 30));
  QFile file(FromUtf8(folder / "five.dat"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  file.close();

  QStringList row;
  bool native = true;
  std::vector<std::pair<int, int>> widths;  // type, size, date: width, width of the text
  WhileOpen(Open(FromUtf8(folder.path().string())), [&](QFileDialog& dialog) {
    native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_TRUE(details && list);
    dialog.setViewMode(QFileDialog::Detail);
    QAbstractItemModel* model = details->model();
    QModelIndex found;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      const QModelIndex root = details->rootIndex();
      for (int i = 0; i < model->rowCount(root); ++i) {
        if (model->index(i, 0, root).data().toString() == "five.dat")
          found = model->index(i, 0, root);
      }
      return found.isValid();
    }));
    for (int column = 0; column < 4; ++column) {
      row.append(found.siblingAtColumn(column).data().toString());
    }
    QTest::qWait(50);  // the header follows the contents once they are laid out
    for (int column = 1; column < 4; ++column) {
      widths.emplace_back(details->header()->sectionSize(column),
                          details->fontMetrics().horizontalAdvance(row[column]));
    }
  });
  EXPECT_FALSE(native) << "a desktop's own dialog would speak the session's language";
  ASSERT_EQ(row.size(), 4);
  EXPECT_EQ(row[1], QString::fromUtf8("5 バイト"));
  EXPECT_EQ(row[3], QString::fromUtf8("2026/12/20 9:30"));
  for (const auto& [width, needed] : widths) EXPECT_GT(width, needed);
}

}  // namespace
}  // namespace verify

namespace verify {
namespace {

bool HasJapanese(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

TEST(FileDialogs, SpeakJapaneseInAnEnglishSession) {
  ASSERT_EQ(QLocale::system().language(), QLocale::English) << "the tests' main sets LANG";
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  for (FileDialogRequest::Kind kind :
       {FileDialogRequest::Kind::Open, FileDialogRequest::Kind::Save}) {
    QStringList texts;
    QString folder_type;
    FileDialogRequest request = Open(FromUtf8(folder.path().string()));
    request.kind = kind;
    WhileOpen(request, [&](QFileDialog& dialog) {
      dialog.setViewMode(QFileDialog::Detail);
      for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        texts.append(dialog.findChild<QLabel*>(QString::fromLatin1(label))->text());
      }
      for (auto* button : dialog.findChildren<QPushButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) texts.append(button->text());
      }
      auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
      QAbstractItemModel* model = details->model();
      for (int column = 0; column < 4; ++column) {
        texts.append(model->headerData(column, Qt::Horizontal).toString());
      }
      ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex root = details->rootIndex();
        for (int i = 0; i < model->rowCount(root); ++i) {
          if (model->index(i, 0, root).data().toString() == "sub")
            folder_type = model->index(i, 2, root).data().toString();
        }
        return !folder_type.isEmpty();
      }));
    });
    const char* which = kind == FileDialogRequest::Kind::Open ? "open: " : "save: ";
    EXPECT_GE(texts.size(), 9) << which << texts.join(" | ").toStdString();
    for (const QString& text : texts) {
      EXPECT_TRUE(HasJapanese(text))
          << which << text.toStdString() << " (is Qt's Japanese translation installed?)";
    }
    EXPECT_EQ(folder_type.toStdString(), "フォルダー") << which;
  }
}

}  // namespace
}  // namespace verify
