// Runs the stages of a comparison headless on two files: every message box
// answered OK, no log saved. Prints each stage's time in seconds.
//
//   verify_bench [lines|columns|data|all] FILE_A FILE_B
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "comparison.h"
#include "recorded_inputs.h"

namespace {

using namespace verify;

// A save dialog that is always cancelled, so no log is written.
class CancelledDialog final : public CommonDialog {
 public:
  bool ShowOpen() override { return false; }
  bool ShowSave() override { return false; }
};

class HeadlessServices final : public Services {
 public:
  Answer ShowMessage(std::string_view prompt, MessageStyle, std::string_view title) override {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(prompt.size()), prompt.data());
    return Answer::OK;
  }
  void SetBusy(bool) override {}
  void PumpEvents() override {}
  void ShowProgress(double) override {}
  void LoadScreen(Screen) override {}
  void ShowScreen(Screen) override {}
  void HideScreen(Screen) override {}
  void UnloadScreen(Screen) override {}
  CommonDialog& cd1() override { return dialog_; }

  TextFiles* files = nullptr;

 protected:
  // A stage that ends the program makes the measurement void.
  void EndProgramNow() override {
    if (files) files->CloseAll();
    std::fputs("the program would end here\n", stderr);
    std::exit(2);
  }

 private:
  CancelledDialog dialog_;
};

template <typename Stage>
void Time(const char* name, Stage stage) {
  auto start = std::chrono::steady_clock::now();
  stage();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%-8s %.3f s\n", name, took.count());
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view which = argc == 4 ? argv[1] : "";
  if (which != "lines" && which != "columns" && which != "data" && which != "all") {
    std::fputs("usage: verify_bench lines|columns|data|all FILE_A FILE_B\n", stderr);
    return 1;
  }
  HeadlessServices ui;
  Comparison run(ui);
  ui.files = &run.files;
  bool all = which == "all";
  if (all || which == "lines") {
    bool passed = false;
    Time("lines", [&] { passed = CheckInput(run, argv[2], argv[3], ""); });
    if (!passed) return 2;
  } else {
    // What the input check would have stored.
    run.state.FileAPath = argv[2];
    run.state.FileBPath = argv[3];
    run.state.CaseLines = 1;
    run.files.OpenInput(argv[2], TextFiles::kFileA);
    run.files.OpenInput(argv[3], TextFiles::kFileB);
    RecordOpenInputs(run);
    run.files.CloseAll();
  }
  if (all || which == "columns") Time("columns", [&] { CheckColumnCounts(run); });
  if (all || which == "data") {
    Time("data", [&] { CompareData(run); });
    ComposeSummary(run);
    std::printf("differing lines %lld\n", static_cast<long long>(run.state.DiffLineCount));
  }
  return 0;
}
