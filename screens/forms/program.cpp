/*
 * Ties the Qt services, the comparison and the screens into one run. The services make screens
 * through a factory that hands each one run_ and a way to call OpenReview, whose window is owned
 * here.
 */
#include "screens/forms/program.h"

#include "core/review/decisions_file.h"
#include "core/run/failure_cause.h"
#include "core/text/texts.h"
#include "screens/forms/file_load_screen.h"
#include "screens/forms/screen_factory.h"
#include "screens/forms/screen_fonts.h"
#include "screens/review/review_window.h"

namespace verify {
namespace {

// The Gothic face of the screens, regular and larger, for reading lines.
QFont LineFont() {
  QFont font = DefaultScreenFont();
  font.setPointSizeF(12);
  return font;
}

}  // namespace

// The factory uses run_, which is built after services_; this holds as long as no screen is made
// before both exist.
Program::Program(MessageBoxRunner& messages, FileDialogRunner& dialogs, ProgramEnd& end)
    : services_(
          messages, dialogs, end,
          [this](Screen screen) { return MakeScreen(screen, run_, [this] { OpenReview(); }); }),
      run_(services_) {}

// Defined here, where ReviewWindow is a complete type, as deleting it through the unique_ptr
// requires.
Program::~Program() = default;

void Program::Start(const QString& file_a, const QString& file_b) {
  services_.ShowScreen(Screen::frmFileLoad);
  static_cast<FileLoadScreen*>(services_.Loaded(Screen::frmFileLoad))->Fill(file_a, file_b);
}

ReviewWindow* Program::review() const { return review_.get(); }

void Program::OpenReview() {
  if (!review_ || !review_->isVisible()) {
    // Dropped before the new one is built, so that review() returns null if the constructor
    // throws.
    review_.reset();
    try {
      review_ = std::make_unique<ReviewWindow>(run_, LineFont());
    } catch (const FileError& failure) {
      services_.ShowTrouble(
          {failure.kind() == FileError::Kind::Changed ? texts::kFileChanged : texts::kReadFailed,
           texts::kFileErrorTitle, failure.path(), CauseOf(failure)});
      return;
    } catch (const DecisionsError& error) {
      services_.ShowTrouble({texts::kDecisionsUnreadable, texts::kFileErrorTitle,
                             DecisionsPathFor(run_.state.FileAPath),
                             DescribeDecisionsError(error)});
      return;
    }
  }
  review_->show();
  review_->raise();
  review_->activateWindow();
}

}  // namespace verify
