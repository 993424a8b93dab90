// The bar of a screen on which a stage runs, with the share of it done.
#pragma once

#include <QProgressBar>

namespace verify {

class StageBar final : public QProgressBar {
 public:
  explicit StageBar(QWidget* parent);

  // From 0 to 1. The bar draws itself at once where the change shows, and
  // always at the whole, without waiting for the stage to process events.
  void ShowProgress(double fraction);
};

}  // namespace verify
