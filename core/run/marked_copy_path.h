#pragma once

#include <string>

#include "core/io/paths.h"
#include "core/text/texts.h"

namespace verify {

// "cmp_out.txt" in File A's folder: everything of the path up to and
// including its last "/"; a bare name means the current folder.
inline std::string MarkedCopyPathFor(const std::string& file_a) {
  return FolderOf(file_a) + std::string(texts::kMarkedCopyName);
}

}  // namespace verify
