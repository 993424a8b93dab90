/*
 * Cuts lines into code page characters and compares or replaces them by column, counted from 1 in
 * characters and not in bytes. PairColumns builds on SplitChars, and DifferenceOf sums up its
 * result.
 */
#include "core/review/line_columns.h"

#include <algorithm>

namespace verify {

std::vector<cp932::Char> SplitChars(std::string_view line) {
  std::vector<cp932::Char> chars;
  const auto* data = reinterpret_cast<const unsigned char*>(line.data());
  for (std::size_t at = 0; at < line.size();) {
    cp932::Char c;
    c.size = static_cast<std::uint8_t>(cp932::CharSize(data + at, line.size() - at));
    c.bytes[0] = data[at];
    // The unused second byte is set to 0.
    c.bytes[1] = c.size == 2 ? data[at + 1] : 0;
    chars.push_back(c);
    at += c.size;
  }
  return chars;
}

std::vector<ColumnPair> PairColumns(std::string_view a, std::string_view b) {
  const std::vector<cp932::Char> chars_a = SplitChars(a), chars_b = SplitChars(b);
  std::vector<ColumnPair> columns(std::max(chars_a.size(), chars_b.size()));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    ColumnPair& column = columns[i];
    if (i < chars_a.size()) column.a = chars_a[i];
    if (i < chars_b.size()) column.b = chars_b[i];
    // The sizes are tested first, so SameChar is asked only where both lines have a character.
    column.differs =
        column.a.size == 0 || column.b.size == 0 || !cp932::SameChar(column.a, column.b);
  }
  return columns;
}

LineDifference DifferenceOf(std::string_view a, std::string_view b) {
  LineDifference difference;
  const std::vector<ColumnPair> columns = PairColumns(a, b);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i].differs) continue;
    // ABC against AXCD differs in columns 2 and 4, giving a count of 2 and a first column of 2.
    if (difference.differing++ == 0) difference.first = static_cast<Column>(i) + 1;
  }
  return difference;
}

std::string WithColumn(std::string_view text, Column column, const cp932::Char& c) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = 0;
  for (Column passed = 1; passed < column; ++passed) {
    // For AB, column 4 ends here and returns AB unchanged, while column 3 leaves the loop at the
    // end of the text.
    if (at == text.size()) return std::string(text);
    at += cp932::CharSize(data + at, text.size() - at);
  }
  // Size 0 at the end turns the replacement into an append. The new character may differ in size
  // from the old one, so the rest is copied from behind the old.
  const std::size_t size = at == text.size() ? 0 : cp932::CharSize(data + at, text.size() - at);
  std::string result(text.substr(0, at));
  result.append(c.view());
  result.append(text.substr(at + size));
  return result;
}

}  // namespace verify
