// How many more threads than the caller's own would find a core idle now:
// threads beyond that only wait for one, and cost the switching between
// them, as when many comparisons run at once or the process is pinned to
// a core.
#pragma once

#include <optional>
#include <string_view>

namespace verify {

// The cores left to other threads of this process: of the CPUs it may run
// on (sched_getaffinity) and those online, the ones that the threads
// runnable now (/proc/loadavg), the caller's own among them, leave idle.
// Where the system cannot tell, as if it were idle.
int SpareCores();

// The same from the counts: `runnable` counts the caller's own thread.
int SpareCores(int usable_cpus, int online_cpus, int runnable);

// The threads runnable now, from the text of /proc/loadavg
// ("0.52 0.58 0.59 3/467 12345"), or none where it does not read so.
std::optional<int> RunnableIn(std::string_view loadavg);

}  // namespace verify
