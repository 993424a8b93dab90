#include "screens/forms/file_load_screen.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <exception>

#include "core/text/texts.h"
#include "screens/forms/stage_bar.h"
#include "screens/platform/exact_names.h"
#include "screens/platform/qt_text.h"

namespace verify {

FileLoadScreen::FileLoadScreen(Comparison& run)
    : ScreenFrame(run, "frmFileLoad", texts::kFileLoadCaption, {6225, 2580}) {
  AddLabel("lbl1", texts::kFileLoadPrompt, {120, 120, 4815, 255}, 11.25);
  AddLabel("lbl2", texts::kFileALabel, {240, 600, 975, 255}, 9.75);
  file_a_ = AddTextBox("txtFileAName", {1320, 600, 3615, 270});
  browse_a_ = AddButton("cmdFileRef_0", texts::kBrowse, {5160, 600, 855, 255});
  AddLabel("lbl3", texts::kFileBLabel, {240, 1080, 975, 255}, 9.75);
  file_b_ = AddTextBox("txtFileBName", {1320, 1080, 3615, 270});
  browse_b_ = AddButton("cmdFileRef_1", texts::kBrowse, {5160, 1080, 855, 255});
  AddLabel("lbl4", texts::kCaseLinesLabel, {240, 1605, 1395, 255}, 9);
  case_lines_ = AddTextBox("txtCase", {1665, 1575, 555, 270});
  // Beside the lines per case, as far as the browse buttons reach; hidden
  // but while the line counts are counted.
  bar_ = new StageBar(this);
  Place(*bar_, "barProgress", {2400, 1605, 3615, 210});
  bar_->hide();
  go_ = AddButton("cmdGo", texts::kNext, {1305, 2040, 1335, 375});
  QPushButton* end = AddButton("cmdEnd", texts::kCancel, {3705, 2040, 1335, 375});
  SetFocusOrder({file_a_, file_b_, case_lines_, go_, end, browse_a_, browse_b_});

  setAcceptDrops(true);
  for (QLineEdit* entry : {file_a_, file_b_, case_lines_}) entry->installEventFilter(this);

  connect(browse_a_, &QPushButton::clicked, this, [this] { Browse(0); });
  connect(browse_b_, &QPushButton::clicked, this, [this] { Browse(1); });
  connect(go_, &QPushButton::clicked, this, [this] { Next(); });
  connect(end, &QPushButton::clicked, this, [this] { Quit(); });
}

void FileLoadScreen::ShowCounting(bool on) {
  counting_ = on;
  if (on) {
    focus_before_counting_ = focusWidget();
    // Not handed on to キャンセル by the disabling, so that the key pressed
    // for Next, pressed again, asks nothing; Tab reaches キャンセル.
    if (focus_before_counting_) focus_before_counting_->clearFocus();
  }
  // Disabled, they show that they take nothing; files dropped are refused too.
  for (QPushButton* button : {browse_a_, browse_b_, go_}) button->setEnabled(!on);
  for (QLineEdit* entry : {file_a_, file_b_, case_lines_}) {
    entry->setEnabled(!on);
    entry->setAcceptDrops(!on);
  }
  setAcceptDrops(!on);
  // Reset while hidden: a bar draws itself at once for a large change.
  bar_->setVisible(false);
  bar_->setValue(0);
  bar_->setVisible(on);
  // Where Next had it, as if the counting had not moved it on.
  if (!on && focus_before_counting_) focus_before_counting_->setFocus();
}

void FileLoadScreen::ShowProgress(double fraction) {
  if (counting_) bar_->ShowProgress(fraction);
}

void FileLoadScreen::Quit() {
  if (counting_) {
    AskToContinue();
  } else {
    EndRun(run_);
  }
}

namespace {

// The local files a drag carries; empty when it carries anything else.
QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    files.append(url.toLocalFile());
  }
  return files;
}

bool CarriesFiles(const QMimeData* data) { return data && data->hasUrls(); }

}  // namespace

bool FileLoadScreen::PlaceDropped(const QStringList& files, QObject* target) {
  if (files.size() != 1 && files.size() != 2) return false;
  if (!std::all_of(files.begin(), files.end(), HoldsNameExactly)) {
    run_.services.ShowMessage(texts::kNameNotExact, MessageStyle::Warning, texts::kFileErrorTitle);
    return false;
  }
  if (files.size() == 2) {
    Fill(files[0], files[1]);
    return true;
  }
  QLineEdit* entry = target == file_a_ || target == file_b_ ? static_cast<QLineEdit*>(target)
                     : file_a_->text().isEmpty() || !file_b_->text().isEmpty() ? file_a_
                                                                               : file_b_;
  entry->setText(files[0]);
  return true;
}

bool FileLoadScreen::eventFilter(QObject* watched, QEvent* event) {
  // A text box would insert the URL of a dropped file as text; files are
  // handled here instead, any other drag as the box does it.
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!CarriesFiles(drag->mimeData())) return false;
      const qsizetype count = LocalFiles(drag->mimeData()).size();
      if (count == 1 || count == 2) {
        drag->acceptProposedAction();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!CarriesFiles(drop->mimeData())) return false;
      if (PlaceDropped(LocalFiles(drop->mimeData()), watched)) drop->acceptProposedAction();
      return true;
    }
    default:
      return false;
  }
}

void FileLoadScreen::dragEnterEvent(QDragEnterEvent* event) {
  const qsizetype count =
      CarriesFiles(event->mimeData()) ? LocalFiles(event->mimeData()).size() : 0;
  if (count == 1 || count == 2) event->acceptProposedAction();
}

void FileLoadScreen::dropEvent(QDropEvent* event) {
  if (CarriesFiles(event->mimeData()) && PlaceDropped(LocalFiles(event->mimeData()), this)) {
    event->acceptProposedAction();
  }
}

void FileLoadScreen::Fill(const QString& file_a, const QString& file_b) {
  file_a_->setText(file_a);
  file_b_->setText(file_b);
}

void FileLoadScreen::Browse(int index) {
  CommonDialog& cd1 = run_.services.cd1();
  cd1.Filter = std::string(texts::kOpenFilter);
  cd1.FilterIndex = 1;
  cd1.FileName.clear();
  QLineEdit* entry = index == 0 ? file_a_ : file_b_;
  // Beside the file the entry names already, typed or chosen.
  cd1.InitDir =
      entry->text().isEmpty() ? std::string() : ToUtf8(QFileInfo(entry->text()).absolutePath());
  // A cancelled dialog leaves the entry as the operator left it.
  if (!cd1.ShowOpen()) return;
  entry->setText(FromUtf8(cd1.FileName));
  (index == 0 ? run_.state.FileAPath : run_.state.FileBPath) = cd1.FileName;
}

void FileLoadScreen::Next() {
  if (!CheckInput(run_, ToUtf8(file_a_->text()), ToUtf8(file_b_->text()),
                  ToUtf8(case_lines_->text()))) {
    return;
  }
  Services& ui = run_.services;
  try {
    ui.LoadScreen(Screen::frmMSG);
    ui.ShowScreen(Screen::frmMSG);
    ui.SetBusy(false);
    ui.HideScreen(Screen::frmFileLoad);
  } catch (const std::exception&) {
    ui.SetBusy(false);
    ui.ShowMessage(texts::kFileNotFound, MessageStyle::Warning, texts::kFileErrorTitle);
  }
}

}  // namespace verify
