// Reading the lines-per-case entry.
#pragma once

#include <optional>
#include <string_view>

namespace verify {

inline constexpr int kMaxCaseLines = 32767;

// An empty entry means 1; otherwise a whole number from 1 to kMaxCaseLines,
// with blanks around it and half- or full-width digits. Nothing else reads.
std::optional<int> ParseCaseLines(std::string_view utf8);

}  // namespace verify
