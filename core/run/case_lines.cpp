/*
 * Turns the entry's UTF-8 text into a number: blanks are trimmed from both ends, then digits are
 * taken from the front until nothing is left. The first thing that is not a digit refuses the
 * whole entry, so a sign or a blank between digits does too.
 */
#include "core/run/case_lines.h"

namespace verify {
namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";
constexpr std::string_view kFullWidthZero = "\uFF10";  // EF BC 90; nine is EF BC 99

std::string_view TrimBlanks(std::string_view text) {
  for (;;) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
      text.remove_prefix(1);
    } else if (text.starts_with(kIdeographicSpace)) {
      text.remove_prefix(kIdeographicSpace.size());
    } else if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
      text.remove_suffix(1);
    } else if (text.ends_with(kIdeographicSpace)) {
      text.remove_suffix(kIdeographicSpace.size());
    } else {
      return text;
    }
  }
}

// The value of the digit at the start of `text` and its length in bytes.
std::optional<std::pair<int, std::size_t>> LeadingDigit(std::string_view text) {
  if (text[0] >= '0' && text[0] <= '9') return std::pair{text[0] - '0', std::size_t{1}};
  // Full-width digits share their first two bytes and differ in the third: EF BC 95 gives 0x95 -
  // 0x90 = 5, while EF BC 8F gives -1 and is refused.
  if (text.size() >= 3 && text.substr(0, 2) == kFullWidthZero.substr(0, 2)) {
    int value = static_cast<unsigned char>(text[2]) - static_cast<unsigned char>(kFullWidthZero[2]);
    if (value >= 0 && value <= 9) return std::pair{value, std::size_t{3}};
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseCaseLines(std::string_view utf8) {
  // Only a truly empty entry means 1; one of blanks alone is refused below.
  if (utf8.empty()) return 1;
  std::string_view text = TrimBlanks(utf8);
  if (text.empty()) return std::nullopt;
  long value = 0;
  while (!text.empty()) {
    auto digit = LeadingDigit(text);
    if (!digit) return std::nullopt;
    value = value * 10 + digit->first;
    // Tested after each digit, so the value never passes 327679 and cannot overflow, however long
    // the entry. Leading zeros are harmless: "007" reads as 7.
    if (value > kMaxCaseLines) return std::nullopt;
    text.remove_prefix(digit->second);
  }
  if (value < 1) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace verify
