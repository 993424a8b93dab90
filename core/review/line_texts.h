// A decided line's texts taken apart into characters of code page 932, as
// the comparison pairs them: one or two bytes each, twins alike.
#pragma once

#include <string_view>
#include <vector>

#include "core/text/cp932.h"

namespace verify {

// The characters of `text`, in order.
inline std::vector<cp932::Char> CharsOf(std::string_view text) {
  std::vector<cp932::Char> chars;
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at < text.size();) {
    cp932::Char c;
    c.size = static_cast<std::uint8_t>(cp932::CharSize(data + at, text.size() - at));
    c.bytes[0] = data[at];
    c.bytes[1] = c.size == 2 ? data[at + 1] : 0;
    chars.push_back(c);
    at += c.size;
  }
  return chars;
}

// True when the comparison finds no differing character between the two
// lines: the same bytes, or twin codings of the same characters.
inline bool SameLineText(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const std::vector<cp932::Char> chars_a = CharsOf(a);
  const std::vector<cp932::Char> chars_b = CharsOf(b);
  if (chars_a.size() != chars_b.size()) return false;
  for (std::size_t i = 0; i < chars_a.size(); ++i) {
    if (!cp932::SameChar(chars_a[i], chars_b[i])) return false;
  }
  return true;
}

}  // namespace verify
