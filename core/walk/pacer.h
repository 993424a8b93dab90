// Keeps the screen alive during a long stage: called often with the bytes of
// File A passed, it shows the progress and processes events now and then. The
// clock is read only every so many calls or bytes, never per line.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/platform/services.h"

namespace verify {

class Pacer {
 public:
  // Events wait no longer than this, plus the work between two looks at the clock.
  static constexpr std::chrono::milliseconds kPumpInterval{50};
  static constexpr unsigned kCallsPerLook = 1024;
  static constexpr std::uint64_t kBytesPerLook = 1u << 20;

  Pacer(Services& ui, std::uint64_t total_bytes);

  void Step(std::uint64_t bytes_done) {
    if (++calls_ < kCallsPerLook && bytes_done - bytes_at_look_ < kBytesPerLook) return;
    Look(bytes_done);
  }

 private:
  void Look(std::uint64_t bytes_done);

  Services& ui_;
  std::uint64_t total_bytes_;
  unsigned calls_ = 0;
  std::uint64_t bytes_at_look_ = 0;
  std::chrono::steady_clock::time_point next_pump_;
};

}  // namespace verify
