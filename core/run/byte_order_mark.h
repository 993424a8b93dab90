#pragma once

#include "core/io/input_file.h"

namespace verify {

// True when `file`, just opened, starts with the byte order mark of UTF-8
// (EF BB BF) or UTF-16 (FF FE, FE FF): text in code page 932 hardly ever
// does, and FF and FE start no character of it. Throws Read.
inline bool StartsWithByteOrderMark(InputFile& file) {
  file.Fill(3);
  const std::string_view start = file.Window();
  return start.starts_with("\xEF\xBB\xBF") || start.starts_with("\xFF\xFE") ||
         start.starts_with("\xFE\xFF");
}

}  // namespace verify
