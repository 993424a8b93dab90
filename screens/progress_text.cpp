/*
 * Dresses a given line edit as the progress message, changing only the palette colours it names.
 */
#include "progress_text.h"

#include <QLineEdit>
#include <QPalette>

#include "qt_text.h"
#include "screen_fonts.h"
#include "texts.h"

namespace verify {

void ShowProgressText(QLineEdit& box, const QColor& text_colour) {
  box.setText(FromUtf8(texts::kWorking));
  box.setReadOnly(true);
  box.setFrame(false);
  box.setFont(ScreenFont(11.25));
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, QColor(192, 192, 192));
  if (text_colour.isValid()) palette.setColor(QPalette::Text, text_colour);
  box.setPalette(palette);
  // Setting the text leaves the cursor at its end; 0 brings the start into view.
  box.setCursorPosition(0);
}

}  // namespace verify
