/*
 * Writes the logs of a run by reading both inputs anew through ReadInputs, which opens, checks and
 * closes them around the log writer. The public functions hand their writer to WriteFromInputs;
 * the data log does so only where the comparison found differences.
 */
#include "core/run/run_logs.h"

#include "core/logs/line_list_log.h"
#include "core/run/run_inputs.h"

namespace verify {
namespace {

// Has `write` make its log of the run's inputs, opened and checked around it.
void WriteFromInputs(Comparison& run, LogOutput& out,
                     void (*write)(const LogInputs& inputs, LogOutput& out)) {
  const CompareState& state = run.state;
  ReadInputs(run, [&](InputFile& a, InputFile& b, Pacer& pacer) {
    write({a, b, pacer, run.walk, state.FileAPath, state.FileBPath, state.CaseLines}, out);
  });
}

}  // namespace

void WriteLineListLog(Comparison& run, LogOutput& out) {
  WriteFromInputs(run, out,
                  [](const LogInputs& inputs, LogOutput& out) { WriteLineListLog(inputs, out); });
}

// WriteColumnLog is overloaded; the parameter type of WriteFromInputs picks the one that takes
// LogInputs.
void WriteColumnLog(Comparison& run, LogOutput& out) { WriteFromInputs(run, out, WriteColumnLog); }

void WriteDataLog(Comparison& run, LogOutput& out) {
  // With DataMatch set, neither input is opened.
  if (run.state.DataMatch) {
    WriteNoDifferenceLog(out);
  } else {
    WriteFromInputs(run, out, WriteDataLog);
  }
}

}  // namespace verify
