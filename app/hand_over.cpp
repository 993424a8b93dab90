/*
 * Replaces the running process with the screens' program, located relative to this program's own
 * file, and reports on standard error when that cannot be done.
 */
#include "app/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/run/failure_cause.h"
#include "core/text/texts.h"

namespace verify {

int HandOverToScreens(char** argv) {
  std::error_code error;
  std::filesystem::path screens = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // The path of a running program has no links in it, so ".." is its
    // folder's parent.
    screens = (screens.parent_path() / VERIFIER_SCREENS_PROGRAM).lexically_normal();
    // execv returns only on failure, so errno must be taken at once, before another call can
    // change it.
    execv(screens.c_str(), argv);
    error.assign(errno, std::generic_category());
  } else {
    // The link itself could not be read, so the message names it, with the cause already in
    // `error`.
    screens = "/proc/self/exe";
  }
  const std::string line = std::string(texts::kProgramName) + ": " +
                           std::string(texts::kScreensCannotStart) + screens.native() + ": " +
                           CauseOf(error.value(), Access::Reading) + '\n';
  std::fputs(line.c_str(), stderr);
  return 2;
}

}  // namespace verify
