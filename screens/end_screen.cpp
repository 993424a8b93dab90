/*
 * Shows the comparison's summary in a read-only box and asks a yes or no question about it. Load
 * composes the text into the run's state and copies it from there into the box. Both answers bring
 * up frmEnd3 before frmEnd goes, and Yes saves the log first.
 */
#include "end_screen.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include "qt_text.h"
#include "screen_fonts.h"
#include "texts.h"

namespace verify {
namespace {

// Read-only but selectable, wrapped at its width; a longer summary scrolls by
// keyboard or wheel, as the box has no scroll bars.
QPlainTextEdit* MakeSummaryBox(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setReadOnly(true);
  // Set after setReadOnly, which resets these flags itself and would drop selection by keyboard.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setFocusPolicy(Qt::StrongFocus);
  box->setTabChangesFocus(true);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setFrameShape(QFrame::NoFrame);
  box->setFont(ScreenFont(9.75));
  // A changed copy: the grey background takes effect only once setPalette hands it back.
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, QColor(192, 192, 192));
  box->setPalette(palette);
  return box;
}

}  // namespace

EndScreen::EndScreen(Comparison& run)
    : ScreenFrame(run, "frmEnd", texts::kEndCaption, {5490, 2025}) {
  summary_ = MakeSummaryBox(this);
  Place(*summary_, "txtEnd", {240, 120, 4935, 1215});
  QPushButton* yes = AddButton("cmdYes", texts::kYes, {480, 1440, 1455, 375});
  QPushButton* no = AddButton("cmdNo", texts::kNo, {3360, 1440, 1455, 375});
  SetFocusOrder({yes, no, summary_});

  connect(yes, &QPushButton::clicked, this, [this] { SaveAndClose(); });
  connect(no, &QPushButton::clicked, this, [this] { CloseWithoutSaving(); });
}

void EndScreen::Load() {
  ScreenFrame::Load();
  // Must come before the box is filled, since it is what writes EndText.
  ComposeSummary(run_);
  summary_->setPlainText(DisplayText(run_.state.EndText));
}

// Saves before any screen changes, so an exception from the save would leave frmEnd as it is.
void EndScreen::SaveAndClose() {
  SaveDiffLog(run_);
  Services& ui = run_.services;
  ui.LoadScreen(Screen::frmEnd3);
  ui.ShowScreen(Screen::frmEnd3);
  ui.UnloadScreen(Screen::frmEnd);
}

void EndScreen::CloseWithoutSaving() {
  Services& ui = run_.services;
  ui.LoadScreen(Screen::frmEnd3);
  ui.ShowScreen(Screen::frmEnd3);
  ui.HideScreen(Screen::frmEnd);
}

}  // namespace verify
