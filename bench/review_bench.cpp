// Times the review window on a pair: from its opening to its first rows
// shown, to its index complete, and the longest step of a walk down the
// whole list; prints the peak resident memory with them.
//
//   QT_QPA_PLATFORM=offscreen review_bench FILE_A FILE_B
#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/run/recorded_inputs.h"
#include "screens/forms/program.h"
#include "screens/forms/screen_fonts.h"
#include "screens/platform/program_end.h"
#include "screens/platform/qt_file_dialogs.h"
#include "screens/platform/qt_message_boxes.h"
#include "screens/review/difference_list.h"
#include "screens/review/review_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long PeakKibibytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: review_bench FILE_A FILE_B\n");
    return 2;
  }
  QApplication app(argc, argv);
  verify::QtMessageBoxes messages;
  verify::QtFileDialogs dialogs;
  verify::ExitProcess end;
  verify::Program program(messages, dialogs, end);
  verify::Comparison& run = program.run();
  // As the input check leaves the pair for the later stages.
  run.state.FileAPath = argv[1];
  run.state.FileBPath = argv[2];
  run.state.CaseLines = 1;
  run.files.OpenInput(argv[1], verify::TextFiles::kFileA);
  run.files.OpenInput(argv[2], verify::TextFiles::kFileB);
  verify::RecordOpenInputs(run);
  run.files.CloseAll();

  QFont font = verify::DefaultScreenFont();
  font.setPointSizeF(12);
  const Clock::time_point start = Clock::now();
  verify::ReviewWindow window(run, font);
  window.show();
  auto* list = window.findChild<verify::DifferenceList*>(QStringLiteral("lstDifferences"));
  while (window.CurrentRow() < 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  QApplication::processEvents();  // drawn
  const double first_rows = MillisecondsSince(start);
  const long rss_first = PeakKibibytes();

  // Down the list while the index grows, a page at a time.
  double longest_step = 0;
  int steps = 0;
  for (int row = 0;; row += 40) {
    auto* save = window.findChild<QWidget*>(QStringLiteral("cmdSaveReconciled"));
    const int rows = list->model().rowCount();
    if (row >= rows) {
      if (save->isEnabled()) break;
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
      row -= 40;
      continue;
    }
    const Clock::time_point step = Clock::now();
    window.GoToRow(row);
    QApplication::processEvents();
    longest_step = std::max(longest_step, MillisecondsSince(step));
    ++steps;
    // A jump of a tenth of the rows now and then, as a drag of the scroll bar would.
    if (steps % 1000 == 0) row += rows / 10;
  }
  const double indexed = MillisecondsSince(start);
  std::printf("first rows shown  %8.1f ms (peak RSS then %ld MiB)\n", first_rows, rss_first / 1024);
  std::printf("index complete    %8.1f ms, %d rows\n", indexed, list->model().rowCount());
  std::printf("longest step      %8.1f ms over %d steps\n", longest_step, steps);
  std::printf("peak RSS          %8ld MiB\n", PeakKibibytes() / 1024);
  return 0;
}
