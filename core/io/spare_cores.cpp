#include "core/io/spare_cores.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

namespace verify {

int SpareCores(int usable_cpus, int online_cpus, int runnable) {
  // Other processes' threads may run on CPUs this one may not use: counted
  // against the CPUs online, the busy ones it shares being unknown.
  const int idle = std::min(usable_cpus, online_cpus - std::max(runnable - 1, 0));
  return std::max(idle - 1, 0);
}

std::optional<int> RunnableIn(std::string_view loadavg) {
  // The fourth field: runnable/all.
  std::size_t at = 0;
  for (int field = 0; field < 3; ++field) {
    at = loadavg.find(' ', at);
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
  }
  int runnable = 0;
  const char* end = loadavg.data() + loadavg.size();
  auto [after, error] = std::from_chars(loadavg.data() + at, end, runnable);
  if (error != std::errc() || after == end || *after != '/' || runnable < 1) return std::nullopt;
  return runnable;
}

int SpareCores() {
  cpu_set_t usable;
  const int usable_cpus =
      sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  const int online_cpus = online > 0 ? static_cast<int>(online) : usable_cpus;
  // Read with plain calls: a file of the kernel's, no input of the operator's.
  int runnable = 1;
  const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    if (got > 0) runnable = RunnableIn({text, static_cast<std::size_t>(got)}).value_or(1);
  }
  return SpareCores(usable_cpus, online_cpus, runnable);
}

}  // namespace verify
