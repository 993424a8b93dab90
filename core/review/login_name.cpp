#include "core/review/login_name.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace verify {

std::string LoginNameFrom(const char* database_name, const char* logname, const char* user,
                          uid_t uid) {
  for (const char* name : {database_name, logname, user}) {
    if (name != nullptr && *name != '\0') return name;
  }
  return std::to_string(uid);
}

std::string LoginName() {
  const uid_t uid = geteuid();
  // getpwuid_r, since the screens' threads may ask too; the entry's texts
  // live in `buffer`.
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user missing from the database, or one it cannot be asked about, is named otherwise.
  getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
  return LoginNameFrom(found ? found->pw_name : nullptr, std::getenv("LOGNAME"),
                       std::getenv("USER"), uid);
}

}  // namespace verify
