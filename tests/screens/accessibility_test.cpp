// What assistive tools read out for the boxes and buttons of every screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSet>

#include "tests/screens/screen_run.h"

namespace verify {
namespace {

using testing::ScreenRun;

// Two tests walk this list; a screen missing here is checked by neither.
constexpr Screen kScreens[] = {Screen::frmFileLoad, Screen::frmMSG,   Screen::frmWork1,
                               Screen::frmMSG2,     Screen::frmWork2, Screen::frmEnd,
                               Screen::frmEnd3};

// A control without an accessible interface reads as an empty string, so the caller's expectation
// fails instead of a null pointer being followed. Qt keeps ownership of the interface, which must
// not be deleted here.
QString Read(QWidget& control, QAccessible::Text which) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
  return accessible ? accessible->text(which) : QString();
}

TEST(Accessibility, EveryBoxAndButtonHasANameAndADescription) {
  ScreenRun run;
  for (Screen screen : kScreens) {
    run.services().LoadScreen(screen);
    QWidget& frame = *run.services().Loaded(screen);
    // Gathered by base class and through all levels below the frame, so derived and nested
    // controls count too. Other kinds of widget, such as labels, are not looked at.
    QList<QWidget*> controls;
    for (auto* button : frame.findChildren<QAbstractButton*>()) controls.append(button);
    for (auto* box : frame.findChildren<QLineEdit*>()) controls.append(box);
    for (auto* box : frame.findChildren<QPlainTextEdit*>()) controls.append(box);
    for (auto* bar : frame.findChildren<QProgressBar*>()) controls.append(bar);
    // Without controls the loop below would pass having checked nothing.
    ASSERT_FALSE(controls.isEmpty());
    // Made anew for each screen: a name may come again on another screen, but not twice on one.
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

// Each screen is told apart as a window of its own, by its caption: the
// first screen is the program's window, each later step a dialog.
TEST(Accessibility, EveryScreenIsAWindowOrADialogNamedByItsCaption) {
  ScreenRun run;
  for (Screen screen : kScreens) {
    run.services().LoadScreen(screen);
    QWidget& frame = *run.services().Loaded(screen);
    SCOPED_TRACE(frame.objectName().toStdString());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&frame);
    ASSERT_NE(accessible, nullptr);
    // Only frmFileLoad is expected as a Window; frmMSG, for example, has to report Dialog.
    EXPECT_EQ(accessible->role(),
              screen == Screen::frmFileLoad ? QAccessible::Window : QAccessible::Dialog);
    EXPECT_EQ(accessible->text(QAccessible::Name), frame.windowTitle());
    EXPECT_GT(accessible->childCount(), 0);
  }
}

// Read-only boxes are read-only and not editable, their text there to read;
// the entries are editable and not read-only.
TEST(Accessibility, ReadOnlyTextsAreReadOnlyAndEntriesEditable) {
  ScreenRun run;
  const struct {
    Screen screen;
    const char* control;
    bool read_only;
  } rows[] = {
      {Screen::frmWork1, "txtNum", true},      {Screen::frmWork2, "txtNum2", true},
      {Screen::frmEnd, "txtEnd", true},        {Screen::frmFileLoad, "txtFileAName", false},
      {Screen::frmFileLoad, "txtCase", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.control);
    run.services().LoadScreen(row.screen);
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(&run.Find<QWidget>(row.screen, row.control));
    ASSERT_NE(accessible, nullptr);
    // The role is the same for read-only boxes and entries; only the state flags below tell them
    // apart.
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    // The two flags are separate in Qt, so both are checked: a row with true expects readOnly set
    // and editable clear, a row with false the reverse.
    EXPECT_EQ(accessible->state().readOnly, row.read_only);
    EXPECT_EQ(accessible->state().editable, !row.read_only);
    ASSERT_NE(accessible->textInterface(), nullptr);
    const QString text = run.Text(row.screen, row.control);
    // The end offset is exclusive, so 0 to characterCount covers the whole text.
    EXPECT_EQ(accessible->textInterface()->text(0, accessible->textInterface()->characterCount()),
              text);
  }
  // The first row of the table has already loaded frmWork1, so its box is there to be asked.
  QAccessibleInterface* progress =
      QAccessible::queryAccessibleInterface(&run.Find<QWidget>(Screen::frmWork1, "txtNum"));
  // Offsets count UTF-16 units, not bytes: 0 to 2 gives the first two characters of the six that
  // the whole value below holds.
  EXPECT_EQ(progress->textInterface()->text(0, 2), QString::fromUtf8("現在"));
  EXPECT_EQ(progress->text(QAccessible::Value), QString::fromUtf8("現在、比較中"));
}

}  // namespace
}  // namespace verify
