// Times the review window on a pair: from its opening to its first rows
// shown, to its index complete while the list is walked down, to the end of
// that walk, and the walk's longest step; then the index built again alone,
// with no window reading it. Prints the peak resident memory with them.
//
//   QT_QPA_PLATFORM=offscreen review_bench FILE_A FILE_B
#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/review/review.h"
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

  // Down the list while the index grows, a page at a time; the index is
  // complete when the reconciled file may be saved.
  auto* save = window.findChild<QWidget*>(QStringLiteral("cmdSaveReconciled"));
  double indexed = -1;
  double longest_step = 0;
  int steps = 0;
  for (int row = 0;; row += 40) {
    if (indexed < 0 && save->isEnabled()) indexed = MillisecondsSince(start);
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
  const double walked = MillisecondsSince(start);
  const long rss_walked = PeakKibibytes();
  window.close();

  // The index alone, without a window that reads it.
  const Clock::time_point alone = Clock::now();
  {
    verify::Review review(run.files.io(), verify::ReviewedPair::Of(run.state), run.review);
    while (!review.progress().done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double indexed_alone = MillisecondsSince(alone);
  std::printf("first rows shown  %8.1f ms (peak RSS then %ld MiB)\n", first_rows, rss_first / 1024);
  std::printf("index complete    %8.1f ms, %d rows\n", indexed, list->model().rowCount());
  std::printf("list walked       %8.1f ms, longest step %.1f ms over %d steps\n", walked,
              longest_step, steps);
  std::printf("index alone       %8.1f ms\n", indexed_alone);
  std::printf("peak RSS          %8ld MiB by the walk's end\n", rss_walked / 1024);
  return 0;
}
