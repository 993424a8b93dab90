// Names and options as bytes, read as UTF-8 without Qt, so that the batch
// mode, help and version start without loading it.
#pragma once

#include <string>
#include <string_view>

namespace verify {

// True when every byte of `bytes` belongs to a well-formed UTF-8 sequence:
// none overlong, no surrogate, nothing past U+10FFFF, none cut short.
bool IsUtf8(std::string_view bytes);

// `bytes` with each byte that is not part of a well-formed sequence
// replaced by U+FFFD, as the desktop's tools show such a name.
std::string WithReplacements(std::string_view bytes);

// Terminal columns of a UTF-8 text: a character from U+1100 on takes two.
int ColumnsOf(std::string_view utf8);

}  // namespace verify
