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
#include <utility>
#include <vector>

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
          folder,
          {}};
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
  const FileDialogRequest save{FileDialogRequest::Kind::Save, NameFilters(texts::kLogFilter),   0,
                               QStringLiteral("log.txt"),     FromUtf8(folder.path().string()), {}};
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

// The operator's doings, each done at the first turn of the event loop that
// finds the window it is meant for (it says false until then). Returns the
// dialog's answer and how many were done.
using Doing = std::function<bool(QWidget* modal)>;
std::pair<FileDialogResult, std::size_t> Operate(const FileDialogRequest& request,
                                                 const std::vector<Doing>& doings) {
  std::size_t done = 0;
  QTimer operator_;
  QObject::connect(&operator_, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (done < doings.size()) {
      if (doings[done](modal)) ++done;
    } else if (auto* unexpected = qobject_cast<QDialog*>(modal)) {
      unexpected->reject();  // fails the test rather than leaving it waiting
    }
  });
  operator_.start(10);
  const FileDialogResult result = QtFileDialogs().Run(request);
  return {result, done};
}

// The file dialog when it is on top. A message box there instead is a
// question the operator was not to be asked: it fails the test and is
// answered No.
QFileDialog* FileDialogOnTop(QWidget* modal) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    ADD_FAILURE() << "asked: " << box->text().toStdString();
    box->reject();
  }
  return qobject_cast<QFileDialog*>(modal);
}

QLineEdit& NameBox(QFileDialog& dialog) {
  return *dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types `name` over the name box and presses Save, queued: a refusal is
// shown from inside the dialog, and the operator's timer does not come
// round again while its turn is running.
void Confirm(QFileDialog& dialog, const QString& name) {
  NameBox(dialog).setText(name);
  QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
}

FileDialogRequest SaveIn(const TempFolder& folder, const QString& proposed) {
  return {FileDialogRequest::Kind::Save,
          NameFilters(texts::kLogFilter),
          0,
          proposed,
          FromUtf8(folder.path().string()),
          {}};
}

// A file whose name has a byte that is not UTF-8 is shown with U+FFFD in its
// place; choosing it would name another file, so the dialog says why and
// stays for another choice.
TEST(FileDialogs, NamesThatAreNotUtf8AreRefusedAndTheDialogStays) {
  TempFolder folder;
  const std::string not_utf8 = folder.Write("log\xff.txt", "older log");
  const QString shown = QFile::decodeName(QByteArray::fromStdString(not_utf8));
  ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
  const auto [result, done] =
      Operate(SaveIn(folder, QStringLiteral("log.txt")),
              {
                  [&](QWidget* modal) {
                    auto* dialog = qobject_cast<QFileDialog*>(modal);
                    if (dialog) Confirm(*dialog, QFileInfo(shown).fileName());
                    return dialog != nullptr;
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
                    EXPECT_EQ(NameBox(*dialog).text(), QFileInfo(shown).fileName());
                    Confirm(*dialog, QStringLiteral("log.txt"));
                    return true;
                  },
              });
  EXPECT_EQ(done, 3u);
  EXPECT_TRUE(result.confirmed);
  EXPECT_EQ(result.path, FromUtf8(folder / "log.txt"));
  EXPECT_EQ(ReadFile(not_utf8), "older log");
}

// A name its caller refuses (a log aimed at File A) is refused while the
// dialog is open, before the dialog asks whether to replace the file, and
// the dialog still holds the operator's name.
TEST(FileDialogs, ARefusedNameIsRefusedBeforeTheReplaceQuestionAndKept) {
  TempFolder folder;
  const std::string a = folder.Write("a.dat", "File A");
  const QString file_a = FromUtf8(a);
  FileDialogRequest save = SaveIn(folder, QStringLiteral("log.txt"));
  std::vector<QString> asked;
  save.refused = [&](const QString& path) {
    asked.push_back(path);
    return path == file_a;
  };
  const Doing aim_at_file_a = [&](QWidget* modal) {
    QFileDialog* dialog = FileDialogOnTop(modal);
    if (dialog) Confirm(*dialog, file_a);
    return dialog != nullptr;
  };
  const Doing type_another = [&](QWidget* modal) {
    QFileDialog* dialog = FileDialogOnTop(modal);
    if (!dialog) return false;
    EXPECT_EQ(dialog->selectedFiles(), QStringList{file_a}) << "the operator's name";
    Confirm(*dialog, QStringLiteral("log.txt"));
    return true;
  };
  const auto [result, done] = Operate(save, {aim_at_file_a, type_another});
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(asked, (std::vector<QString>{file_a, FromUtf8(folder / "log.txt")}));
  EXPECT_TRUE(result.confirmed);
  EXPECT_EQ(result.path, FromUtf8(folder / "log.txt"));
  EXPECT_EQ(ReadFile(a), "File A");
}

// A save that failed for a folder that is not there asks again with the name
// whole, where Qt shows it relative to the folder it starts in
// ("/nonexistent/log.txt" as "nonexistent/log.txt"), and confirming it gives
// that very name again.
TEST(FileDialogs, ANameInAFolderThatIsNotThereComesBackWhole) {
  TempFolder folder;
  for (const QString& missing :
       {FromUtf8(folder / "missing/log.txt"), QStringLiteral("/nonexistent/log.txt")}) {
    SCOPED_TRACE(missing.toStdString());
    ASSERT_FALSE(QFileInfo(missing).absoluteDir().exists());
    const Doing confirm_as_shown = [&](QWidget* modal) {
      QFileDialog* dialog = FileDialogOnTop(modal);
      if (!dialog) return false;
      EXPECT_EQ(NameBox(*dialog).text(), missing);
      Confirm(*dialog, NameBox(*dialog).text());
      return true;
    };
    const auto [result, done] = Operate(SaveIn(folder, missing), {confirm_as_shown});
    EXPECT_EQ(done, 1u);
    EXPECT_TRUE(result.confirmed);
    EXPECT_EQ(result.path, missing);
  }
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
