// Keeps the screen alive during a long stage: called often with the bytes
// passed, it shows the progress at every whole percent reached and processes
// events now and then. It looks at the bytes against a bound only, and at the
// clock only every so many calls or bytes, never per line.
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
    if (++calls_ < kCallsPerLook && bytes_done < next_look_) return;
    Look(bytes_done);
  }
  // Looks at once: for a caller that waits for the work of another thread.
  void Look(std::uint64_t bytes_done);
  // The stage's work is done: shows it whole, before its screen closes.
  void Finish();

 private:
  // The fewest bytes that are `percent` of the total.
  std::uint64_t BytesAt(int percent) const;

  Services& ui_;
  std::uint64_t total_bytes_;
  unsigned calls_ = 0;
  std::uint64_t next_look_;
  int shown_percent_ = 0;
  std::chrono::steady_clock::time_point next_pump_;
};

}  // namespace verify
