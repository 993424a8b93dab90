// The characters of a line pair column by column, compared as the data
// comparison compares them: two codings of one character are equal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/cp932.h"
#include "core/text/positions.h"

namespace verify {

// The characters of a line, which holds no line end.
std::vector<cp932::Char> SplitChars(std::string_view line);

// One column of a pair; past the end of the shorter line its character is
// empty (size 0) and the column differs.
struct ColumnPair {
  cp932::Char a, b;
  bool differs;
};
std::vector<ColumnPair> PairColumns(std::string_view a, std::string_view b);

struct LineDifference {
  Column differing = 0;  // columns
  Column first = 0;      // the first of them, 0 for none
};
LineDifference DifferenceOf(std::string_view a, std::string_view b);

// `text` with the character of `column` replaced by `c`, or with `c`
// appended where `text` has exactly column - 1 characters; `text` as it is
// where it is shorter than that.
std::string WithColumn(std::string_view text, Column column, const cp932::Char& c);

}  // namespace verify
