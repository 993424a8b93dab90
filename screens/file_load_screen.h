// frmFileLoad: the operator names File A, File B and the lines per case.
#pragma once

#include "screen_frame.h"

namespace verify {

class FileLoadScreen final : public ScreenFrame {
 public:
  explicit FileLoadScreen(Comparison& run);

  // Puts the names given at start into the File A and File B entries.
  void Fill(const QString& file_a, const QString& file_b);

 private:
  // cmdFileRef: index 0 browses for File A, 1 for File B.
  void Browse(int index);
  void Next();

  QLineEdit* file_a_;
  QLineEdit* file_b_;
  QLineEdit* case_lines_;
};

}  // namespace verify
