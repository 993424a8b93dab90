// The result screen shows its whole summary, the question included, however
// many lines differed.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <limits>
#include <map>

#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ScreenRun;

TEST(ResultScreen, GrowsToShowTheWholeSummaryForAnyCount) {
  // Zero is the case without differences, 99999 and 100000 lie on either side of a sixth digit,
  // and the largest LineNumber has the most digits to fit.
  const LineNumber counts[] = {0, 1, 99999, 100000, std::numeric_limits<LineNumber>::max()};
  // Set in the pass for count 0 and compared with in the later ones, so 0 has to stay first in
  // counts.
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
    // A scroll bar whose maximum is 0 has nowhere to scroll, so all the text is in view.
    EXPECT_EQ(summary.verticalScrollBar()->maximum(), 0) << "part of the text is out of sight";
    // For zero DataMatch is true, and the summary need not name a number.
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

// Where lines differed, the review is offered below the answers, which keep
// their places and sizes; the screen grows down for it.
TEST(ResultScreen, OffersTheReviewOnlyWhereLinesDiffered) {
  // Both maps are keyed by whether lines differed. Each pass fills its own entry, and the two are
  // compared after the loop.
  std::map<bool, std::map<QString, QRect>> placed;
  std::map<bool, QSize> sizes;
  for (bool differed : {false, true}) {
    ScreenRun run;
    run.state().DataMatch = !differed;
    run.state().DiffLineCount = differed ? 3 : 0;
    run.services().ShowScreen(Screen::frmEnd);
    sizes[differed] = run.Visible(Screen::frmEnd).size();
    auto& review = run.Find<QPushButton>(Screen::frmEnd, "cmdReview");
    EXPECT_EQ(review.isVisible(), differed);
    for (const char* name : {"txtEnd", "cmdYes", "cmdNo"}) {
      placed[differed][name] = run.Find<QWidget>(Screen::frmEnd, name).geometry();
    }
    if (differed) {
      EXPECT_EQ(review.text(), "違いを確認する");
      // Relies on the loop above having stored cmdYes: operator[] on a missing name would give an
      // empty QRect with bottom -1, and this check would pass without comparing anything.
      EXPECT_GT(review.geometry().top(), placed[differed]["cmdYes"].bottom());
      EXPECT_LE(review.geometry().bottom(), sizes[differed].height());
    }
  }
  EXPECT_EQ(placed[true], placed[false]);
  EXPECT_EQ(sizes[true].width(), sizes[false].width());
  EXPECT_GT(sizes[true].height(), sizes[false].height());
}

}  // namespace
}  // namespace verify
