// The marked copy's bytes for paired characters, by every way this processor
// runs, against writing one character after another.
#include "core/kernels/marking.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace verify {
namespace {

TEST(Marking, EveryMarkerAsCharacterByCharacter) {
  std::mt19937 random(5);
  unsigned char a[64];
  unsigned char out[64];
  for (int round = 0; round < 20000; ++round) {
    same_layout::Chars chars{a, a, 0, 0, 0, 0, 0};
    std::string expected;
    // Characters of one or two bytes up to a random end, none, few or all differing.
    std::size_t end = random() % 65;
    unsigned differ_in = 1 + random() % 8;
    while (true) {
      std::size_t size = random() % 3 == 0 ? 2 : 1;
      if (chars.size + size > end) break;
      std::size_t at = chars.size;
      for (std::size_t i = 0; i < size; ++i) a[at + i] = static_cast<unsigned char>(random());
      chars.starts |= 1ull << at;
      if (random() % differ_in == 0) {
        chars.differing |= 1ull << at;
        expected += '*';
      } else {
        expected.append(reinterpret_cast<const char*>(a + at), size);
      }
      chars.size += size;
    }
    chars.size_b = chars.size;
    chars.starts_b = chars.starts;
    for (processor::Level level : processor::LevelsHere()) {
      std::size_t written = marking::detail::MarkerAt(level)(chars, out);
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(out), written), expected);
    }
  }
}

}  // namespace
}  // namespace verify
