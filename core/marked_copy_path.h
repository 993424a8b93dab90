#pragma once

#include <string>

#include "texts.h"

namespace verify {

// "cmp_out.txt" in File A's folder: everything of the path up to and
// including its last "/"; a bare name means the current folder.
inline std::string MarkedCopyPathFor(const std::string& file_a) {
  std::size_t slash = file_a.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : file_a.substr(0, slash + 1);
  return folder + std::string(texts::kMarkedCopyName);
}

}  // namespace verify
