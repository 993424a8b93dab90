// A slow, plain reading of how two files compare, to check the program's
// fast paths against. It decodes with iconv itself, one character at a time,
// and uses none of the program's code page tables, so that a fault in them
// is not shared by what the tests expect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace verify::testing::reference {

// One character of a line in code page 932: its bytes, and the Unicode text
// iconv decodes them to, empty where iconv rejects them.
struct Character {
  std::string bytes;
  std::wstring decoded;
};

// The characters of one line, which holds no line end.
std::vector<Character> SplitCharacters(std::string_view line);

bool SameCharacter(const Character& a, const Character& b);

// What the column-count check and the data comparison make of File A `a` and
// File B `b`, whose lines are paired in order; File B has at least as many.
struct Expected {
  std::string column_log_entries;  // the column log after its two header lines
  std::string marked_copy;
  std::string data_log_entries;  // the data log after its header
  std::int64_t differing_lines = 0;
  std::int64_t differing_chars = 0;  // the data log's entries
};
Expected Compare(const std::string& a, const std::string& b, int case_lines);

}  // namespace verify::testing::reference
