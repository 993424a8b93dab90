#include <algorithm>

#include "comparison.h"
#include "line_pairs.h"
#include "marked_copy_path.h"
#include "marking.h"
#include "run_failure.h"

namespace verify {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Writes File A's bytes with every line end as CR LF: as they are up to the
// first that is not, and from there copied straight into the output's
// buffer, each bare line end made CR LF.
void WriteWithCrLf(OutputFile& out, std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t as_is = FindBareLineEnd(data, bytes.size());
  out.Write(bytes.substr(0, as_is));
  constexpr std::size_t kPiece = 32u << 10;
  for (std::size_t at = as_is; at < bytes.size();) {
    // A piece ends after a line end, so that no CR LF is cut in two.
    std::size_t end = std::min(bytes.size(), at + kPiece);
    if (std::size_t cut = AfterLastLineEnd(data + at, end - at); end < bytes.size() && cut > 0) {
      end = at + cut;
      if (bytes[end - 1] == '\r' && bytes[end] == '\n') ++end;
    }
    out.Took(CopyWithCrLf(data + at, end - at, out.Room(2 * (end - at) + 16)));
    at = end;
  }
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
  void Paired(const same_layout::Chars& chars) {
    line_differs_ |= chars.differing != 0;
    out_.Took(marking::Write(chars, out_.Room(64)));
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
  files.OpenReplacement(state.OutPath, TextFiles::kOutput, FileRole::MarkedCopy,
                        state.FileASeen.mode);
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
