// The files a run reads or writes besides its logs. A log saved over one of
// them would destroy an input or the result.
#pragma once

#include <string>

#include "core/io/io.h"

namespace verify {

// True when `path` names File A, File B or the marked copy beside File A:
// by name, or as the same file under another name.
bool NamesRunFile(Io& io, const std::string& path, const std::string& file_a,
                  const std::string& file_b);

// True when `path` and `other` name one place, or one file under two names.
bool NamesSameFile(Io& io, const std::string& path, const std::string& other);

}  // namespace verify
