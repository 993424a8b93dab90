// Starts the program on its first screen, frmFileLoad.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app_icon.h"
#include "program.h"
#include "program_end.h"
#include "qt_file_dialogs.h"
#include "qt_message_boxes.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Only EndProgram ends the program, also while no screen is visible.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(verify::AppIcon());

  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  QTranslator qt_texts;
  if (qt_texts.load(QStringLiteral("qtbase_ja"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_texts);
  }

  verify::QtMessageBoxes messages;
  verify::QtFileDialogs dialogs;
  verify::ExitProcess end;
  verify::Program program(messages, dialogs, end);
  program.Start();
  return QApplication::exec();
}
