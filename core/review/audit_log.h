// The audit log of a review: what was decided for each differing column,
// from what, when and by whom, told from the decisions alone.
#pragma once

#include <cstdint>
#include <string>

#include "core/logs/log_writing.h"
#include "core/review/decisions.h"

namespace verify {

// The header with both files' names as the decisions record them, an empty
// line, then for each decided line one entry for every column where File A
// and File B differ or the chosen text has another character than File A's:
// its line, case and column, both values, the value chosen and where it came
// from, the time and the login name. A line whose texts are not all of one
// length in characters has one entry with the whole texts instead. One more
// line end ends the log.
void WriteAuditLog(const Decisions& decisions, LogOutput& out);

// `seconds` since the epoch in local time, as ISO 8601 writes it:
// 2026-01-05T10:20:30+09:00.
std::string LocalTimeText(std::int64_t seconds);

}  // namespace verify
