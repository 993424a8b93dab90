/*
 * Turns bytes of code page 932 into visible text one character at a time, and takes typed text
 * back only if its encoded bytes are shown as that same text.
 */
#include "screens/review/shown_text.h"

#include "core/review/line_columns.h"
#include "screens/platform/qt_text.h"

namespace verify {

QString ShownChar(const cp932::Char& c) {
  if (c.size == 0) return {};
  char32_t code = cp932::KeyOf(c);
  if (code > 0x10FFFF) code = 0xFFFD;
  // A code of 0x09 becomes 0x2409.
  if (code < 0x20) code += 0x2400;  // the control pictures
  if (code == 0x7F) code = 0x2421;
  return QString::fromUcs4(&code, 1);
}

QString ShownLine(std::string_view line) {
  QString shown;
  for (const cp932::Char& c : SplitChars(line)) shown += ShownChar(c);
  return shown;
}

std::optional<std::string> Cp932Of(const QString& text) {
  std::string bytes = cp932::Encode(ToUtf8(text));
  if (ShownLine(bytes) != text) return std::nullopt;
  return bytes;
}

}  // namespace verify
