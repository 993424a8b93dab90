/*
 * Puts up real modal message boxes and checks the icon, captions, text, width and answer for each
 * style. Every case first arms a zero timer and then calls Run, which blocks while the box is up;
 * the timer fires during that wait, copies what the box shows into local variables and dismisses
 * it. The expectations come after Run has returned and use those copies, not the box.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "screens/platform/qt_message_boxes.h"

namespace verify {
namespace {

enum class Operator { Enter, Escape, CloseCommand, ClickSecond };

struct Case {
  MessageStyle style;
  Operator does;
  Answer expected;
};

// The real message box, answered by keys and clicks once it is up.
TEST(QtMessageBoxes, ButtonsIconAndAnswersFollowTheStyle) {
  // Only a question has a Cancel button, so Escape and the close command give Cancel there. The
  // other styles have OK alone, and every way out of them gives OK.
  const Case cases[] = {
      {MessageStyle::Question, Operator::Enter, Answer::OK},
      {MessageStyle::Question, Operator::Escape, Answer::Cancel},
      {MessageStyle::Question, Operator::CloseCommand, Answer::Cancel},
      {MessageStyle::Question, Operator::ClickSecond, Answer::Cancel},
      {MessageStyle::Warning, Operator::Enter, Answer::OK},
      {MessageStyle::Warning, Operator::Escape, Answer::OK},
      {MessageStyle::Warning, Operator::CloseCommand, Answer::OK},
      {MessageStyle::Information, Operator::Escape, Answer::OK},
      {MessageStyle::Information, Operator::CloseCommand, Answer::OK},
  };
  for (const Case& c : cases) {
    // The last digit of the trace is the Operator, counted from 0: a number ending in 3 is
    // ClickSecond. The tens are the style.
    SCOPED_TRACE(static_cast<int>(c.style) * 10 + static_cast<int>(c.does));
    // No case expects these starting values, so a callback that read nothing fails the checks
    // below.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString text;
    int width = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Returns from the lambda only, not from the test.
      ASSERT_NE(box, nullptr);
      icon = box->icon();
      text = box->text();
      width = box->width();
      for (QAbstractButton* button : box->buttons()) buttons.append(button->text());
      switch (c.does) {
        case Operator::Enter:
          QTest::keyClick(box, Qt::Key_Return);
          break;
        case Operator::Escape:
          QTest::keyClick(box, Qt::Key_Escape);
          break;
        case Operator::CloseCommand:
          box->close();
          break;
        case Operator::ClickSecond:
          // The second argument of value() is the fallback: a box with a single button gets that
          // one clicked.
          box->buttons().value(1, box->buttons().value(0))->click();
          break;
      }
    });
    QtMessageBoxes boxes;
    // Longer than the text and the buttons need.
    const QString title = QString::fromUtf8("ファイル名が入力されていません。").repeated(3);
    EXPECT_EQ(boxes.Run({"line 1\nline 2", c.style, title}), c.expected);
    EXPECT_EQ(text, "line 1\nline 2");
    EXPECT_GT(width, 100 + QFontMetrics(QApplication::font()).horizontalAdvance(title))
        << "room for the title and the buttons of the frame";
    const QMessageBox::Icon expected_icon =
        c.style == MessageStyle::Question  ? QMessageBox::Question
        : c.style == MessageStyle::Warning ? QMessageBox::Warning
                                           : QMessageBox::Information;
    EXPECT_EQ(icon, expected_icon);
    const QStringList expected_buttons = c.style == MessageStyle::Question
                                             ? QStringList{"OK", QString::fromUtf8("キャンセル")}
                                             : QStringList{"OK"};
    EXPECT_EQ(buttons, expected_buttons);
  }
}

}  // namespace
}  // namespace verify
