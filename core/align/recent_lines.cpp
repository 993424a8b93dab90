/*
 * Keeps a bounded tail of lines: each addition drops the oldest beyond the limit, and a limit of
 * zero stores nothing.
 */
#include "core/align/recent_lines.h"

namespace verify {

void RecentLines::Add(std::string_view line) {
  if (most_ == 0) return;
  lines_.Append(line);
  KeepMost();
}

void RecentLines::AddFrom(const StoredLines& lines, std::size_t i) {
  if (most_ == 0) return;
  lines_.AppendFrom(lines, i);
  KeepMost();
}

}  // namespace verify
