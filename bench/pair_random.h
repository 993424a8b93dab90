// The generator's random numbers: xorshift, so that a pair is the same on
// every machine for the same random start.
#pragma once

#include <cstdint>

namespace verify::bench {

struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
};

}  // namespace verify::bench
