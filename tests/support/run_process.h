// Runs a program as a child process, as a script or a desktop would, and
// keeps what it printed.
#pragma once

#include <string>
#include <vector>

namespace verify::testing {

struct ProcessResult {
  int status = -1;  // the exit status; 128 + the signal when it was killed
  std::string out;
  std::string err;
};

// Runs `argv` in `folder` with this process's environment less any display,
// so that only what needs none can succeed.
ProcessResult RunWithoutDisplay(const std::vector<std::string>& argv, const std::string& folder);

}  // namespace verify::testing
