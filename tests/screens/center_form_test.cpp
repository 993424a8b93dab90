/*
 * Checks how a window is centred, first as plain arithmetic in twips and then on the first screen
 * as it is shown. CenteredPosition needs no widget, so its results are compared exactly, while the
 * shown frame is compared in pixels with one pixel of slack.
 */
#include "screens/forms/center_form.h"

#include <gtest/gtest.h>

#include <QScreen>

#include "screens/forms/screen_frame.h"
#include "tests/screens/screen_run.h"

namespace verify {
namespace {

struct Centring {
  float display_width, display_height, outer_width, outer_height;
  float left, top;
};

TEST(CenteredPosition, HalvesEachSizeBeforeSubtractingWithoutClamping) {
  // A row holds the display size, the outer size and the expected left and top. For the second,
  // 900 / 2 - 499 / 2 = 450 - 249.5 = 200.5; halves are exact in a float, so EXPECT_EQ is enough.
  const Centring cases[] = {
      {900, 600, 500, 200, 200, 200},
      {900, 600, 499, 200, 200.5f, 200},  // the half twip survives
      {900, 600, 500, 201, 200, 199.5f},
      {900, 600, 500, 800, 200, -100},  // higher than the display
      {900, 600, 1000, 200, -50, 200},
      {15360, 11520, 6345, 3090, 4507.5f, 4215},
  };
  for (const Centring& c : cases) {
    const TwipsPoint p =
        CenteredPosition(c.display_width, c.display_height, c.outer_width, c.outer_height);
    EXPECT_EQ(p.left, c.left) << c.outer_width << " x " << c.outer_height;
    EXPECT_EQ(p.top, c.top) << c.outer_width << " x " << c.outer_height;
  }
}

TEST(CenterForm, FirstScreenIsCentredOnTheWholeDisplay) {
  testing::ScreenRun run;
  QWidget& screen = run.Visible(Screen::frmFileLoad);
  const QRect display = screen.screen()->geometry();
  const QRect frame = screen.frameGeometry();
  // Within the rounding of twips to pixels.
  EXPECT_LE(std::abs(frame.center().x() - display.center().x()), 1);
  EXPECT_LE(std::abs(frame.center().y() - display.center().y()), 1);
}

}  // namespace
}  // namespace verify
