// Who makes a decision, as the audit log names them.
#pragma once

#include <sys/types.h>

#include <string>

namespace verify {

// The login name of the effective user: from the user database, else from
// $LOGNAME or $USER, else the user id in digits.
std::string LoginName();

// LoginName's choice among what was found; a null or empty text was not found.
std::string LoginNameFrom(const char* database_name, const char* logname, const char* user,
                          uid_t uid);

}  // namespace verify
