#pragma once

#include <string>

#include "core/text/cp932.h"
#include "core/text/texts.h"

namespace verify {

// A file name as a header line shows it: control characters, which could
// end the line and forge the next, become "?". Bytes below 0x80 are never
// part of a longer UTF-8 sequence; C1 controls are not in the code page and
// become "?" when encoded.
inline std::string HeaderName(std::string name) {
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
  }
  return cp932::Encode(name);
}

// "File A : …" and "File B : …", each ended by CR LF, in code page 932.
inline std::string LogHeader(const std::string& file_a, const std::string& file_b) {
  return cp932::Encode(texts::kFileAHeader) + HeaderName(file_a) + "\r\n" +
         cp932::Encode(texts::kFileBHeader) + HeaderName(file_b) + "\r\n";
}

}  // namespace verify
