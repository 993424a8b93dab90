// The alignment of two files whose line counts differ: which lines it names
// as only in one file, among lines keyed with slips.
#include "core/align/line_aligner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "tests/support/fake_services.h"

namespace verify {
namespace {

using ::testing::ElementsAreArray;

// What the alignment names, as "A 12", "B 3" and "parted 7 9".
class Named final : public AlignmentSink {
 public:
  void OnlyIn(Side side, LineNumber line, std::string_view, bool) override {
    names.push_back(std::string(side == Side::A ? "A " : "B ") + std::to_string(line));
  }
  void PartedFrom(LineNumber line_a, LineNumber line_b) override {
    names.push_back("parted " + std::to_string(line_a) + " " + std::to_string(line_b));
  }
  std::vector<std::string> names;
};

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> Align(const std::string& a, const std::string& b,
                               AlignmentReach reach = {}, std::size_t case_lines = 1) {
  InputChunk window_a("a", FileRole::FileA, reinterpret_cast<const unsigned char*>(a.data()),
                      a.size());
  InputChunk window_b("b", FileRole::FileB, reinterpret_cast<const unsigned char*>(b.data()),
                      b.size());
  testing::FakeServices ui;
  Pacer pacer(ui, a.size());
  Named named;
  LineAligner(window_a, window_b, named, pacer, case_lines, reach).Run();
  EXPECT_TRUE(window_a.AtEnd() && window_b.AtEnd()) << "both read to their ends";
  return named.names;
}

// Random text of ASCII and kanji, as keyed fields are, from a fixed series.
std::string RandomText(std::mt19937& random, int chars) {
  std::string text;
  for (int c = 0; c < chars; ++c) {
    if (random() % 10 < 6) {
      text += static_cast<char>('A' + random() % 26);
    } else {
      text += static_cast<char>(0x88 + random() % 8);
      text += static_cast<char>(0x9F + random() % 90);
    }
  }
  return text;
}

// Records of three lines, each its own: a name, a field of one character or
// none, a longer text.
std::vector<std::string> Records(int count) {
  std::mt19937 random(20240611);
  std::vector<std::string> lines;
  for (int r = 1; r <= count; ++r) {
    lines.push_back(RandomText(random, 8));
    lines.push_back(r % 2 ? "1" : "");
    lines.push_back(RandomText(random, 30));
  }
  return lines;
}

// `lines` with line `at` (from 1) keyed with slips: characters changed, one
// of them to a character of the other width.
std::vector<std::string> Slipped(std::vector<std::string> lines, std::vector<int> at) {
  for (int line : at) {
    std::string& text = lines[line - 1];
    if (text.size() < 4) {
      text = text == "1" ? "2" : "1";
    } else {
      text[1] = 'X';
      text.replace(3, 1, cp932::Encode("あ"));
    }
  }
  return lines;
}

// Cases of four lines laid out alike, as forms are keyed: a name after a
// running number, a field blank or "x", a longer text, a field "1" or "2".
std::vector<std::string> Cases(int count) {
  std::mt19937 random(20240612);
  std::vector<std::string> lines;
  for (int r = 1; r <= count; ++r) {
    lines.push_back("ID" + std::to_string(100000 + r) + " " + RandomText(random, 8));
    lines.push_back(r % 2 ? "" : "x");
    lines.push_back(RandomText(random, 30));
    lines.push_back(r % 3 == 1 ? "2" : "1");
  }
  return lines;
}

// `lines` with the case of lines `first` to `first + 3` replaced by another
// of the same layout.
std::vector<std::string> Replaced(std::vector<std::string> lines, int first) {
  std::mt19937 random(7);
  lines[first - 1] = "ID100099 " + RandomText(random, 8);
  lines[first] = lines[first].empty() ? "x" : "";
  lines[first + 1] = RandomText(random, 30);
  lines[first + 2] = lines[first + 2] == "1" ? "2" : "1";
  return lines;
}

std::vector<std::string> Without(std::vector<std::string> lines, int first, int count) {
  lines.erase(lines.begin() + first - 1, lines.begin() + first - 1 + count);
  return lines;
}

std::vector<std::string> Doubled(std::vector<std::string> lines, int first, int count) {
  std::vector<std::string> copy(lines.begin() + first - 1, lines.begin() + first - 1 + count);
  lines.insert(lines.begin() + first - 1 + count, copy.begin(), copy.end());
  return lines;
}

std::vector<std::string> Range(const char* side, int first, int count) {
  std::vector<std::string> names;
  for (int line = first; line < first + count; ++line) {
    names.push_back(std::string(side) + " " + std::to_string(line));
  }
  return names;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(LineAligner, NamesSkippedAndDoubledRecordsAmongSlips) {
  const std::vector<std::string> records = Records(30);  // 90 lines
  struct Row {
    const char* name;
    std::vector<std::string> a, b;
    std::vector<std::string> named;
    std::size_t case_lines = 1;
  };
  const std::vector<std::string> cases = Cases(10);  // 40 lines
  const Row rows[] = {
      {"the first record skipped in B", records, Without(records, 1, 3), Range("A", 1, 3)},
      {"the last record skipped in A", Without(records, 88, 3), records, Range("B", 88, 3)},
      {"a record doubled in B", records, Doubled(records, 31, 3), Range("B", 34, 3)},
      {"a skip beside slipped lines", Slipped(records, {30, 34}), Without(records, 31, 3),
       Range("A", 31, 3)},
      {"a slipped short field beside a skip", Slipped(records, {29}), Without(records, 31, 3),
       Range("A", 31, 3)},
      {"slips inside the lines around a doubled record", records,
       Slipped(Doubled(records, 31, 3), {30, 37}), Range("B", 34, 3)},
      // File A lacks record 14; File B doubles record 15 and lacks record 16.
      {"several close together", Without(records, 40, 3),
       Without(Doubled(Slipped(records, {35, 44, 52}), 43, 3), 49, 3),
       Range("B", 40, 3) + Range("A", 43, 3) + Range("B", 46, 3)},
      // Either copy is the double: the later one, as for a double alone.
      {"a skip and a double in one gap", records, Doubled(Without(records, 31, 3), 31, 3),
       Range("A", 31, 3) + Range("B", 34, 3)},
      // Case 6 skipped may be named from line 20 or 21, its last line and the
      // line before it being the same; the slip makes the gap start before.
      {"a skip after a slip, from the start of its case", cases,
       Without(Slipped(cases, {19}), 21, 4), Range("A", 21, 4), 4},
      // File B keys case 6 twice and skips case 7: as many lines each.
      {"a double of the case before and a skip in one gap", cases,
       Doubled(Without(cases, 25, 4), 21, 4), Range("A", 25, 4) + Range("B", 25, 4), 4},
      {"a case skipped and another keyed in its place, alike in layout only", cases,
       Replaced(cases, 25), Range("A", 25, 4) + Range("B", 25, 4), 4},
      {"single lines, one at each end", Without(records, 90, 1), Without(records, 1, 1),
       Range("A", 1, 1) + Range("B", 89, 1)},
      {"blank lines repeated, one of them missing",
       {"x", "", "", "", "y", "z"},
       {"x", "", "", "y", "z"},
       Range("A", 4, 1)},
      {"File B empty", {"a", "b"}, {}, Range("A", 1, 2)},
  };
  for (const Row& row : rows) {
    EXPECT_THAT(Align(Join(row.a), Join(row.b), {}, row.case_lines), ElementsAreArray(row.named))
        << row.name;
  }
}

TEST(LineAligner, LineEndsOfOtherKindsAndALastLineWithoutOneAreEqualLines) {
  EXPECT_THAT(Align("a\r\nb\r\nc\r\nd", "a\nb\rd"), ElementsAreArray(Range("A", 3, 1)));
  EXPECT_THAT(Align("a\r\n\r\nb\r\n", "a\r\r\nx\r\nb"), ElementsAreArray(Range("B", 3, 1)));
}

TEST(LineAligner, FilesThatPartBeyondReachAreNamedFromWhereTheyPart) {
  std::vector<std::string> other;
  for (int line = 1; line <= 200; ++line) other.push_back("other line " + std::to_string(line));
  const std::vector<std::string> records = Records(100);
  const std::vector<std::string> a = Without(records, 10, 3);
  std::vector<std::string> b(records.begin(), records.begin() + 40);
  b.insert(b.end(), other.begin(), other.end());
  EXPECT_THAT(Align(Join(a), Join(b), {.lines = 64, .bytes = 1u << 20}),
              ElementsAreArray(Range("B", 10, 3) + std::vector<std::string>{"parted 38 41"}));
  // The same within a reach of lines but not of bytes.
  EXPECT_THAT(Align(Join(a), Join(b), {.lines = 4096, .bytes = 2048}),
              ElementsAreArray(Range("B", 10, 3) + std::vector<std::string>{"parted 38 41"}));
}

// A pair as operators make it: records of four lines, a blank field in some
// and a short field repeated in most, now and then a record that is the same
// as the one before; 5% of File B's other lines keyed with slips, and a few
// records skipped or doubled in File B.
struct GeneratedPair {
  std::string a, b;
  std::vector<std::string> expected;
};
constexpr int kGeneratedCaseLines = 4;

GeneratedPair MakePair(std::uint32_t series) {
  std::mt19937 random(series);
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto some_char = [&] {
    static const std::string kNarrow =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (pick(10) < 6) return std::string(1, kNarrow[pick(static_cast<int>(kNarrow.size()))]);
    return std::string{static_cast<char>(0x88 + pick(8)), static_cast<char>(0x9F + pick(90))};
  };
  auto text = [&](int min, int max) {
    std::string line;
    for (int c = min + pick(max - min + 1); c > 0; --c) line += some_char();
    return line;
  };
  std::vector<std::vector<std::string>> records;
  while (records.size() * kGeneratedCaseLines < 20000) {
    if (!records.empty() && chance(0.02)) {
      records.push_back(records.back());
      continue;
    }
    records.push_back({"ID" + std::to_string(100000 + records.size()) + " " + text(4, 12),
                       chance(0.3) ? "" : text(1, 2), text(20, 60), chance(0.5) ? "1" : "2"});
  }
  // A record skipped or doubled is never next to one of its twins, where
  // which of them goes would be a matter of taste.
  auto alone = [&](std::size_t r) {
    return (r == 0 || records[r - 1] != records[r]) &&
           (r + 1 == records.size() || records[r + 1] != records[r]);
  };
  GeneratedPair pair;
  LineNumber line_a = 0, line_b = 0;
  for (std::size_t r = 0; r < records.size(); ++r) {
    const bool skipped = alone(r) && chance(0.003);
    const bool doubled = !skipped && alone(r) && chance(0.003);
    for (const std::string& line : records[r]) {
      pair.a += line + "\r\n";
      ++line_a;
      if (skipped) {
        pair.expected.push_back("A " + std::to_string(line_a));
        continue;
      }
      // Slips in fields of a few characters look like any other such field.
      std::string keyed = line;
      if (!doubled && line.size() >= 8 && chance(0.05)) {
        for (int slip = 1 + pick(3); slip > 0; --slip) {
          std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(keyed.size()) - 1));
          if (cp932::IsLeadByte(static_cast<unsigned char>(keyed[at]))) {
            keyed.replace(at, 2, some_char());
          } else if (at > 0 && cp932::IsLeadByte(static_cast<unsigned char>(keyed[at - 1]))) {
            keyed.replace(at - 1, 2, some_char());
          } else {
            keyed.replace(at, 1, some_char());
          }
        }
      }
      pair.b += keyed + "\r\n";
      ++line_b;
    }
    if (doubled) {
      for (const std::string& line : records[r]) {
        pair.b += line + "\r\n";
        pair.expected.push_back("B " + std::to_string(++line_b));
      }
    }
  }
  return pair;
}

TEST(LineAligner, GeneratedPairsNameExactlyTheSkippedAndDoubledLines) {
  for (std::uint32_t series = 1; series <= 30; ++series) {
    const GeneratedPair pair = MakePair(series);
    ASSERT_GE(pair.expected.size(), 4u * kGeneratedCaseLines) << "series " << series;
    const std::vector<std::string> named = Align(pair.a, pair.b, {}, kGeneratedCaseLines);
    // Each file's lines in its order; where a place has lines of both, which
    // file's come first is a matter of taste.
    for (char side : {'A', 'B'}) {
      auto of_side = [side](const std::vector<std::string>& names) {
        std::vector<std::string> kept;
        std::copy_if(names.begin(), names.end(), std::back_inserter(kept),
                     [side](const std::string& name) { return name[0] == side; });
        return kept;
      };
      const std::vector<std::string> got = of_side(named), wanted = of_side(pair.expected);
      // Where they differ, in full: a list of a hundred names is cut short when printed.
      auto apart = std::mismatch(got.begin(), got.end(), wanted.begin(), wanted.end());
      EXPECT_EQ(got, wanted) << "series " << series << ", first apart: "
                             << (apart.first == got.end() ? "(none)" : *apart.first) << " named, "
                             << (apart.second == wanted.end() ? "(none)" : *apart.second)
                             << " expected";
    }
  }
}

}  // namespace
}  // namespace verify
