// Positions and sizes of the screens are given in twips (1/1440 inch). They
// become pixels here and nowhere else, through the screen's logical DPI.
#pragma once

#include <QRect>
#include <QSize>

class QScreen;

namespace verify {

struct TwipsRect {
  int left, top, width, height;
};

struct TwipsSize {
  int width, height;
};

class TwipsScale {
 public:
  static constexpr float kTwipsPerInch = 1440.0f;

  explicit TwipsScale(const QScreen* screen);

  int ToPixelsX(float twips) const;
  int ToPixelsY(float twips) const;
  float ToTwipsX(int pixels) const;
  float ToTwipsY(int pixels) const;
  QRect ToPixels(const TwipsRect& rect) const;
  QSize ToPixels(const TwipsSize& size) const;

 private:
  float dpi_x_;
  float dpi_y_;
};

}  // namespace verify
