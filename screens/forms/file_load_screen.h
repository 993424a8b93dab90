// frmFileLoad: the operator names File A, File B and the lines per case.
// While the line counts are counted, a bar shows their progress and only
// Cancel and the close of the frame are answered, with the question whether
// to go on.
#pragma once

#include <QPointer>
#include <QStringList>

#include "screens/forms/screen_frame.h"

class QDragEnterEvent;
class QDropEvent;
class QPushButton;

namespace verify {

class StageBar;

class FileLoadScreen final : public ScreenFrame {
 public:
  explicit FileLoadScreen(Comparison& run);

  // Puts the names given at start into the File A and File B entries.
  void Fill(const QString& file_a, const QString& file_b);
  QAccessible::Role AccessibleRole() const override { return QAccessible::Window; }

  // The line counts begin or end: the entries, the browse buttons and Next
  // take nothing meanwhile, and the bar shows instead of nothing.
  void ShowCounting(bool on);
  void ShowProgress(double fraction) override;
  bool TakesInputWhileWorking() const override { return counting_; }

 protected:
  // Files dragged from a file manager: onto an entry, or two onto the screen.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Puts dropped files into the entries: two fill File A and File B; one
  // goes into `target` when that is a file entry, else into the first empty
  // one (File A when both are filled). False for any other number of files.
  bool PlaceDropped(const QStringList& files, QObject* target);

  // cmdFileRef: index 0 browses for File A, 1 for File B.
  void Browse(int index);
  void Next();
  // Cancel, and the close of the frame: the end of the program, or the
  // question whether to go on while the line counts are counted.
  void Quit();
  void FrameClosed() override { Quit(); }

  QLineEdit* file_a_;
  QLineEdit* file_b_;
  QLineEdit* case_lines_;
  QPushButton* browse_a_;
  QPushButton* browse_b_;
  QPushButton* go_;
  StageBar* bar_;
  bool counting_ = false;
  QPointer<QWidget> focus_before_counting_;
};

}  // namespace verify
