// frmFileLoad: the operator names File A, File B and the lines per case.
#pragma once

#include <QStringList>

#include "screens/forms/screen_frame.h"

class QDragEnterEvent;
class QDropEvent;

namespace verify {

class FileLoadScreen final : public ScreenFrame {
 public:
  explicit FileLoadScreen(Comparison& run);

  // Puts the names given at start into the File A and File B entries.
  void Fill(const QString& file_a, const QString& file_b);
  QAccessible::Role AccessibleRole() const override { return QAccessible::Window; }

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

  QLineEdit* file_a_;
  QLineEdit* file_b_;
  QLineEdit* case_lines_;
};

}  // namespace verify
