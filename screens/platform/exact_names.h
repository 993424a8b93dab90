// File names that the screens can hold exactly. A name is bytes; Qt shows a
// byte that is not UTF-8 (names from older shares are often in code page
// 932) as U+FFFD, and that text, encoded again, names another file.
#pragma once

#include <QString>

namespace verify {

// False for a name that stands for other bytes than its own: it holds U+FFFD
// and no file has that very name. Such a name is refused, never used.
bool HoldsNameExactly(const QString& path);

}  // namespace verify
