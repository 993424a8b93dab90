// What assistive tools find in a read-only single-line text box: its text,
// read-only and not editable. Qt's own account of a line edit says it is
// editable whether or not it is read-only, so a reader offers to type in it.
#pragma once

namespace verify {

// Makes Qt ask here for every line edit that is read-only when it is first
// asked about, which is as soon as any text is set; once is enough.
void InstallReadOnlyTextAccessible();

}  // namespace verify
