// The result screen shows its whole summary, the question included, however
// many lines differed.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <limits>

#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ScreenRun;

TEST(ResultScreen, GrowsToShowTheWholeSummaryForAnyCount) {
  const LineNumber counts[] = {0, 1, 99999, 100000, std::numeric_limits<LineNumber>::max()};
  QSize designed;
  for (LineNumber count : counts) {
    SCOPED_TRACE(count);
    ScreenRun run;
    run.state().DataMatch = count == 0;
    run.state().DiffLineCount = count;
    run.services().ShowScreen(Screen::frmEnd);
    QWidget& screen = run.Visible(Screen::frmEnd);
    auto& summary = run.Find<QPlainTextEdit>(Screen::frmEnd, "txtEnd");
    if (count == 0) designed = screen.size();
    EXPECT_EQ(summary.verticalScrollBar()->maximum(), 0) << "part of the text is out of sight";
    EXPECT_TRUE(summary.toPlainText().contains(QString::number(count)) || count == 0);
    EXPECT_EQ(screen.width(), designed.width());
    EXPECT_GE(screen.height(), designed.height());
    for (const char* name : {"cmdYes", "cmdNo"}) {
      const QRect button = run.Find<QPushButton>(Screen::frmEnd, name).geometry();
      EXPECT_GT(button.top(), summary.geometry().bottom()) << name;
      EXPECT_LE(button.bottom(), screen.height()) << name;
    }
  }
}

}  // namespace
}  // namespace verify
