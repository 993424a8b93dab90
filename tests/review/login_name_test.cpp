// Who a decision is recorded for: the user database first, the environment
// after it, the number last.
#include "core/review/login_name.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace verify {
namespace {

TEST(LoginName, TheDatabaseFirstThenLognameThenUserThenTheNumber) {
  const struct Row {
    const char* database;
    const char* logname;
    const char* user;
    const char* expected;
  } rows[] = {
      {"tanaka", "suzuki", "sato", "tanaka"},
      {nullptr, "suzuki", "sato", "suzuki"},
      {"", "", "sato", "sato"},
      {nullptr, nullptr, "sato", "sato"},
      {nullptr, "", nullptr, "4243"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LoginNameFrom(row.database, row.logname, row.user, 4243), row.expected);
  }
}

TEST(LoginName, OfThisProcessIsItsUsersName) {
  const passwd* entry = getpwuid(geteuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(LoginName(), entry->pw_name);
}

}  // namespace
}  // namespace verify
