/*
 * Shows a stage's progress in whole steps, on a bar without text or focus.
 */
#include "screens/forms/stage_bar.h"

#include <cmath>

namespace verify {
namespace {

constexpr int kBarSteps = 1000;

}  // namespace

StageBar::StageBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, kBarSteps);
  setValue(0);
  setTextVisible(false);
  setFocusPolicy(Qt::NoFocus);
}

void StageBar::ShowProgress(double fraction) {
  // Rounded to the nearest step: 0.4567 becomes 457.
  setValue(static_cast<int>(std::lround(fraction * kBarSteps)));
}

}  // namespace verify
