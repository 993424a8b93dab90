// Whether the log named by --log can be written at all, found before any
// stage: a run that could only fail to save its log at the end would have
// replaced cmp_out.txt by then.
#pragma once

#include <optional>
#include <string>

namespace verify {

// Why `path` can never take the log, in the operator's words; nullopt when
// it can. The name itself is looked at, never what a link there points to:
// a link is replaced, not written through.
std::optional<std::string> WhyLogCannotBeWritten(const std::string& path);

}  // namespace verify
