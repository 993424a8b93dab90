// What assistive tools find in the list of differing lines: a list whose
// items are the rows on screen, each read out as its titles with its cells,
// the current one selected and focused.
#pragma once

namespace verify {

class DifferenceList;

// Makes Qt ask here for the list's interface; once is enough.
void InstallDifferenceListAccessible();
// Tells assistive tools that the current row of `list` changed.
void CurrentRowAnnounced(DifferenceList& list);

}  // namespace verify
