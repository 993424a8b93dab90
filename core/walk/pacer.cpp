#include "core/walk/pacer.h"

#include <algorithm>

namespace verify {

Pacer::Pacer(Services& ui, std::uint64_t total_bytes)
    : ui_(ui),
      total_bytes_(total_bytes),
      next_look_(std::min(kBytesPerLook, BytesAt(1))),
      next_pump_(ui.Now() + kPumpInterval) {}

std::uint64_t Pacer::BytesAt(int percent) const {
  // In two parts, so that no product overflows.
  const auto share = static_cast<std::uint64_t>(percent);
  return total_bytes_ / 100 * share + (total_bytes_ % 100 * share + 99) / 100;
}

void Pacer::Look(std::uint64_t bytes_done) {
  calls_ = 0;
  // A file that grew since it was opened is never more than done.
  int percent = shown_percent_;
  while (percent < 100 && BytesAt(percent + 1) <= bytes_done) ++percent;
  if (percent > shown_percent_) {
    shown_percent_ = percent;
    ui_.ShowProgress(percent / 100.0);
  }
  next_look_ = bytes_done + kBytesPerLook;
  if (shown_percent_ < 100) next_look_ = std::min(next_look_, BytesAt(shown_percent_ + 1));

  if (ui_.Now() < next_pump_) return;
  ui_.PumpEvents();
  // From after the pump, so that time spent in a question asked there counts as no work.
  next_pump_ = ui_.Now() + kPumpInterval;
}

void Pacer::Finish() {
  if (shown_percent_ == 100) return;
  shown_percent_ = 100;
  ui_.ShowProgress(1.0);
}

}  // namespace verify
