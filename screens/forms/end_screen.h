// frmEnd: the result of the comparison and the question whether to save
// the log.
#pragma once

#include <array>

#include "screens/forms/screen_frame.h"

class QPlainTextEdit;
class QPushButton;

namespace verify {

class EndScreen final : public ScreenFrame {
 public:
  explicit EndScreen(Comparison& run);

  // Shows the summary and centres the screen, grown to fit the summary.
  void Load() override;

 private:
  // The summary box has no scroll bars, and a long count wraps: the box and
  // the screen grow down as far as the whole text needs, the buttons with them.
  void FitSummary();
  void SaveAndClose();
  void CloseWithoutSaving();

  struct Designed {
    QSize client;
    int summary_height;
    int buttons_top;
  };
  QPlainTextEdit* summary_;
  std::array<QPushButton*, 2> buttons_;
  Designed designed_;
};

}  // namespace verify
