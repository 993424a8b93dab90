/*
 * Shows that a stage is running, with a bar for its progress and a way to interrupt it. One class
 * serves both stages: the public constructor picks a layout by the screen asked for, and the
 * private one builds the controls from it. The cancel button and the close of the frame both end
 * in AskToContinue.
 */
#include "screens/forms/progress_screen.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "core/text/texts.h"
#include "screens/forms/screen_fonts.h"
#include "screens/forms/stage_bar.h"
#include "screens/platform/qt_text.h"

namespace verify {

// Everything in which the two screens differ; rectangles are left, top, width and height in twips.
struct ProgressLayout {
  const char* name;
  std::string_view caption;
  TwipsSize client;
  const char* text_name;
  TwipsRect text;
  QColor text_colour;  // invalid: the default one
  TwipsRect bar;
  const char* cancel_name;
  TwipsRect cancel;
};

namespace {

// In both, the bar sits in the free band between the text and the button.
const ProgressLayout kWork1{.name = "frmWork1",
                            .caption = texts::kWork1Caption,
                            .client = {3345, 1425},
                            .text_name = "txtNum",
                            .text = {120, 240, 2895, 270},
                            .text_colour = Qt::black,
                            .bar = {120, 570, 2895, 210},
                            .cancel_name = "cmdCancel",
                            .cancel = {960, 840, 1455, 375}};
// The text ends at 240 + 270 = 510, the bar runs from 630 to 840 and the button starts at 960,
// which leaves 120 twips free on either side of the bar.
const ProgressLayout kWork2{.name = "frmWork2",
                            .caption = texts::kWork2Caption,
                            .client = {3015, 1485},
                            .text_name = "txtNum2",
                            .text = {120, 240, 2655, 270},
                            .text_colour = QColor(),
                            .bar = {120, 630, 2655, 210},
                            .cancel_name = "cmdCancel3",
                            .cancel = {840, 960, 1455, 375}};

void ShowProgressText(QLineEdit& box, const QColor& text_colour) {
  box.setText(FromUtf8(texts::kWorking));
  box.setFrame(false);
  box.setFont(ScreenFont(11.25));
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, QColor(192, 192, 192));
  // An invalid colour leaves the palette's own text colour in place.
  if (text_colour.isValid()) palette.setColor(QPalette::Text, text_colour);
  box.setPalette(palette);
  // setText leaves the cursor at the end, which would scroll a text wider than the box away from
  // its beginning.
  box.setCursorPosition(0);
}

}  // namespace

// Any value but frmWork1 gets the layout of frmWork2.
ProgressScreen::ProgressScreen(Comparison& run, Screen screen)
    : ProgressScreen(run, screen == Screen::frmWork1 ? kWork1 : kWork2) {}

ProgressScreen::ProgressScreen(Comparison& run, const ProgressLayout& layout)
    : ScreenFrame(run, layout.name, layout.caption, layout.client) {
  QLineEdit* text = AddReadOnlyTextBox(layout.text_name, layout.text);
  ShowProgressText(*text, layout.text_colour);
  bar_ = new StageBar(this);
  Place(*bar_, "barProgress", layout.bar);
  QPushButton* cancel = AddButton(layout.cancel_name, texts::kCancel, layout.cancel);
  SetFocusOrder({cancel, text});

  // The click gets through during a stage because TakesInputWhileWorking is true here; InputGate
  // would swallow it otherwise.
  connect(cancel, &QPushButton::clicked, this, [this] { AskToContinue(); });
}

void ProgressScreen::ShowProgress(double fraction) { bar_->ShowProgress(fraction); }

void ProgressScreen::FrameClosed() { AskToContinue(); }

}  // namespace verify
