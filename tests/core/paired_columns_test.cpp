// The differing columns of paired characters, with both characters, where
// the files lay them out alike and where they do not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/walk/line_pair_visitor.h"

namespace verify {
namespace {

struct Found {
  Column column;
  std::string a, b;
  bool operator==(const Found&) const = default;
};

// Bit i for every i where `marks` has 'x'.
std::uint64_t Bits(const std::string& marks) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) bits |= std::uint64_t{marks[i] == 'x'} << i;
  return bits;
}

TEST(PairedColumns, FindsEachDifferingColumnWithBothCharacters) {
  struct Case {
    std::string a, starts_a, b, starts_b, differing;
    std::vector<Found> found;
  };
  const std::string kTwoBytes = "\x88\x9f";  // one character
  const Case cases[] = {
      {"abcd", "xxxx", "axcy", "xxxx", ".x.x", {{2, "b", "x"}, {4, "d", "y"}}},
      {"abcd", "xxxx", "abcd", "xxxx", "....", {}},
      // Two-byte characters at other places in each file: File B's of each
      // column is found in step, past the columns that agree.
      {"a" + kTwoBytes + "cd",
       "xx.xx",
       "ay" + kTwoBytes + "d",
       "xxx.x",
       ".x.x.",
       {{2, kTwoBytes, "y"}, {3, "c", kTwoBytes}}},
      {"abc" + kTwoBytes,
       "xxxx.",
       kTwoBytes + "bcd",
       "x.xxx",
       "x..x.",
       {{1, "a", kTwoBytes}, {4, kTwoBytes, "d"}}},
  };
  for (const Case& c : cases) {
    same_layout::Chars chars{reinterpret_cast<const unsigned char*>(c.a.data()),
                             reinterpret_cast<const unsigned char*>(c.b.data()),
                             c.a.size(),
                             c.b.size(),
                             Bits(c.starts_a),
                             Bits(c.starts_b),
                             Bits(c.differing)};
    std::vector<Found> found;
    for (const DifferingColumn& differing : PairedColumns(chars)) {
      found.push_back(
          {differing.column, std::string(differing.a.view()), std::string(differing.b.view())});
    }
    EXPECT_EQ(found, c.found) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace verify
