// Thrown where the program would end, so that a test regains control there;
// not a std::exception, so no handler of the program takes it for a failure.
#pragma once

namespace verify::testing {

struct ProgramEnded {};

}  // namespace verify::testing
