/*
 * Converts between twips and pixels, with a DPI for each axis.
 */
#include "screens/forms/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace verify {

// The screen must not be null. Its DPI is read once, so a later change is not followed.
TwipsScale::TwipsScale(const QScreen* screen)
    : dpi_x_(static_cast<float>(screen->logicalDotsPerInchX())),
      dpi_y_(static_cast<float>(screen->logicalDotsPerInchY())) {}

int TwipsScale::ToPixelsX(float twips) const {
  return static_cast<int>(std::lround(twips * dpi_x_ / kTwipsPerInch));
}

int TwipsScale::ToPixelsY(float twips) const {
  return static_cast<int>(std::lround(twips * dpi_y_ / kTwipsPerInch));
}

float TwipsScale::ToTwipsX(int pixels) const {
  return static_cast<float>(pixels) * kTwipsPerInch / dpi_x_;
}

float TwipsScale::ToTwipsY(int pixels) const {
  return static_cast<float>(pixels) * kTwipsPerInch / dpi_y_;
}

QRect TwipsScale::ToPixels(const TwipsRect& rect) const {
  // Position and size are rounded apart, so edges can shift by a pixel: at 96 DPI, 7 twips give 0
  // pixels, but 14 give 1.
  return {ToPixelsX(rect.left), ToPixelsY(rect.top), ToPixelsX(rect.width), ToPixelsY(rect.height)};
}

QSize TwipsScale::ToPixels(const TwipsSize& size) const {
  return {ToPixelsX(size.width), ToPixelsY(size.height)};
}

}  // namespace verify
