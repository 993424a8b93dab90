// The fonts of the screens, all in the program's Gothic face.
#pragma once

#include <QFont>

namespace verify {

// Bold, at `points`: the font of the labels and text boxes that have one.
QFont ScreenFont(qreal points);
// Regular 9 pt: the font of the screens themselves, taken by every control
// without a font of its own.
QFont DefaultScreenFont();

}  // namespace verify
