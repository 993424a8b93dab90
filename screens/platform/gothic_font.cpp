/*
 * Builds the Gothic fonts from one list of families and can make the regular one the application's
 * default.
 */
#include "screens/platform/gothic_font.h"

#include <QApplication>
#include <QStringList>

namespace verify {

QFont GothicFont(qreal points, bool bold) {
  QFont font;
  // Families are tried in order, so the monospaced IPAGothic and VL Gothic come last.
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                    QStringLiteral("TakaoPGothic"), QStringLiteral("Noto Sans CJK JP"),
                    QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic")});
  // Guides Qt's choice when none of the families is installed.
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QFont ProgramFont() { return GothicFont(9.0, false); }

void UseGothicEverywhere() { QApplication::setFont(ProgramFont()); }

}  // namespace verify
