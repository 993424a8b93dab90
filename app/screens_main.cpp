// The screens' program, started by the entry with the command line it was
// given: starts the screens on frmFileLoad, or shows why their files were
// refused. Started by hand, it answers as the entry does.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/without_screens.h"
#include "core/text/texts.h"
#include "screens/forms/program.h"
#include "screens/platform/app_icon.h"
#include "screens/platform/gothic_font.h"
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

// Where the display named cannot be reached the platform plugin cannot
// start and Qt would abort with a core dump; say so plainly and end with the
// status of trouble instead.
void EndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    qt_handler(type, context, message);
    return;
  }
  Print(stderr, message + u'\n' + verify::FromUtf8(verify::texts::kNoDisplay) + u'\n');
  std::_Exit(2);
}

// Said on screen as well as on standard error, for a start from the desktop.
int ShowRefusal(int argc, char** argv, const std::string& refusal) {
  verify::PrintRefusal(refusal);
  qt_handler = qInstallMessageHandler(EndWithoutDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(qt_handler);
  verify::SpeakJapanese(app);
  verify::UseGothicEverywhere();
  verify::QtMessageBoxes messages;
  messages.Run({verify::FromUtf8(refusal), verify::MessageStyle::Warning,
                verify::FromUtf8(verify::texts::kProgramName)});
  return 2;
}

int RunScreens(int argc, char** argv, const std::vector<std::string>& files) {
  qt_handler = qInstallMessageHandler(EndWithoutDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(qt_handler);
  // Only EndRun ends the program, also while no screen is visible.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(verify::AppIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral(VERIFIER_DESKTOP_ID));
  verify::UseGothicEverywhere();

  if (!verify::SpeakJapanese(app)) {
    Print(stderr, verify::FromUtf8(verify::texts::kNoQtTranslation) + u'\n');
  }

  verify::QtMessageBoxes messages;
  verify::QtFileDialogs dialogs;
  verify::ExitProcess end;
  verify::Program program(messages, dialogs, end);
  const auto file = [&](std::size_t at) {
    return at < files.size() ? verify::FromUtf8(files[at]) : QString();
  };
  program.Start(file(0), file(1));
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(verify::FromUtf8(verify::texts::kProgramName));
  QCoreApplication::setApplicationVersion(QStringLiteral(VERIFIER_VERSION));
  const verify::CommandLine line = verify::ParseCommandLine({argv, argv + argc});
  try {
    if (!verify::NeedsScreens(line)) return verify::AnswerWithoutScreens(line);
    if (line.action == verify::CommandLine::Action::Refused) {
      return ShowRefusal(argc, argv, line.refusal);
    }
    return RunScreens(argc, argv, line.files);
  } catch (...) {
    return verify::TellUncaught();
  }
}
