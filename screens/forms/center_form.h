// Centring a screen on the whole display, by the outer size of its window.
#pragma once

#include <QMargins>

class QWidget;

namespace verify {

struct TwipsPoint {
  float left;
  float top;
};

// In twips and single precision, each half taken before the subtraction so
// that a half twip survives; not clamped, so a screen larger than the display
// gets a negative edge.
TwipsPoint CenteredPosition(float display_width, float display_height, float outer_width,
                            float outer_height);

// Moves `screen` to the centre of its display. Returns the frame margins it
// assumed: on X11 the frame is only known once the window has been mapped.
QMargins CenterForm(QWidget& screen);

}  // namespace verify
