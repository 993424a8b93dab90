/*
 * Ends the process through std::exit, which destroys static objects but not the callers' locals.
 */
#include "screens/platform/program_end.h"

#include <cstdlib>

namespace verify {

void ExitProcess::End() { std::exit(EXIT_SUCCESS); }

}  // namespace verify
