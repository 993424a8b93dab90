// frmEnd: the result of the comparison and the question whether to save
// the log.
#pragma once

#include <array>
#include <functional>

#include "screens/forms/screen_frame.h"

class QPlainTextEdit;
class QPushButton;

namespace verify {

class EndScreen final : public ScreenFrame {
 public:
  // `open_review` opens the review window, offered when lines differed.
  EndScreen(Comparison& run, std::function<void()> open_review);

  // Shows the summary and centres the screen, grown to fit the summary, and
  // for the review button where lines differed.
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
    std::array<int, 3> buttons_top;
  };
  QPlainTextEdit* summary_;
  std::array<QPushButton*, 3> buttons_;  // はい, いいえ, the review
  Designed designed_;
};

}  // namespace verify
