/*
 * Collects the paths of both inputs and the lines per case, and goes on to frmMSG once CheckInput
 * accepts them. Fill, Browse and typing all put their text into the same entries, and Next reads
 * those entries alone, passing them on as UTF-8.
 */
#include "file_load_screen.h"

#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "qt_text.h"
#include "texts.h"

namespace verify {

FileLoadScreen::FileLoadScreen(Comparison& run)
    : ScreenFrame(run, "frmFileLoad", texts::kFileLoadCaption, {6225, 2580}) {
  AddLabel("lbl1", texts::kFileLoadPrompt, {120, 120, 4815, 255}, 11.25);
  AddLabel("lbl2", texts::kFileALabel, {240, 600, 975, 255}, 9.75);
  file_a_ = AddTextBox("txtFileAName", {1320, 600, 3615, 270});
  QPushButton* browse_a = AddButton("cmdFileRef_0", texts::kBrowse, {5160, 600, 855, 255});
  AddLabel("lbl3", texts::kFileBLabel, {240, 1080, 975, 255}, 9.75);
  file_b_ = AddTextBox("txtFileBName", {1320, 1080, 3615, 270});
  QPushButton* browse_b = AddButton("cmdFileRef_1", texts::kBrowse, {5160, 1080, 855, 255});
  AddLabel("lbl4", texts::kCaseLinesLabel, {240, 1605, 1395, 255}, 9);
  case_lines_ = AddTextBox("txtCase", {1665, 1575, 555, 270});
  QPushButton* go = AddButton("cmdGo", texts::kNext, {1305, 2040, 1335, 375});
  QPushButton* end = AddButton("cmdEnd", texts::kCancel, {3705, 2040, 1335, 375});
  SetFocusOrder({file_a_, file_b_, case_lines_, go, end, browse_a, browse_b});

  connect(browse_a, &QPushButton::clicked, this, [this] { Browse(0); });
  connect(browse_b, &QPushButton::clicked, this, [this] { Browse(1); });
  connect(go, &QPushButton::clicked, this, [this] { Next(); });
  connect(end, &QPushButton::clicked, this, [this] { run_.services.EndProgram(); });
}

// Sets the entries only; unlike Browse, it leaves the paths in the run's state alone.
void FileLoadScreen::Fill(const QString& file_a, const QString& file_b) {
  file_a_->setText(file_a);
  file_b_->setText(file_b);
}

void FileLoadScreen::Browse(int index) {
  CommonDialog& cd1 = run_.services.cd1();
  cd1.Filter = std::string(texts::kOpenFilter);
  cd1.FilterIndex = 1;
  // Both browse buttons use this dialog object, so a name left from an earlier choice is cleared
  // first. If the dialog then sets none, the entry and the path in the state both become empty.
  cd1.FileName.clear();
  cd1.ShowOpen();
  // Whatever the dialog left, chosen or not, goes into the entry.
  const std::string name = cd1.FileName;
  (index == 0 ? file_a_ : file_b_)->setText(FromUtf8(name));
  (index == 0 ? run_.state.FileAPath : run_.state.FileBPath) = name;
}

void FileLoadScreen::Next() {
  if (!CheckInput(run_, ToUtf8(file_a_->text()), ToUtf8(file_b_->text()),
                  ToUtf8(case_lines_->text()))) {
    return;
  }
  Services& ui = run_.services;
  try {
    // The new screen is loaded and shown before this one is hidden, so a failure in either step
    // leaves the entries on screen to be corrected.
    ui.LoadScreen(Screen::frmMSG);
    ui.ShowScreen(Screen::frmMSG);
    ui.SetBusy(false);
    ui.HideScreen(Screen::frmFileLoad);
  } catch (const std::exception&) {
    // The exception may have skipped the call above, so the busy state is ended here too, before
    // the message waits for the operator.
    ui.SetBusy(false);
    ui.ShowMessage(texts::kFileNotFound, MessageStyle::Warning, texts::kFileErrorTitle);
  }
}

}  // namespace verify
