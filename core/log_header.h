#pragma once

#include <string>

#include "cp932.h"
#include "texts.h"

namespace verify {

// "File A : …" and "File B : …", each ended by CR LF, in code page 932.
inline std::string LogHeader(const std::string& file_a, const std::string& file_b) {
  return cp932::Encode(texts::kFileAHeader) + cp932::Encode(file_a) + "\r\n" +
         cp932::Encode(texts::kFileBHeader) + cp932::Encode(file_b) + "\r\n";
}

}  // namespace verify
