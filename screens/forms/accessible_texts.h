// What assistive tools read out for each box and button of a screen.
#pragma once

#include <QWidget>

namespace verify {

// Gives the screen's controls their accessible names and descriptions.
void NameForAssistiveTools(QWidget& screen);

}  // namespace verify
