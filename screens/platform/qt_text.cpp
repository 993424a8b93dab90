/*
 * The length goes along with the pointer, so a view need not end in a null character; both
 * conversions copy the text.
 */
#include "screens/platform/qt_text.h"

namespace verify {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

QString DisplayText(std::string_view text) {
  return FromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace verify
