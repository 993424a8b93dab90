// Counting characters 64 bytes at a time, in all and up to a line end,
// against stepping through them one by one, on random bytes of the kinds
// that decide a character's length.
#include "core/kernels/char_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/text/cp932.h"

namespace verify {
namespace {

std::size_t CountOneByOne(const std::string& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++count) {
    bool pair =
        i + 1 < bytes.size() && cp932::IsLeadByte(data[i]) && cp932::IsTrailByte(data[i + 1]);
    i += pair ? 2 : 1;
  }
  return count;
}

TEST(CharCount, RunsOfLeadBytesOfEveryLengthAcrossEvery64Bytes) {
  // Bytes that lead and trail, trail only, neither, and the edges of each range.
  const unsigned char kinds[] = {0x81, 0x9F, 0xE0, 0xFC, 0x88, 0x40, 0x7E, 0x80,
                                 0xA0, 0xDF, 0x7F, 0xFD, 0x0D, 0x0A, 0x00, 'a'};
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    std::size_t size = random() % 200;
    // Long runs of lead bytes as often as short ones.
    unsigned lead_share = random() % 16;
    for (std::size_t i = 0; i < size; ++i) {
      bytes +=
          static_cast<char>(random() % 16 < lead_share ? 0x89 : kinds[random() % std::size(kinds)]);
    }
    ASSERT_EQ(cp932::CountChars(bytes), CountOneByOne(bytes)) << ::testing::PrintToString(bytes);
    // Up to the first line end, which no character spans.
    std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    cp932::LineRest rest = cp932::CountCharsToLineEnd(bytes);
    ASSERT_EQ(rest.end, end) << ::testing::PrintToString(bytes);
    ASSERT_EQ(rest.chars, CountOneByOne(bytes.substr(0, end))) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace verify
