// What assistive tools take each screen for: a window or a dialog, as the
// screen says. Qt takes a plain widget for a part of a window (the role
// "filler"), even one that is a window of its own.
#pragma once

namespace verify {

// Makes Qt ask here for every screen; once is enough.
void InstallScreenAccessible();

}  // namespace verify
