// What assistive tools read out for the boxes and buttons of every screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>

#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ScreenRun;

QString Read(QWidget& control, QAccessible::Text which) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
  return accessible ? accessible->text(which) : QString();
}

TEST(Accessibility, EveryBoxAndButtonHasANameAndADescription) {
  ScreenRun run;
  for (Screen screen : {Screen::frmFileLoad, Screen::frmMSG, Screen::frmWork1, Screen::frmMSG2,
                        Screen::frmWork2, Screen::frmEnd, Screen::frmEnd3}) {
    run.services().LoadScreen(screen);
    QWidget& frame = *run.services().Loaded(screen);
    QList<QWidget*> controls;
    for (auto* button : frame.findChildren<QAbstractButton*>()) controls.append(button);
    for (auto* box : frame.findChildren<QLineEdit*>()) controls.append(box);
    for (auto* box : frame.findChildren<QPlainTextEdit*>()) controls.append(box);
    ASSERT_FALSE(controls.isEmpty());
    QSet<QString> names;
    for (QWidget* control : controls) {
      const std::string where = (frame.objectName() + "." + control->objectName()).toStdString();
      const QString name = Read(*control, QAccessible::Name);
      EXPECT_FALSE(name.isEmpty()) << where;
      EXPECT_FALSE(Read(*control, QAccessible::Description).isEmpty()) << where;
      EXPECT_FALSE(names.contains(name)) << where << " has the name of another control";
      names.insert(name);
    }
  }
}

TEST(Accessibility, TheTwoBrowseButtonsAreToldApart) {
  ScreenRun run;
  const struct {
    const char* control;
    const char* name;
  } rows[] = {
      {"cmdFileRef_0", "ファイルAを参照"}, {"cmdFileRef_1", "ファイルBを参照"},
      {"txtFileAName", "ファイルA"},       {"txtFileBName", "ファイルB"},
      {"txtCase", "1ケースの行数"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Read(run.Find<QWidget>(Screen::frmFileLoad, row.control), QAccessible::Name),
              QString::fromUtf8(row.name))
        << row.control;
  }
}

}  // namespace
}  // namespace verify
