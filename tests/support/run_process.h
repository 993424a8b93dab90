// Runs a program as a child process, as a script or a desktop would, and
// keeps what it printed.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace verify::testing {

struct ProcessResult {
  int status = -1;  // the exit status; 128 + the signal when it was killed
  std::string out;
  std::string err;
};

class TempFolder;

// Where a started process's standard output goes.
enum class Output {
  Kept,        // a file, read back by Wait
  ClosedPipe,  // a pipe whose reader has gone, as after "| head -1"
};

// `argv` started in `folder` with this process's environment less any
// display, so that only what needs none can succeed; waited for by Wait.
class StartedProcess {
 public:
  StartedProcess(const std::vector<std::string>& argv, const std::string& folder,
                 Output output = Output::Kept);
  ~StartedProcess();  // waits, should Wait not have been called
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;

  pid_t pid() const { return pid_; }
  ProcessResult Wait();

 private:
  std::unique_ptr<TempFolder> streams_;
  pid_t pid_ = -1;
};

inline ProcessResult RunWithoutDisplay(const std::vector<std::string>& argv,
                                       const std::string& folder, Output output = Output::Kept) {
  return StartedProcess(argv, folder, output).Wait();
}

// The start of a command line that runs the rest under user id `uid` with
// the group of the same number and the supplementary groups `groups` alone;
// empty when this process cannot do that (it is not root, or setpriv is missing).
std::vector<std::string> AsUser(uid_t uid, const std::vector<gid_t>& groups = {});

}  // namespace verify::testing
