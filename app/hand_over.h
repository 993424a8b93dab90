// The hand-over from the program's entry, which has no Qt, to the screens'
// program, which links it: only a run that shows screens loads Qt.
#pragma once

namespace verify {

// Replaces this process with the screens' program, given `argv` exactly as
// this program was. That program is found from this program's own file
// (/proc/self/exe), never through PATH or the current folder. Returns only
// when it could not start, having said why, with the status of trouble.
int HandOverToScreens(char** argv);

}  // namespace verify
