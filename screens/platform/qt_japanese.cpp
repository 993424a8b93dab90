#include "screens/platform/qt_japanese.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace verify {

bool SpeakJapanese(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* qt_texts = new QTranslator(&app);
  // Loaded by its file name, not by the session's languages.
  if (!qt_texts->load(QStringLiteral("qtbase_ja"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qt_texts;
    return false;
  }
  return QCoreApplication::installTranslator(qt_texts);
}

}  // namespace verify
