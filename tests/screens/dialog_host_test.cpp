/*
 * Tests how description and pattern pairs become Qt filters, and how DialogHost turns the settings
 * it holds into requests for a file dialog. Scripted dialogs take the place of real ones: a test
 * queues the answers, calls ShowOpen or ShowSave, then reads what the host kept and what each
 * request in dialogs.shown carried. FilterIndex counts from one and selected_filter from zero, so
 * the shift is checked in both directions.
 */
#include "screens/platform/dialog_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/texts.h"
#include "screens/platform/name_filters.h"
#include "tests/screens/scripted_platform.h"

namespace verify {
namespace {

TEST(NameFilters, TurnsDescriptionPatternPairsIntoQtFilters) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  // A pattern already written in the description appears once in the result, semicolons become
  // spaces, and *.* becomes *. A last description without a pattern is dropped, and a pattern
  // without a description stands alone.
  const Case cases[] = {
      {"", {}},
      {"Text (*.txt)|*.txt", {"Text (*.txt)"}},
      {"Text|*.txt", {"Text (*.txt)"}},
      {"Data|*.dat;*.txt", {"Data (*.dat *.txt)"}},
      {"All (*.*)|*.*", {"All (*)"}},
      {"A|*.a|dangling", {"A (*.a)"}},
      {"|*.log", {"*.log"}},
  };
  for (const Case& c : cases) EXPECT_EQ(NameFilters(c.filter), c.expected) << c.filter;

  EXPECT_EQ(NameFilters(texts::kOpenFilter),
            (QStringList{QString::fromUtf8("データファイル (*.dat)"),
                         QString::fromUtf8("テキストファイル (*.txt)"),
                         QString::fromUtf8("すべてのファイル (*)")}));
}

TEST(DialogHost, StartsEmptyAndKeepsItsSettingsAcrossDialogs) {
  testing::ScriptedDialogs dialogs;
  DialogHost cd1(dialogs);
  EXPECT_EQ(cd1.FileName, "");
  EXPECT_EQ(cd1.Filter, "");

  cd1.Filter = "A|*.a|B|*.b";
  cd1.FilterIndex = 2;
  // The chosen type 0 comes back as FilterIndex 0 + 1 = 1, replacing the 2 set above.
  dialogs.ThenChoose("/data/x.b", 0);
  EXPECT_TRUE(cd1.ShowOpen());
  EXPECT_EQ(cd1.FileName, "/data/x.b");
  EXPECT_EQ(cd1.FilterIndex, 1) << "the type chosen last";

  // A later save that sets only the name offers the same list.
  cd1.FileName = "log.txt";
  dialogs.ThenCancel();
  EXPECT_FALSE(cd1.ShowSave({}));
  EXPECT_EQ(cd1.FileName, "log.txt") << "a cancelled dialog leaves the name as it was";

  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].kind, FileDialogRequest::Kind::Open);
  // FilterIndex was 2 when this dialog opened, hence 2 - 1 = 1. The save after it started from 1
  // and so sends 0.
  EXPECT_EQ(dialogs.shown[0].selected_filter, 1);
  EXPECT_EQ(dialogs.shown[0].file_name, "");
  EXPECT_EQ(dialogs.shown[1].kind, FileDialogRequest::Kind::Save);
  EXPECT_EQ(dialogs.shown[1].name_filters, (QStringList{"A (*.a)", "B (*.b)"}));
  EXPECT_EQ(dialogs.shown[1].selected_filter, 0);
  EXPECT_EQ(dialogs.shown[1].file_name, "log.txt");
}

// The caller's refusal is asked in the open dialog, of the name as bytes.
TEST(DialogHost, ASaveDialogAsksTheCallerWhetherANameIsRefused) {
  testing::ScriptedDialogs dialogs;
  DialogHost cd1(dialogs);
  cd1.FileName = "log.txt";
  // Two choices for one dialog: the callback refuses the .dat name, so the second choice is taken
  // without another request.
  dialogs.ThenChoose(QString::fromUtf8("/データ/a.dat"));
  dialogs.ThenChoose(QString::fromUtf8("/データ/log.txt"));
  std::vector<std::string> asked;
  EXPECT_TRUE(cd1.ShowSave([&](const std::string& path) {
    asked.push_back(path);
    return path.ends_with(".dat");
  }));
  EXPECT_EQ(asked, (std::vector<std::string>{"/データ/a.dat", "/データ/log.txt"}));
  EXPECT_EQ(cd1.FileName, "/データ/log.txt");
  EXPECT_EQ(dialogs.shown.size(), 1u) << "the same dialog throughout";
}

TEST(DialogHost, FilterIndexBelowOneSelectsTheFirstType) {
  testing::ScriptedDialogs dialogs;
  DialogHost cd1(dialogs);
  cd1.Filter = "A|*.a|B|*.b";
  dialogs.ThenCancel();
  // FilterIndex is left unset here; its starting value has to come out as 0, the first type, and
  // not as a negative index.
  cd1.ShowOpen();
  EXPECT_EQ(dialogs.shown.at(0).selected_filter, 0);
}

}  // namespace
}  // namespace verify
