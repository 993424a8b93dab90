#include "comparison.h"
#include "line_pairs.h"
#include "marked_copy_path.h"
#include "run_failure.h"

namespace verify {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Writes File A's bytes with every line end as CR LF: in stretches between
// the line ends that are not CR LF already.
void WriteWithCrLf(OutputFile& out, std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t from = 0;
  for (std::size_t at = 0;;) {
    at += FindLineEnd(data + at, bytes.size() - at);
    if (at == bytes.size()) break;
    if (line_pairs::LineEndSize(bytes, at) == 2) {
      at += 2;
      continue;
    }
    out.Write(bytes.substr(from, at - from));
    out.Write(kLineEnd);
    from = ++at;
  }
  out.Write(bytes.substr(from));
}

// Writes the marked copy and counts the line pairs that differ.
class MarkedCopy {
 public:
  static constexpr bool kLengthsOnly = false;

  explicit MarkedCopy(OutputFile& out) : out_(out) {}

  void Equal(std::string_view a) { WriteWithCrLf(out_, a); }
  void Chars(const cp932::Char& a, const cp932::Char& b) {
    if (cp932::SameChar(a, b)) {
      out_.Write(a.view());
    } else {
      out_.Write("*");
      line_differs_ = true;
    }
  }
  // A longer line of File B makes the pair unequal, though no column of File A differs.
  void LengthsDiffer() { line_differs_ = true; }
  void LineEnd() {
    out_.Write(kLineEnd);
    differing_lines += line_differs_;
    line_differs_ = false;
  }

  LineNumber differing_lines = 0;

 private:
  OutputFile& out_;
  bool line_differs_ = false;
};

void CompareAllLines(Comparison& run) {
  CompareState& state = run.state;
  TextFiles& files = run.files;
  state.OutPath = MarkedCopyPathFor(state.FileAPath);
  // Written beside the old marked copy and put in its place once complete;
  // no more readable than File A.
  files.OpenReplacement(state.OutPath, TextFiles::kOutput, state.FileASeen.mode);
  MarkedCopy marked_copy(files.Output(TextFiles::kOutput));
  // Checks the inputs before the marked copy takes its name: a result of
  // changed files is none.
  WalkInputs(run, marked_copy);
  files.CloseFile(TextFiles::kOutput);
  state.DiffLineCount = marked_copy.differing_lines;
  state.DataMatch = marked_copy.differing_lines == 0;
}

}  // namespace

void CompareData(Comparison& run) {
  CompareState& state = run.state;
  Services& ui = run.services;
  ui.ShowScreen(Screen::frmWork2);
  ui.PumpEvents();
  state.DataMatch = true;
  state.DiffLineCount = 0;
  try {
    CompareAllLines(run);
  } catch (const FileError& failure) {
    EndRunAfterFailure(run, failure);
  }
  state.Outcome = state.DataMatch ? RunOutcome::NoDifference : RunOutcome::Differences;
  ui.HideScreen(Screen::frmWork2);
  ui.SetBusy(false);
  ui.LoadScreen(Screen::frmEnd);
  ui.ShowScreen(Screen::frmEnd);
}

}  // namespace verify
