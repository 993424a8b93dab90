/*
 * Runs End() in a death-test child process, which must exit there with code 0.
 */
#include "screens/platform/program_end.h"

#include <gtest/gtest.h>

namespace verify {
namespace {

TEST(ExitProcessDeathTest, EndsTheProcessAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitProcess().End(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace verify
