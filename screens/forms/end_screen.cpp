/*
 * Shows the summary of the comparison and asks whether to save the log. The constructor places the
 * controls and records their designed sizes; Load settles whether the review button shows, writes
 * the summary and lets FitSummary stretch the screen from the recorded values. Either answer
 * brings up frmEnd3 before this screen goes.
 */
#include "screens/forms/end_screen.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "core/text/texts.h"
#include "screens/forms/screen_fonts.h"
#include "screens/platform/qt_text.h"

namespace verify {
namespace {

// Read-only but selectable, wrapped at its width; a longer summary scrolls by
// keyboard or wheel, as the box has no scroll bars.
QPlainTextEdit* MakeSummaryBox(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setReadOnly(true);
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setFocusPolicy(Qt::StrongFocus);
  box->setTabChangesFocus(true);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setFrameShape(QFrame::NoFrame);
  box->setFont(ScreenFont(9.75));
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, QColor(192, 192, 192));
  box->setPalette(palette);
  return box;
}

// The height at which `box` shows its whole text, wrapped as the box wraps it.
int HeightToShowAll(const QPlainTextEdit& box) {
  const QTextDocument& document = *box.document();
  const qreal margin = document.documentMargin();
  // The text gets the box's width less the frame and document margin on both sides and the cursor.
  // A wider value here would wrap later than the box does and give too small a height.
  const qreal width = box.width() - 2 * box.frameWidth() - 2 * margin - box.cursorWidth();
  qreal height = 2 * margin;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextLayout layout(block.text(), box.font());
    layout.setTextOption(document.defaultTextOption());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(width);
      height += line.height();
    }
    layout.endLayout();
  }
  // The box counts a text as fitting only with a pixel to spare.
  return static_cast<int>(std::ceil(height)) + 1 + 2 * box.frameWidth();
}

}  // namespace

EndScreen::EndScreen(Comparison& run, std::function<void()> open_review)
    : ScreenFrame(run, "frmEnd", texts::kEndCaption, {5490, 2025}) {
  summary_ = MakeSummaryBox(this);
  Place(*summary_, "txtEnd", {240, 120, 4935, 1215});
  QPushButton* yes = AddButton("cmdYes", texts::kYes, {480, 1440, 1455, 375});
  QPushButton* no = AddButton("cmdNo", texts::kNo, {3360, 1440, 1455, 375});
  // Below the answers, as wide as both together; the screen grows for it.
  QPushButton* review = AddButton("cmdReview", texts::kReview, {480, 1935, 4335, 375});
  SetFocusOrder({yes, no, review, summary_});
  // Recorded before anything grows. The index ties each button to its designed top, and Load
  // counts on 0 being yes and 2 the review.
  designed_ = {size(), summary_->height(), {}};
  buttons_ = {yes, no, review};
  for (std::size_t i = 0; i < buttons_.size(); ++i) designed_.buttons_top[i] = buttons_[i]->y();

  connect(yes, &QPushButton::clicked, this, [this] { SaveAndClose(); });
  connect(no, &QPushButton::clicked, this, [this] { CloseWithoutSaving(); });
  connect(review, &QPushButton::clicked, this, std::move(open_review));
}

void EndScreen::Load() {
  QPushButton* review = buttons_[2];
  review->setVisible(!run_.state.DataMatch);
  // The screen itself is not shown yet during Load, so isVisible would be false here; isVisibleTo
  // tells whether the button will show along with the screen.
  if (review->isVisibleTo(this)) {
    // The margin below the answers, below it too.
    const int margin = designed_.client.height() - buttons_[0]->geometry().bottom();
    designed_.client.setHeight(review->geometry().bottom() + margin);
  }
  ComposeSummary(run_);
  summary_->setPlainText(DisplayText(run_.state.EndText));
  FitSummary();
  // Comes last because it centres the screen by its size, which FitSummary has just set.
  ScreenFrame::Load();
}

void EndScreen::FitSummary() {
  // A text needing 100 pixels in a box designed for 81 gives 19 extra, added to the box, the
  // button tops and the screen alike; a text that fits gives 0 and keeps the design.
  const int extra = std::max(0, HeightToShowAll(*summary_) - designed_.summary_height);
  summary_->resize(summary_->width(), designed_.summary_height + extra);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // Counted from the designed top, not the present one, so that repeated fitting does not add
    // up.
    buttons_[i]->move(buttons_[i]->x(), designed_.buttons_top[i] + extra);
  }
  setFixedSize(designed_.client.width(), designed_.client.height() + extra);
}

void EndScreen::SaveAndClose() {
  SaveDiffLog(run_);
  Services& ui = run_.services;
  ui.LoadScreen(Screen::frmEnd3);
  ui.ShowScreen(Screen::frmEnd3);
  // The screen is deleted later, from the event loop, so this handler of its own button can still
  // return.
  ui.UnloadScreen(Screen::frmEnd);
}

void EndScreen::CloseWithoutSaving() {
  Services& ui = run_.services;
  ui.LoadScreen(Screen::frmEnd3);
  ui.ShowScreen(Screen::frmEnd3);
  // Only hidden, unlike after saving: the screen stays loaded, and showing it again would not run
  // Load.
  ui.HideScreen(Screen::frmEnd);
}

}  // namespace verify
