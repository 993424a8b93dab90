#pragma once

#include <string>

#include "core/text/texts.h"

namespace verify {

// Where a review of File A at `file_a` keeps its decisions: beside it, under
// its name, so that two pairs in one folder keep theirs apart.
inline std::string DecisionsPathFor(const std::string& file_a) {
  std::string path = file_a;
  path += texts::kDecisionsSuffix;
  return path;
}

}  // namespace verify
