/*
 * Moves a screen so that its window, frame included, sits in the middle of its display. CenterForm
 * measures in pixels, has CenteredPosition do the arithmetic in twips and converts back for the
 * move.
 */
#include "screens/forms/center_form.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "screens/forms/twips.h"

namespace verify {
namespace {

// Without a native window yet there is no windowHandle; the null margins then stand for "not
// known".
QMargins KnownFrameMargins(const QWidget& widget) {
  return widget.windowHandle() ? widget.windowHandle()->frameMargins() : QMargins();
}

// Every screen has the same frame, so a visible one tells what an unmapped
// one will get.
QMargins FrameMargins(const QWidget& screen) {
  QMargins own = KnownFrameMargins(screen);
  if (!own.isNull()) return own;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other != &screen && other->isVisible()) {
      QMargins margins = KnownFrameMargins(*other);
      if (!margins.isNull()) return margins;
    }
  }
  return {};
}

}  // namespace

TwipsPoint CenteredPosition(float display_width, float display_height, float outer_width,
                            float outer_height) {
  TwipsPoint position{};
  // A display 11520 twips high and a window of 5000 give 5760 - 2500 = 3260.
  position.top = display_height / 2.0f - outer_height / 2.0f;
  position.left = display_width / 2.0f - outer_width / 2.0f;
  return position;
}

QMargins CenterForm(QWidget& screen) {
  const QScreen* display = screen.screen();
  const TwipsScale scale(display);
  const QRect whole = display->geometry();
  const QMargins frame = FrameMargins(screen);
  const QSize outer = screen.size().grownBy(frame);
  const TwipsPoint position =
      CenteredPosition(scale.ToTwipsX(whole.width()), scale.ToTwipsY(whole.height()),
                       scale.ToTwipsX(outer.width()), scale.ToTwipsY(outer.height()));
  // The display's own origin is added, as it need not be zero when there are several displays.
  screen.move(whole.x() + scale.ToPixelsX(position.left),
              whole.y() + scale.ToPixelsY(position.top));
  return frame;
}

}  // namespace verify
