// Every kernel at every level this processor has against its own plain
// version (or, where that finds nothing, against what it must hold), on random bytes of the kinds
// that steer them (line ends, bytes that lead or trail a two-byte character, any byte at all) at
// every length up to 200 and across the 64-byte steps, with two-byte characters cut by a step. A
// machine without the wide sets runs its lower levels here too, and VERIFIER_KERNEL_LEVEL forces a
// lower one on the whole suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/kernels/char_count.h"
#include "core/kernels/first_difference.h"
#include "core/kernels/line_ends.h"
#include "core/kernels/marking.h"
#include "core/kernels/processor.h"
#include "core/kernels/same_layout.h"

namespace verify {
namespace processor {
static void PrintTo(Level level, std::ostream* out) { *out << NameOf(level); }
}  // namespace processor

namespace {

using processor::Level;

const unsigned char* Data(const std::string& bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Random bytes, each kind in its share, with a lead byte now and then just
// before a 64-byte step so that its character is cut by it.
class RandomBytes {
 public:
  explicit RandomBytes(unsigned series) : random_(series) {}

  std::string Make(std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(Byte());
    for (std::size_t step = 63; step < size; step += 64) {
      if (random_() % 2) bytes[step] = static_cast<char>(random_() % 2 ? 0x82 : 0xE0);
    }
    return bytes;
  }

  // `bytes` with none, one or a few bytes changed.
  std::string Changed(std::string bytes) {
    for (unsigned changes = random_() % 4; changes > 0 && !bytes.empty(); --changes) {
      bytes[random_() % bytes.size()] = static_cast<char>(Byte());
    }
    return bytes;
  }

  // Every length to 200, then lengths around each 64-byte step to 300.
  static std::vector<std::size_t> Sizes() {
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size <= 200; ++size) sizes.push_back(size);
    for (std::size_t step = 256; step <= 320; step += 64) {
      for (std::size_t size = step - 2; size <= step + 2; ++size) sizes.push_back(size);
    }
    return sizes;
  }

  unsigned Next() { return static_cast<unsigned>(random_()); }

 private:
  unsigned char Byte() {
    switch (random_() % 8) {
      case 0:
        return random_() % 2 ? '\r' : '\n';
      case 1:
        return 0x81 + random_() % 0x1F;  // leads
      case 2:
        return 0xE0 + random_() % 0x1D;  // leads
      case 3:
        return 0x40 + random_() % 0xBD;  // trails
      case 4:
        return 'a' + random_() % 26;
      default:
        return static_cast<unsigned char>(random_());
    }
  }

  std::mt19937 random_;
};

constexpr int kRounds = 8;

void FirstDifferenceAgrees(Level level) {
  RandomBytes random(1);
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t size : RandomBytes::Sizes()) {
      std::string a = random.Make(size), b = random.Changed(a);
      ASSERT_EQ(FirstDifference(level, a.data(), b.data(), size),
                FirstDifference(Level::kPlain, a.data(), b.data(), size))
          << testing::PrintToString(a) << " " << testing::PrintToString(b);
    }
  }
}

void MasksAgree(Level level) {
  same_layout::detail::MaskFinder plain = same_layout::detail::MaskFinderAt(Level::kPlain);
  same_layout::detail::MaskFinder here = same_layout::detail::MaskFinderAt(level);
  RandomBytes random(2);
  for (int round = 0; round < 20000; ++round) {
    std::string a = random.Make(65), b = random.Changed(a);
    if (round % 2) b = random.Make(65);
    same_layout::detail::Masks expected = plain.masks(Data(a), Data(b));
    same_layout::detail::Masks found = here.masks(Data(a), Data(b));
    ASSERT_EQ(found.leads_a, expected.leads_a);
    ASSERT_EQ(found.leads_b, expected.leads_b);
    ASSERT_EQ(found.can_trail_a, expected.can_trail_a);
    ASSERT_EQ(found.can_trail_b, expected.can_trail_b);
    ASSERT_EQ(found.cr, expected.cr);
    ASSERT_EQ(found.lf, expected.lf);
    ASSERT_EQ(found.ends_b, expected.ends_b);
    ASSERT_EQ(found.same, expected.same);
    ASSERT_EQ(here.twins(Data(a), Data(b)), plain.twins(Data(a), Data(b)));
  }
}

// Twin codings among the characters paired.
void PairsAgree(Level level) {
  same_layout::detail::PairFinder plain = same_layout::detail::PairFinderAt(Level::kPlain);
  same_layout::detail::PairFinder here = same_layout::detail::PairFinderAt(level);
  const unsigned char kinds[] = {'a',  'b',  0x82, 0xA0, 0xED, 0x40,
                                 0xFA, 0x5C, 0x81, 0x88, 0x9F, 0xB1};
  RandomBytes random(3);
  unsigned char a[65], b[65];
  for (int round = 0; round < 20000; ++round) {
    for (int i = 0; i < 65; ++i) {
      a[i] = kinds[random.Next() % std::size(kinds)];
      b[i] = random.Next() % 3 ? a[i] : kinds[random.Next() % std::size(kinds)];
    }
    auto starts_and_trails = [](const unsigned char* data, std::size_t end) {
      same_layout::detail::Masks m =
          same_layout::detail::MaskFinderAt(Level::kPlain).masks(data, data);
      std::uint64_t trails = cp932::SecondBytes(m.leads_a, m.can_trail_a);
      return std::pair(~trails & same_layout::Below(end), trails);
    };
    // Characters that end within the 64 bytes, from a random end on.
    auto [starts_a, trails_a] = starts_and_trails(a, 40 + random.Next() % 24);
    auto [starts_b, trails_b] = starts_and_trails(b, 40 + random.Next() % 24);
    same_layout::Pairs expected = plain(a, b, starts_a, starts_b, trails_a, trails_b);
    same_layout::Pairs found = here(a, b, starts_a, starts_b, trails_a, trails_b);
    ASSERT_EQ(found.starts_a, expected.starts_a);
    ASSERT_EQ(found.starts_b, expected.starts_b);
    ASSERT_EQ(found.differing, expected.differing);
    ASSERT_EQ(found.a_ends, expected.a_ends);
    ASSERT_EQ(found.b_ends, expected.b_ends);
  }
}

void MarkingAgrees(Level level) {
  marking::detail::Marker plain = marking::detail::MarkerAt(Level::kPlain);
  marking::detail::Marker here = marking::detail::MarkerAt(level);
  RandomBytes random(4);
  for (int round = 0; round < 20000; ++round) {
    std::string a = random.Make(64);
    same_layout::Chars chars{Data(a), Data(a), 0, 0, 0, 0, 0};
    // Characters of one or two bytes up to a random end, none, few or all differing.
    std::size_t end = random.Next() % 65;
    unsigned differ_in = 1 + random.Next() % 8;
    for (std::size_t size = 1; chars.size + size <= end; size = random.Next() % 3 == 0 ? 2 : 1) {
      chars.starts |= 1ull << chars.size;
      if (random.Next() % differ_in == 0) chars.differing |= 1ull << chars.size;
      chars.size += size;
    }
    chars.size_b = chars.size;
    chars.starts_b = chars.starts;
    unsigned char expected[64], found[64];
    std::size_t expected_size = plain(chars, expected);
    ASSERT_EQ(here(chars, found), expected_size);
    ASSERT_EQ(std::string(found, found + expected_size),
              std::string(expected, expected + expected_size));
  }
}

void ByteKindsAgree(Level level) {
  cp932::detail::KindsFinder plain = cp932::detail::KindsFinderAt(Level::kPlain);
  cp932::detail::KindsFinder here = cp932::detail::KindsFinderAt(level);
  RandomBytes random(5);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = random.Make(64);
    cp932::detail::ByteKinds expected = plain(Data(bytes)), found = here(Data(bytes));
    ASSERT_EQ(found.leads, expected.leads);
    ASSERT_EQ(found.can_trail, expected.can_trail);
    ASSERT_EQ(found.line_ends, expected.line_ends);
  }
}

// The functions of whole runs of bytes, each of its random bytes in turn.
template <typename Check>
void OnEverySize(unsigned series, Check check) {
  RandomBytes random(series);
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t size : RandomBytes::Sizes()) {
      std::string bytes = random.Make(size);
      SCOPED_TRACE(testing::PrintToString(bytes));
      check(bytes);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

void CharCountsAgree(Level level) {
  OnEverySize(6, [&](const std::string& bytes) {
    ASSERT_EQ(cp932::detail::CharCounterAt(level)(bytes),
              cp932::detail::CharCounterAt(Level::kPlain)(bytes));
    cp932::LineRest expected = cp932::detail::LineRestCounterAt(Level::kPlain)(bytes);
    cp932::LineRest found = cp932::detail::LineRestCounterAt(level)(bytes);
    ASSERT_EQ(found.chars, expected.chars);
    ASSERT_EQ(found.end, expected.end);
  });
}

void LineEndCountsAgree(Level level) {
  OnEverySize(7, [&](const std::string& bytes) {
    for (bool after_cr : {false, true}) {
      LineEndCount expected = CountLineEnds(Level::kPlain, Data(bytes), bytes.size(), after_cr);
      LineEndCount found = CountLineEnds(level, Data(bytes), bytes.size(), after_cr);
      ASSERT_EQ(found.line_ends, expected.line_ends);
      ASSERT_EQ(found.crlf_only, expected.crlf_only);
    }
    ASSERT_EQ(FindLineEnd(level, Data(bytes), bytes.size()),
              FindLineEnd(Level::kPlain, Data(bytes), bytes.size()));
    ASSERT_EQ(AfterLastLineEnd(level, Data(bytes), bytes.size()),
              AfterLastLineEnd(Level::kPlain, Data(bytes), bytes.size()));
    std::int64_t total =
        CountLineEndsUpTo(Level::kPlain, Data(bytes), bytes.size(), INT64_MAX).count;
    for (std::int64_t most : {std::int64_t{1}, total / 2, total, total + 1}) {
      LineEndsWithin expected = CountLineEndsUpTo(Level::kPlain, Data(bytes), bytes.size(), most);
      LineEndsWithin found = CountLineEndsUpTo(level, Data(bytes), bytes.size(), most);
      ASSERT_EQ(found.count, expected.count) << most;
      ASSERT_EQ(found.end, expected.end) << most;
    }
  });
}

void BareLineEndsAgree(Level level) {
  OnEverySize(8, [&](const std::string& bytes) {
    ASSERT_EQ(FindBareLineEnd(level, Data(bytes), bytes.size()),
              FindBareLineEnd(Level::kPlain, Data(bytes), bytes.size()));
    std::string expected(2 * bytes.size() + 16, '?'), found = expected;
    expected.resize(CopyWithCrLf(Level::kPlain, Data(bytes), bytes.size(),
                                 reinterpret_cast<unsigned char*>(expected.data())));
    found.resize(CopyWithCrLf(level, Data(bytes), bytes.size(),
                              reinterpret_cast<unsigned char*>(found.data())));
    ASSERT_EQ(found, expected);
  });
}

// Its plain version finds no lines, leaving them to the walk line by line;
// the lines found at any level are whole and the same but for their ends.
void LinesSameButForLineEndsHold(Level level) {
  OnEverySize(9, [&](const std::string& text) {
    for (char short_end : {'\n', '\r'}) {
      // The same lines in both, their ends CR LF in one and `short_end` in
      // the other, now and then a byte changed in either.
      std::string crlf, other;
      for (char byte : text) {
        bool ends = byte == '\r' || byte == '\n';
        crlf += ends ? std::string("\r\n") : std::string(1, byte);
        other += ends ? short_end : byte;
      }
      RandomBytes random(static_cast<unsigned>(text.size()));
      if (random.Next() % 2) crlf = random.Changed(crlf);
      if (random.Next() % 2) other = random.Changed(other);
      SameButForLineEnds found = LinesSameButForLineEnds(level, Data(crlf), crlf.size(),
                                                         Data(other), other.size(), short_end);
      if (level < Level::kBytePacking) {
        ASSERT_EQ(found.crlf, 0u);
        ASSERT_EQ(found.other, 0u);
        continue;
      }
      ASSERT_LE(found.crlf, crlf.size());
      ASSERT_LE(found.other, other.size());
      std::string lines;
      for (std::size_t i = 0; i < found.crlf; ++i) {
        bool cr_lf = crlf[i] == '\r' && i + 1 < found.crlf && crlf[i + 1] == '\n';
        lines += cr_lf ? short_end : crlf[i];
        i += cr_lf;
      }
      ASSERT_EQ(lines, other.substr(0, found.other));
      ASSERT_TRUE(found.other == 0 || other[found.other - 1] == short_end);
    }
  });
}

struct Kernel {
  const char* name;
  void (*agrees)(Level level);
};

void PrintTo(const Kernel& kernel, std::ostream* out) { *out << kernel.name; }

const Kernel kKernels[] = {
    {"FirstDifference", FirstDifferenceAgrees},
    {"Masks", MasksAgree},
    {"Pairs", PairsAgree},
    {"Marking", MarkingAgrees},
    {"ByteKinds", ByteKindsAgree},
    {"CharCounts", CharCountsAgree},
    {"LineEndCounts", LineEndCountsAgree},
    {"BareLineEnds", BareLineEndsAgree},
    {"LinesSameButForLineEnds", LinesSameButForLineEndsHold},
};

// Every level above the plain one.
std::vector<Level> WiderLevelsHere() {
  std::vector<Level> levels = processor::LevelsHere();
  levels.erase(levels.begin());
  return levels;
}

class KernelAtLevel : public testing::TestWithParam<std::tuple<Kernel, Level>> {};

TEST_P(KernelAtLevel, AgreesWithItsPlainVersion) {
  auto [kernel, level] = GetParam();
  kernel.agrees(level);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelHere, KernelAtLevel,
                         testing::Combine(testing::ValuesIn(kKernels),
                                          testing::ValuesIn(WiderLevelsHere())),
                         [](const testing::TestParamInfo<KernelAtLevel::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::string(processor::NameOf(std::get<1>(info.param)));
                         });
// A processor with none of the wider levels has nothing to compare.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KernelAtLevel);

TEST(KernelLevel, NamedLevelForcedOnlyDownwards) {
  for (Level widest : processor::LevelsHere()) {
    for (Level level : processor::LevelsHere()) {
      std::string name(processor::NameOf(level));
      EXPECT_EQ(processor::LevelNamed(name.c_str(), widest), std::min(level, widest)) << name;
    }
    EXPECT_EQ(processor::LevelNamed(nullptr, widest), widest);
    EXPECT_EQ(processor::LevelNamed("", widest), widest);
    EXPECT_EQ(processor::LevelNamed("SSE2", widest), widest);
    EXPECT_EQ(processor::LevelNamed("avx512", widest), widest);
  }
}

}  // namespace
}  // namespace verify
