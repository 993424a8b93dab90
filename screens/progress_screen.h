// The frame of the two progress screens: "現在、比較中" on light grey, a bar
// with the share of the stage done, and a cancel button that asks whether to
// go on while the stage runs.
#pragma once

#include <QColor>

#include "screen_frame.h"

class QProgressBar;

namespace verify {

struct ProgressLayout {
  const char* name;
  std::string_view caption;
  TwipsSize client;
  const char* text_name;
  TwipsRect text;
  QColor text_colour;  // invalid: the default one
  TwipsRect bar;
  const char* cancel_name;
  TwipsRect cancel;
};

class ProgressScreen : public ScreenFrame {
 public:
  ProgressScreen(Comparison& run, const ProgressLayout& layout);

  // From 0 to 1.
  void ShowProgress(double fraction);

 private:
  // Asks whether to go on, like the cancel button.
  void FrameClosed() override;
  // The question is asked from inside a stage's event processing; a second
  // press or close while it is open is not asked again.
  void AskToContinue();

  QProgressBar* bar_;
  bool asking_ = false;
};

}  // namespace verify
