// Names of temporary files that the program removes on every way out. The
// normal paths remove them themselves; what is left when the process exits
// or is ended by SIGINT, SIGTERM or SIGHUP is removed then. Nothing can catch
// SIGKILL: only a file that never had a name leaves nothing behind it.
#pragma once

#include <string>

namespace verify {

class RemovedOnExit {
 public:
  // Registers `path`, which the caller is about to create or name.
  explicit RemovedOnExit(std::string path);
  // Forgets the name; the caller has removed or renamed the file by then.
  ~RemovedOnExit();
  RemovedOnExit(const RemovedOnExit&) = delete;
  RemovedOnExit& operator=(const RemovedOnExit&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int slot_;
};

}  // namespace verify
