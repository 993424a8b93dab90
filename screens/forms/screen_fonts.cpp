#include "screens/forms/screen_fonts.h"

#include <QStringList>

namespace verify {
namespace {

QFont GothicFont(qreal points, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                    QStringLiteral("TakaoPGothic"), QStringLiteral("Noto Sans CJK JP"),
                    QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont ScreenFont(qreal points) { return GothicFont(points, true); }

QFont DefaultScreenFont() { return GothicFont(9.0, false); }

}  // namespace verify
