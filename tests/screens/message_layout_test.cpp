// Every message of the program laid out in the real message box: its lines
// break only where a sentence or a clause ends, or not at all. The tests'
// CMakeLists runs this on the common screens, at 96 DPI and scaled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <string>
#include <vector>

#include "core/text/texts.h"
#include "screens/forms/screen_fonts.h"
#include "screens/platform/clause_breaks.h"
#include "screens/platform/qt_message_boxes.h"
#include "screens/platform/qt_text.h"

namespace verify {
namespace {

// A file and the cause of its trouble, as ShowTrouble puts them.
std::string About(std::string_view message, std::string_view cause) {
  return std::string(message) +
         "\r\n/home/operator/データ/2024年度/調査票A.dat: " + std::string(cause);
}

std::vector<std::string> ProgramMessages() {
  using namespace texts;
  std::vector<std::string> messages;
  for (std::string_view text : {kEnterFileNames,      kSameFile,
                                kMarkedCopyAsInput,   kBadCaseLines,
                                kFileNotFound,        kLineCountsDiffer,
                                kAskSaveLineList,     kNameNotExact,
                                kFileANotShiftJis,    kFileBNotShiftJis,
                                kMarkedCopyBusy,      kReadFailed,
                                kFileChanged,         kMarkedCopyWriteFailed,
                                kTemporaryFileFailed, kConversionsUnavailable,
                                kOutOfMemoryMessage,  kColumnsMatch,
                                kColumnsDiffer,       kAskSaveLog,
                                kLogSaveFailed,       kLogOverRunFile,
                                kAskContinue,         kDecisionsUnreadable,
                                kChangedSinceReview,  kReconciledOverRunFile,
                                kLogOverDecisions,    kReconciledFailed,
                                kReviewOwnNotCp932,   kDecisionsSaveFailed,
                                kTooManyFiles,        kNameNotUtf8}) {
    messages.emplace_back(text);
  }
  messages.push_back(About(kLogSaveFailed, kReadOnlyFileSystem));
  messages.push_back(About(kReadFailed, kCannotRead));
  messages.push_back(About(kDecisionsUnreadable, std::string("12") + std::string(kDecisionsAtLine) +
                                                     std::string(kDecisionsOtherVersion)));
  messages.push_back(std::string(kUndecidedBefore) + "1234567" + std::string(kUndecidedAfter) +
                     "\r\n" + std::string(kAskSaveUndecided));
  messages.push_back(std::string(kReconciledWritten) + "/home/operator/データ/訂正済み_a.dat");
  return messages;
}

// Where `shown` breaks a line of `written` other than where a sentence or a
// clause ends or at a blank; empty when it breaks none there.
QString WordBrokenIn(const QString& written, const QString& shown) {
  const QStringList lines = shown.split(u'\n');
  qsizetype at = 0;
  for (const QString& line : written.split(u'\n')) {
    QString joined;
    for (;;) {
      if (at == lines.size()) return QStringLiteral("(lines lost)");
      joined += lines[at++];
      if (joined == line) break;
      if (!line.startsWith(joined)) return QStringLiteral("(text changed)");
      if (!QStringView(u"。、！？： ").contains(joined.back())) return joined;
    }
  }
  return at == lines.size() ? QString() : QStringLiteral("(lines added)");
}

TEST(MessageLayout, EveryMessageBreaksOnlyWhereASentenceOrClauseEnds) {
  QScreen* screen = QGuiApplication::primaryScreen();
  // The screen that the tests' CMakeLists asks for, where it names one.
  const QStringList configured = qEnvironmentVariable("VERIFIER_SCREEN").split(u'x');
  if (configured.size() == 2) {
    const QSizeF pixels = QSizeF(screen->geometry().size()) * screen->devicePixelRatio();
    EXPECT_NEAR(pixels.width(), configured[0].toDouble(), 1);
    EXPECT_NEAR(pixels.height(), configured[1].toDouble(), 1);
  }
  const int screen_width = screen->availableGeometry().width();
  for (const std::string& message : ProgramMessages()) {
    const QString written = DisplayText(message);
    SCOPED_TRACE(written.toStdString());
    QString shown;
    int box_width = 0, height = 0, unwrapped_height = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      shown = label->text();
      box_width = box->width();
      // The label's own layout: taller at its width than given all the
      // room it wants when it wraps a line of its own.
      height = label->heightForWidth(label->width());
      unwrapped_height = label->heightForWidth(QWIDGETSIZE_MAX);
      box->accept();
    });
    QtMessageBoxes().Run({written, MessageStyle::Warning, FromUtf8(texts::kFileErrorTitle)});
    EXPECT_EQ(WordBrokenIn(written, shown).toStdString(), "") << shown.toStdString();
    EXPECT_EQ(height, unwrapped_height) << "the box wrapped a line between any two characters";
    EXPECT_LE(box_width, screen_width);
  }
}

TEST(BrokenAfter, FillsEachLinePieceByPiece) {
  const QFontMetricsF metrics(ScreenFont(9));
  const struct {
    const char* text;
    QStringView ends;
    const char* widest_line;  // as wide as the lines may be
    const char* expected;
  } cases[] = {
      {"訂正してから、もう一度実行してください。", kClauseEnds,
       "訂正してから、もう一度実行してください。", "訂正してから、もう一度実行してください。"},
      {"訂正してから、もう一度実行してください。", kClauseEnds, "訂正してから、もう一度実行",
       "訂正してから、\nもう一度実行してください。"},
      {"行がありました。訂正してから、もう一度。", kClauseEnds, "行がありました。訂正してから、",
       "行がありました。訂正してから、\nもう一度。"},
      {"行がありました。訂正してから、もう一度。", kSentenceEnds, "行がありました。訂正してから、",
       "行がありました。\n訂正してから、もう一度。"},
      {"一。二。\n三。四。", kClauseEnds, "一。二", "一。\n二。\n三。\n四。"},
      {"--log には判定ファイルを", kClauseEnds, "--log には", "--log \nには判定ファイルを"},
      {"区切りのない長い長い文", kClauseEnds, "区切り", "区切りのない長い長い文"},
      {"長い長い長い文。短い。", kClauseEnds, "長い", "長い長い長い文。\n短い。"},
  };
  for (const auto& c : cases) {
    const qreal width = metrics.horizontalAdvance(QString::fromUtf8(c.widest_line));
    EXPECT_EQ(BrokenAfter(QString::fromUtf8(c.text), c.ends, metrics, width),
              QString::fromUtf8(c.expected))
        << c.text << " within " << c.widest_line;
  }
}

}  // namespace
}  // namespace verify
