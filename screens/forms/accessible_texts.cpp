/*
 * Gives a screen's controls their accessible names and descriptions from one table, matching rows
 * by object name and passing over rows whose control the screen lacks.
 */
#include "screens/forms/accessible_texts.h"

#include "core/text/texts.h"
#include "screens/platform/qt_text.h"

namespace verify {

void NameForAssistiveTools(QWidget& screen) {
  for (const texts::AccessibleText& text : texts::kAccessibleTexts) {
    if (screen.objectName() != FromUtf8(text.screen)) continue;
    if (auto* control = screen.findChild<QWidget*>(FromUtf8(text.control))) {
      control->setAccessibleName(FromUtf8(text.name));
      control->setAccessibleDescription(FromUtf8(text.description));
    }
  }
}

}  // namespace verify
