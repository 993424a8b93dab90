// One run of the program: the Qt services and the comparison they serve.
#pragma once

#include <QString>
#include <memory>

#include "core/run/comparison.h"
#include "screens/forms/qt_services.h"

namespace verify {

class ReviewWindow;

class Program {
 public:
  Program(MessageBoxRunner& messages, FileDialogRunner& dialogs, ProgramEnd& end);
  ~Program();

  // Loads and shows the first screen, frmFileLoad, with the names of File A
  // and File B in their entries.
  void Start(const QString& file_a = {}, const QString& file_b = {});

  QtServices& services() { return services_; }
  Comparison& run() { return run_; }
  // The review window, or null while none is open.
  ReviewWindow* review() const;

 private:
  // Opens the review of the differing lines, or brings it to the front; a
  // pair changed since the run is refused with a message.
  void OpenReview();

  QtServices services_;
  Comparison run_;
  std::unique_ptr<ReviewWindow> review_;  // closed, it stays until the next opens
};

}  // namespace verify
