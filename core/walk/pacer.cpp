#include "core/walk/pacer.h"

namespace verify {

Pacer::Pacer(Services& ui, std::uint64_t total_bytes)
    : ui_(ui), total_bytes_(total_bytes), next_pump_(ui.Now() + kPumpInterval) {}

void Pacer::Look(std::uint64_t bytes_done) {
  calls_ = 0;
  bytes_at_look_ = bytes_done;
  std::chrono::steady_clock::time_point now = ui_.Now();
  if (now < next_pump_) return;
  // A file that grew since it was opened is never more than done.
  ui_.ShowProgress(bytes_done >= total_bytes_ ? 1.0
                                              : static_cast<double>(bytes_done) / total_bytes_);
  ui_.PumpEvents();
  // From after the pump, so that time spent in a question asked there counts as no work.
  next_pump_ = ui_.Now() + kPumpInterval;
}

}  // namespace verify
