// Lines of code page 932 as the review window shows them, and a text typed
// there back in code page 932.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/cp932.h"

namespace verify {

// The character, a control character as its picture, so that it is seen;
// bytes that stand for no character as U+FFFD.
QString ShownChar(const cp932::Char& c);
QString ShownLine(std::string_view line);

// The bytes of `text` in code page 932; none where a character has no
// coding there.
std::optional<std::string> Cp932Of(const QString& text);

}  // namespace verify
