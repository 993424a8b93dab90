#include "core/run/line_counts.h"

#include <optional>
#include <system_error>

#include "core/run/recorded_inputs.h"
#include "core/walk/line_count_thread.h"
#include "core/walk/line_reader.h"
#include "core/walk/pacer.h"

namespace verify {
namespace {

// How long the wait for File B's thread goes between two looks: short
// against a percent of a large pair counted from the cache.
constexpr std::chrono::milliseconds kWaitBetweenLooks{1};

LineNumber CountHere(InputWindow& file, std::uint64_t bytes_before, Pacer& pacer) {
  LineCounter counter(false);
  while (counter.CountBlock(file)) pacer.Step(bytes_before + file.consumed());
  return counter.lines();
}

}  // namespace

LineCounts CountInputLines(Comparison& run) {
  InputFile& file_a = run.files.Input(TextFiles::kFileA);
  InputFile& file_b = run.files.Input(TextFiles::kFileB);
  Pacer pacer(run.services, file_a.size() + file_b.size());
  // File B is counted in a thread of its own meanwhile, so that each file is
  // read and counted on one core while its blocks are in that core's cache.
  // Its failure counts only once File A is counted, as when the two are
  // counted in turn. Where the check of the encodings has read File B whole
  // already, as in a small pair, counting it here takes less than starting
  // the thread; so it does where no core is idle to take the thread, which
  // would only wait.
  std::optional<LineCountThread> counting_b;
  try {
    if (!file_b.ReadAsFarAsOpened() && run.walk.spare_cores() > 0) {
      counting_b.emplace(file_b, run.walk);
    }
  } catch (const std::system_error&) {
    // No thread to be had: File B is counted here after File A.
  }
  LineCounts lines;
  if (counting_b) {
    LineCounter counter_a(false);
    while (counter_a.CountBlock(file_a)) {
      pacer.Step(file_a.consumed() + counting_b->bytes_counted());
    }
    lines.a = counter_a.lines();
    while (!counting_b->WaitFor(kWaitBetweenLooks)) {
      pacer.Look(file_a.consumed() + counting_b->bytes_counted());
    }
    lines.b = counting_b->Lines();
  } else {
    lines.a = CountHere(file_a, 0, pacer);
    lines.b = CountHere(file_b, file_a.consumed(), pacer);
  }
  // Counts of a file that changed while being counted say nothing.
  ExpectInputsReadAsRecorded(run);
  pacer.Finish();
  return lines;
}

}  // namespace verify
