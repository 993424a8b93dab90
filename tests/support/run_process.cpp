/*
 * Starts a child process with its standard output and error sent to files in a temporary folder,
 * then collects its status and what those files hold. The constructor forks and returns without
 * waiting for the child to end; Wait blocks until it does, then reads the files, which last as
 * long as the object. A process id of -1 marks a child already collected, so the destructor does
 * not wait again. AsUser only builds a command prefix and starts nothing.
 */
#include "tests/support/run_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "tests/support/temp_folder.h"

namespace verify::testing {

StartedProcess::StartedProcess(const std::vector<std::string>& argv, const std::string& folder,
                               Output output)
    : streams_(std::make_unique<TempFolder>()) {
  const std::string out_path = *streams_ / "out";
  const std::string err_path = *streams_ / "err";
  // Everything the child needs is made before the fork: after it, in a
  // process with threads, only plain system calls are safe.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable(*entry);
    if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=") ||
        variable.starts_with("QT_QPA_PLATFORM=")) {
      continue;
    }
    environment.push_back(*entry);
  }
  environment.push_back(nullptr);
  int closed_pipe = -1;  // its writing end
  if (output == Output::ClosedPipe) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    // Closed before the fork, so neither process holds a reader and the child's writes to the pipe
    // fail.
    close(ends[0]);
    closed_pipe = ends[1];
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (closed_pipe >= 0) {
      // As a shell starts it: SIGPIPE as by default, whatever this process does with it.
      struct sigaction by_default {};
      // An ignored signal stays ignored across execve; without this the child could outlive its
      // failed write.
      by_default.sa_handler = SIG_DFL;
      if (sigaction(SIGPIPE, &by_default, nullptr) != 0) _exit(127);
    }
    int out =
        closed_pipe >= 0 ? closed_pipe : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    // No PATH search is made: args[0] must be a path, and a relative one is taken from `folder`,
    // after the chdir.
    execve(args[0], args.data(), environment.data());
    // _exit leaves the stdio buffers copied from the parent unflushed, so their text is not
    // printed twice.
    _exit(127);
  }
  if (closed_pipe >= 0) close(closed_pipe);
}

StartedProcess::~StartedProcess() {
  if (pid_ > 0) Wait();
}

ProcessResult StartedProcess::Wait() {
  int wait_status = 0;
  while (waitpid(pid_, &wait_status, 0) < 0) {
  }
  pid_ = -1;
  ProcessResult result;
  // A child ended by SIGKILL, signal 9, gives 137.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  // A child killed at once may not have made them.
  for (auto [name, text] : {std::pair{"out", &result.out}, {"err", &result.err}}) {
    // With Output::ClosedPipe no "out" file is made, so that text stays empty.
    if (access((*streams_ / name).c_str(), F_OK) == 0) *text = ReadFile(*streams_ / name);
  }
  return result;
}

std::vector<std::string> AsUser(uid_t uid, const std::vector<gid_t>& groups) {
  const char* setpriv = "/usr/bin/setpriv";
  if (geteuid() != 0 || access(setpriv, X_OK) != 0) return {};
  std::string group_list;
  // Groups 5 and 7 become "5,7".
  for (gid_t group : groups) group_list += (group_list.empty() ? "" : ",") + std::to_string(group);
  return {setpriv, "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(uid),
          groups.empty() ? "--clear-groups" : "--groups=" + group_list, "--"};
}

}  // namespace verify::testing
