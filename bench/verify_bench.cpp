// Runs the stages of a comparison headless on two files: every message box
// answered OK, no log saved. Prints each stage's time in seconds. With
// "save", runs the data comparison and then times saving its log as LOG, in
// code page 932 or UTF-8. With "list", for a pair whose line counts differ,
// times the line counts and then saving the list of the lines that one file
// has and the other lacks as LOG.
//
//   verify_bench lines|columns|data|all FILE_A FILE_B
//   verify_bench save FILE_A FILE_B LOG [shift_jis|utf-8]
//   verify_bench list FILE_A FILE_B LOG
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/run/comparison.h"
#include "core/run/log_saving.h"
#include "core/run/recorded_inputs.h"
#include "core/run/run_logs.h"
#include "core/text/texts.h"
#include "tests/support/quiet_services.h"

namespace {

using namespace verify;

// What the input check would have stored.
void StoreInputs(Comparison& run, const char* a, const char* b) {
  run.state.FileAPath = a;
  run.state.FileBPath = b;
  run.state.CaseLines = 1;
  run.files.OpenInput(a, TextFiles::kFileA);
  run.files.OpenInput(b, TextFiles::kFileB);
  RecordOpenInputs(run);
  run.files.CloseAll();
}
using testing::ProgramEnded;
using testing::QuietServices;

// Prints the messages the stages showed since the last call.
void PrintMessages(QuietServices& ui) {
  for (const std::string& message : ui.messages) std::fprintf(stderr, "%s\n", message.c_str());
  ui.messages.clear();
}

// A stage that ends the program, as the column check does where lengths
// differ, is timed too; the stages after it do not run.
template <typename Stage>
void Time(const char* name, QuietServices& ui, Stage stage) {
  auto start = std::chrono::steady_clock::now();
  auto print = [&] {
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    PrintMessages(ui);
    std::printf("%-8s %.3f s\n", name, took.count());
  };
  try {
    stage();
  } catch (const ProgramEnded&) {
    print();
    throw;
  }
  print();
}

int Run(Comparison& run, QuietServices& ui, std::string_view which, const char* a, const char* b,
        const char* log, int log_type) {
  bool all = which == "all";
  if (which == "list") {
    // The list is not saved here: the dialog is cancelled, the run ends.
    try {
      Time("lines", ui, [&] { CheckInput(run, a, b, ""); });
      std::fputs("the line counts agree: no list\n", stderr);
      return 2;
    } catch (const ProgramEnded&) {
    }
    QuietServices list_ui;
    Comparison list_run(list_ui);
    StoreInputs(list_run, a, b);
    list_ui.dialog.save_as = log;
    Time("list", list_ui, [&] { SaveLogAs(list_run, WriteLineListLog, TextFiles::kOutput, true); });
    return list_run.state.LogSaveFailed ? 2 : 0;
  }
  if (which == "save") {
    StoreInputs(run, a, b);
    CompareData(run);
    ComposeSummary(run);
    PrintMessages(ui);
    ui.dialog.save_as = log;
    ui.dialog.save_type = log_type;
    Time("save", ui, [&] { SaveDiffLog(run); });
    return run.state.LogSaveFailed ? 2 : 0;
  }
  if (all || which == "lines") {
    // As the batch mode runs them: the three stages' reading at once.
    run.compare_ahead = all;
    bool passed = false;
    Time("lines", ui, [&] { passed = CheckInput(run, a, b, ""); });
    if (!passed) return 2;
  } else {
    StoreInputs(run, a, b);
  }
  if (all || which == "columns") Time("columns", ui, [&] { CheckColumnCounts(run); });
  if (all || which == "data") {
    Time("data", ui, [&] { CompareData(run); });
    ComposeSummary(run);
    std::printf("differing lines %lld\n", static_cast<long long>(run.state.DiffLineCount));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view which = argc >= 4 ? argv[1] : "";
  bool save = (which == "save" && (argc == 5 || argc == 6)) || (which == "list" && argc == 5);
  std::string_view encoding = argc == 6 ? argv[5] : "shift_jis";
  save = save && (encoding == "shift_jis" || encoding == "utf-8");
  if (!save && (argc != 4 ||
                (which != "lines" && which != "columns" && which != "data" && which != "all"))) {
    std::fputs(
        "usage: verify_bench lines|columns|data|all FILE_A FILE_B\n"
        "       verify_bench save FILE_A FILE_B LOG [shift_jis|utf-8]\n"
        "       verify_bench list FILE_A FILE_B LOG\n",
        stderr);
    return 1;
  }
  QuietServices ui;
  Comparison run(ui);
  try {
    return Run(run, ui, which, argv[2], argv[3], save ? argv[4] : nullptr,
               encoding == "utf-8" ? texts::kLogFilterUtf8 : 1);
  } catch (const ProgramEnded&) {
    PrintMessages(ui);
    std::fputs("the program would end here\n", stderr);
    return 2;
  }
}
