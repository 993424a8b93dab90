// The screen tests run the real screens under Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "screens/platform/gothic_font.h"
#include "screens/platform/qt_japanese.h"
#include "tests/support/temp_folder.h"

namespace {

QtMessageHandler standard_handler = nullptr;

// The offscreen platform warns about what it cannot do for a window (raise
// it, pass size hints on); that says nothing about the program.
void QuietAboutThePlatform(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  standard_handler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings the dialogs remember go to a scratch folder, never the user's.
  const verify::testing::TempFolder settings;
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(settings.path().string()));
  // The screens speak Japanese whatever the session's locale; the tests run
  // in an English session to show it (Qt reads these names itself, whether
  // or not the system has that locale).
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANGUAGE"}) {
    qunsetenv(name);
  }
  qputenv("LANG", "en_US.UTF-8");
  standard_handler = qInstallMessageHandler(QuietAboutThePlatform);
  QApplication app(argc, argv);
  // As the program does; a missing translation fails the file dialog tests.
  verify::SpeakJapanese(app);
  verify::UseGothicEverywhere();
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
