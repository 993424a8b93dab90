// frmEnd: the result of the comparison and the question whether to save
// the log.
#pragma once

#include "screen_frame.h"

class QPlainTextEdit;

namespace verify {

class EndScreen final : public ScreenFrame {
 public:
  explicit EndScreen(Comparison& run);

  // Centres the screen and shows the summary.
  void Load() override;

 private:
  void SaveAndClose();
  void CloseWithoutSaving();

  QPlainTextEdit* summary_;
};

}  // namespace verify
