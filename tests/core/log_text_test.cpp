/*
 * Fills a log with a limit of 64 and one without a given limit with the same text, and expects
 * both to read back alike, spilled or not.
 */
#include "log_text.h"

#include <gtest/gtest.h>

namespace verify {
namespace {

TEST(LogText, SpilledLogReadsBackAsWritten) {
  LogText small(SystemIo(), 64);
  LogText large;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    std::string piece = "entry " + std::to_string(i) + "\r\n";
    small.Append(piece);
    // No line end follows the number: "entry 0\r\n0entry 1\r\n1".
    small.AppendNumber(i);
    expected += piece + std::to_string(i);
  }
  large.Assign(expected);
  EXPECT_TRUE(small.spilled());
  EXPECT_FALSE(large.spilled());
  EXPECT_EQ(small.str(), expected);
  EXPECT_EQ(small.size(), expected.size());
  EXPECT_EQ(large.str(), expected);

  small.Assign("fresh");
  EXPECT_FALSE(small.spilled());
  EXPECT_EQ(small.str(), "fresh");
}

}  // namespace
}  // namespace verify
