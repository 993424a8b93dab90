// A run that makes the marked copy while it counts the lines ends as the
// run that reads the files once for each stage: the same messages, counts,
// files and marked copy, for pairs that pass every stage and for pairs that
// stop at the line counts or at the lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::Harness;
using testing::ProgramEnded;
using testing::ReadFile;
using testing::TempFolder;

struct Ending {
  std::vector<std::string> calls;  // without pumps and progress, which pacing decides
  LineNumber file_a_lines = -1, file_b_lines = -1, differing_lines = -1, differing_chars = -1;
  bool columns_match = false;
  std::vector<std::string> entries;
  std::string marked_copy;

  bool operator==(const Ending&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ending& ending) {
  for (const std::string& call : ending.calls) out << call << "\n";
  return out << "lines " << ending.file_a_lines << " and " << ending.file_b_lines << ", differing "
             << ending.differing_lines << " in " << ending.differing_chars << " characters"
             << ", columns match " << ending.columns_match << ", copy [" << ending.marked_copy
             << "]";
}

// The stages as the batch mode takes them, a log declined wherever one is offered.
Ending RunStages(TempFolder& folder, const std::string& a, const std::string& b, bool ahead) {
  std::string path_a = folder.Write("a.txt", a);
  std::string path_b = folder.Write("b.txt", b);
  folder.Write("cmp_out.txt", "earlier");
  Harness h;
  h.run.compare_ahead = ahead;
  h.ui.answers = {Answer::Cancel};
  try {
    if (CheckInput(h.run, path_a, path_b, "1")) {
      CheckColumnCounts(h.run);
      CompareData(h.run);
    }
  } catch (const ProgramEnded&) {
  }
  Ending ending;
  for (std::string& call : h.ui.calls) {
    if (call != "pump" && !call.starts_with("progress")) ending.calls.push_back(std::move(call));
  }
  ending.file_a_lines = h.run.state.FileALines;
  ending.file_b_lines = h.run.state.FileBLines;
  ending.differing_lines = h.run.state.DiffLineCount;
  ending.differing_chars = h.run.state.DiffCharCount;
  ending.columns_match = h.run.state.ColsMatch;
  ending.entries = folder.Entries();
  ending.marked_copy = ReadFile(folder / "cmp_out.txt");
  EXPECT_FALSE(h.run.files.AnyOpen());
  return ending;
}

TEST(CompareAhead, EndsAsTheStagesReadingInTurn) {
  const std::string kanji = cp932::Encode("漢字");
  const std::string long_line(3u << 20, 'x');  // longer than a walk's window
  std::string many_lines;
  for (int i = 0; i < 100000; ++i) many_lines += "line " + std::to_string(i) + "\r\n";
  std::string one_differs = many_lines;
  one_differs[many_lines.size() / 2] = '#';
  // Characters differing all over, several in one line, for each worker's part.
  std::string many_differ = many_lines;
  for (std::size_t at = 3; at < many_differ.size(); at += 9973) {
    if (many_differ[at] != '\r' && many_differ[at] != '\n') many_differ[at] = '#';
  }
  many_differ.replace(0, 4, "####");
  const struct {
    const char* name;
    std::string a, b;
  } pairs[] = {
      {"identical", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"empty", "", ""},
      {"File B empty", "a\r\n", ""},
      {"File A empty", "", "a\r\n"},
      {"no last line end", "a\r\nb", "a\r\nb"},
      {"last line end in File B only", "a\r\nb", "a\r\nb\r\n"},
      {"line ends of other kinds", "a\r\nb\r\n", "a\nb\n"},
      {"CR alone", "a\rb\r", "a\r\nb\n"},
      {"characters differ", "abc\r\n" + kanji + "\r\n", "abd\r\n" + kanji + "\r\n"},
      {"last line missing", "a\r\nb\r\nc\r\n", "a\r\nb\r\n"},
      {"line added at the end", "a\r\nb\r\n", "a\r\nb\r\nc\r\n"},
      {"line skipped", "a\r\nbb\r\nccc\r\n", "a\r\nccc\r\n"},
      {"lengths differ", "a\r\nbb\r\nc\r\n", "a\r\nb\r\nc\r\n"},
      {"File B's line longer", "a\r\nb\r\nc\r\n", "a\r\nbb\r\nc\r\n"},
      {"lengths differ on the last line", "a\r\nbb", "a\r\nb"},
      {"lengths and line counts differ", "a\r\nbb\r\nc\r\n", "a\r\nb\r\n"},
      {"bytes differ, characters as many", "x" + kanji + "\r\n", "xyz" + kanji.substr(2) + "\r\n"},
      {"many lines, one differs", many_lines, one_differs},
      {"many lines, many characters differ", many_lines, many_differ},
      {"many lines, the last missing", many_lines, many_lines.substr(0, many_lines.size() - 14)},
      {"long line", long_line + "\r\nz\r\n", long_line + "\r\nz\r\n"},
      {"long line differing in length", long_line + "\r\n", long_line + "y\r\n"},
      {"long line last, no line end", "a\r\n" + long_line, "a\r\n" + long_line},
  };
  for (const auto& pair : pairs) {
    TempFolder folder;
    Ending staged = RunStages(folder, pair.a, pair.b, false);
    Ending ahead = RunStages(folder, pair.a, pair.b, true);
    EXPECT_EQ(ahead, staged) << pair.name;
  }
}

}  // namespace
}  // namespace verify
