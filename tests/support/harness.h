// One run of the core against the scripted platform.
#pragma once

#include "comparison.h"
#include "fake_services.h"

namespace verify::testing {

struct Harness {
  explicit Harness(Io& io = SystemIo()) : run(ui, io) { ui.files = &run.files; }

  FakeServices ui;
  Comparison run;
};

}  // namespace verify::testing
