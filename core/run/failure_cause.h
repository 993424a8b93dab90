// Why a file could not be used, in the operator's words: the second line of
// a message, after the file's name.
#pragma once

#include <string>

#include "core/io/file_error.h"

namespace verify {

enum class Access { Reading, Writing };

// The cause of the errno `error_number` met while reading or writing a file.
std::string CauseOf(int error_number, Access access);
// The cause of a failure of one of the run's files.
std::string CauseOf(const FileError& failure);

}  // namespace verify
