// One run of the core against the scripted platform.
#pragma once

#include <string>

#include "core/run/comparison.h"
#include "core/run/recorded_inputs.h"
#include "core/run/run_logs.h"
#include "tests/support/fake_services.h"

namespace verify::testing {

// Stores the two paths and lines per case and records both files, as the
// input check leaves them for the later stages.
inline void StoreInputs(Comparison& run, const std::string& a, const std::string& b,
                        int case_lines = 1) {
  run.state.FileAPath = a;
  run.state.FileBPath = b;
  run.state.CaseLines = case_lines;
  run.files.OpenInput(a, TextFiles::kFileA);
  run.files.OpenInput(b, TextFiles::kFileB);
  RecordOpenInputs(run);
  run.files.CloseAll();
}

struct Harness {
  // The walks hand parts to workers however busy the machine is, so that
  // the workers' ways are tested, under the sanitizers too.
  explicit Harness(Io& io = SystemIo()) : run(ui, io) {
    run.walk.spare_cores = [] { return 14; };
  }

  FakeServices ui;
  Comparison run;
};

// What saving a log would write, as `write` makes it.
inline std::string LogContent(Comparison& run, void (*write)(Comparison&, LogOutput&)) {
  struct Collected final : LogOutput {
    std::string bytes;
    void Write(std::string_view piece) override { bytes.append(piece); }
  } out;
  write(run, out);
  return out.bytes;
}

}  // namespace verify::testing
