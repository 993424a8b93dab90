// Whether two lines' texts are alike as the comparison finds them: character
// by character, twins alike.
#pragma once

#include <string_view>
#include <vector>

#include "core/review/line_columns.h"
#include "core/text/cp932.h"

namespace verify {

// True when the comparison finds no differing character between the two
// lines: the same bytes, or twin codings of the same characters.
inline bool SameLineText(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const std::vector<cp932::Char> chars_a = SplitChars(a);
  const std::vector<cp932::Char> chars_b = SplitChars(b);
  if (chars_a.size() != chars_b.size()) return false;
  for (std::size_t i = 0; i < chars_a.size(); ++i) {
    if (!cp932::SameChar(chars_a[i], chars_b[i])) return false;
  }
  return true;
}

}  // namespace verify
