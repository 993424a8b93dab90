// Reads the command line first, so that help, version and the batch mode
// need no display; otherwise starts the screens on frmFileLoad.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "app/command_line.h"
#include "core/text/texts.h"
#include "screens/forms/program.h"
#include "screens/platform/app_icon.h"
#include "screens/platform/program_end.h"
#include "screens/platform/qt_file_dialogs.h"
#include "screens/platform/qt_japanese.h"
#include "screens/platform/qt_message_boxes.h"
#include "screens/platform/qt_text.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
}

QtMessageHandler qt_handler = nullptr;

// Without a display the platform plugin cannot start and Qt would abort with
// a core dump; say so plainly and end with the status of trouble instead.
void EndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    qt_handler(type, context, message);
    return;
  }
  Print(stderr, message + u'\n' + verify::FromUtf8(verify::texts::kNoDisplay) + u'\n');
  std::_Exit(2);
}

bool NoDisplay() {
  return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Said on screen as well as on standard error, for a start from the desktop.
void ShowRefusal(int argc, char** argv, const QString& refusal) {
  if (NoDisplay()) return;
  qt_handler = qInstallMessageHandler(EndWithoutDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(qt_handler);
  verify::SpeakJapanese(app);
  verify::QtMessageBoxes messages;
  messages.Run(
      {refusal, verify::MessageStyle::Warning, verify::FromUtf8(verify::texts::kProgramName)});
}

int RunScreens(int argc, char** argv, const QStringList& files) {
  if (NoDisplay()) {
    Print(stderr, verify::FromUtf8(verify::texts::kNoDisplay) + u'\n');
    return 2;
  }
  qt_handler = qInstallMessageHandler(EndWithoutDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(qt_handler);
  // Only EndRun ends the program, also while no screen is visible.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(verify::AppIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral(VERIFIER_DESKTOP_ID));

  if (!verify::SpeakJapanese(app)) {
    Print(stderr, verify::FromUtf8(verify::texts::kNoQtTranslation) + u'\n');
  }

  verify::QtMessageBoxes messages;
  verify::QtFileDialogs dialogs;
  verify::ExitProcess end;
  verify::Program program(messages, dialogs, end);
  program.Start(files.value(0), files.value(1));
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(verify::FromUtf8(verify::texts::kProgramName));
  QCoreApplication::setApplicationVersion(QStringLiteral(VERIFIER_VERSION));
  const verify::CommandLine line = verify::ParseCommandLine({argv, argv + argc});
  try {
    switch (line.action) {
      case verify::CommandLine::Action::Help:
        Print(stdout, verify::HelpText());
        return std::fflush(stdout) == 0 ? 0 : 2;
      case verify::CommandLine::Action::Version:
        Print(stdout, verify::VersionText());
        return std::fflush(stdout) == 0 ? 0 : 2;
      case verify::CommandLine::Action::Refused:
        Print(stderr, line.refusal + u'\n' + verify::FromUtf8(verify::texts::kSeeHelp) + u'\n');
        if (line.refusal_for_screens) ShowRefusal(argc, argv, line.refusal);
        return 2;
      case verify::CommandLine::Action::Batch:
        return verify::RunBatch(line.batch, stdout, stderr);
      case verify::CommandLine::Action::Screens:
        return RunScreens(argc, argv, line.files);
    }
  } catch (const std::bad_alloc&) {
    // Outside a stage, which says so in its own way.
    std::fprintf(stderr, "%s: %s\n", verify::texts::kProgramName.data(),
                 verify::texts::kOutOfMemoryMessage.data());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
  }
  return 2;
}
