// Texts cross between the core (UTF-8, CR LF line ends) and Qt here.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace verify {

QString FromUtf8(std::string_view text);
std::string ToUtf8(const QString& text);
// For showing: every CR LF becomes the line break Qt's widgets expect.
QString DisplayText(std::string_view text);

}  // namespace verify
