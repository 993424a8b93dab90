#include "comparison.h"
#include "line_pairs.h"
#include "log_header.h"
#include "marked_copy_path.h"
#include "pacer.h"
#include "recorded_inputs.h"
#include "run_failure.h"
#include "texts.h"

namespace verify {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Writes equal lines of File A to the marked copy, each ended by CR LF.
class MarkedCopySink final : public EqualLinesSink {
 public:
  explicit MarkedCopySink(OutputFile& out) : out_(out) {}

  void EqualLines(std::string_view bytes, bool crlf_only) override {
    if (crlf_only) {
      out_.Write(bytes);
      return;
    }
    while (!bytes.empty()) {
      std::size_t stop = bytes.find_first_of("\r\n");
      out_.Write(bytes.substr(0, stop));
      out_.Write(kLineEnd);
      if (stop == std::string_view::npos) return;
      bool crlf = bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n';
      bytes.remove_prefix(stop + (crlf ? 2 : 1));
    }
  }

 private:
  OutputFile& out_;
};

// The case of a line: lines 1 to k are case 1, k+1 to 2k case 2, and so on.
LineNumber CaseOf(LineNumber line, int case_lines) { return (line + case_lines - 1) / case_lines; }

void AppendDifference(LogText& log, LineNumber line, LineNumber case_number, Column column,
                      const cp932::Char& a, const cp932::Char& b) {
  static const std::string kLine = cp932::Encode(texts::kEntryLine);
  static const std::string kCase = cp932::Encode(texts::kEntryCase);
  static const std::string kColumn = cp932::Encode(texts::kEntryColumn) + "\r\n";
  static const std::string kValueA = cp932::Encode(texts::kEntryValueA);
  static const std::string kValueB = cp932::Encode(texts::kEntryValueB);
  log.AppendNumber(line);
  log.Append(kLine);
  log.AppendNumber(case_number);
  log.Append(kCase);
  log.AppendNumber(column);
  log.Append(kColumn);
  log.Append(kValueA);
  log.Append(a.view());
  log.Append(kValueB);
  log.Append(b.view());
  log.Append("\r\n\r\n");
}

// Compares one line pair whose bytes differ, character by character over
// File A's line; writes the marked line and logs each differing character.
void CompareLinePair(CompareState& state, InputFile& a, InputFile& b, OutputFile& out,
                     LineNumber line) {
  bool differs = false;
  bool b_has_more = true;  // File B's line is not used up yet
  Column column = 0;
  cp932::Char char_a, char_b;
  while (a.NextChar(char_a)) {
    ++column;
    if (b_has_more && !b.NextChar(char_b)) b_has_more = false;
    if (b_has_more && cp932::SameChar(char_a, char_b)) {
      out.Write(char_a.view());
      continue;
    }
    differs = true;
    AppendDifference(state.DiffLog, line, CaseOf(line, state.CaseLines), column, char_a,
                     b_has_more ? char_b : cp932::Char{});
    out.Write("*");
  }
  // A longer line of File B makes the pair unequal, though no column of File A differs.
  if (b_has_more && b.NextChar(char_b)) {
    differs = true;
    while (b.NextChar(char_b)) {
    }
  }
  out.Write(kLineEnd);
  if (differs) {
    state.DataMatch = false;
    ++state.DiffLineCount;
  }
}

void CompareAllLines(Comparison& run) {
  CompareState& state = run.state;
  TextFiles& files = run.files;
  OpenRecordedInputs(run);
  state.OutPath = MarkedCopyPathFor(state.FileAPath);
  // Written beside the old marked copy and put in its place once complete.
  files.OpenReplacement(state.OutPath, TextFiles::kOutput);
  InputFile& a = files.Input(TextFiles::kFileA);
  InputFile& b = files.Input(TextFiles::kFileB);
  OutputFile& out = files.Output(TextFiles::kOutput);
  MarkedCopySink equal_lines(out);
  Pacer pacer(run.services, a.size());
  LineNumber line = 0;
  while (!a.AtEnd()) {
    line += SkipEqualLines(a, b, &equal_lines, pacer);
    if (a.AtEnd()) break;
    if (b.AtEnd()) throw FileError(FileError::Kind::PastEnd, state.FileBPath);
    CompareLinePair(state, a, b, out, ++line);
    pacer.Step(a.consumed());
  }
  // Before the marked copy takes its name: a result of changed files is none.
  ExpectInputsReadAsRecorded(run);
  files.CloseFile(TextFiles::kOutput);
  files.CloseAll();
}

}  // namespace

void CompareData(Comparison& run) {
  CompareState& state = run.state;
  Services& ui = run.services;
  ui.ShowScreen(Screen::frmWork2);
  ui.PumpEvents();
  state.DataMatch = true;
  state.DiffLineCount = 0;
  state.DiffLog.Assign(LogHeader(state.FileAPath, state.FileBPath) + "\r\n");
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
