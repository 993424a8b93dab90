#include "log_writing.h"

#include <charconv>
#include <string>

#include "cp932.h"
#include "line_pairs.h"
#include "log_header.h"
#include "texts.h"

namespace verify {
namespace {

// Log lines gathered into pieces of a useful size for the output.
class LogLines {
 public:
  explicit LogLines(LogOutput& out) : out_(out) { text_.reserve(kPieceSize + 1024); }

  void Append(std::string_view bytes) { text_.append(bytes); }
  void AppendNumber(long long number) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    text_.append(digits, end);
  }
  // After a whole line: hands the lines on once they are many.
  void LineDone() {
    if (text_.size() >= kPieceSize) Flush();
  }
  void Flush() {
    if (!text_.empty()) out_.Write(text_);
    text_.clear();
  }

 private:
  static constexpr std::size_t kPieceSize = 256u << 10;
  LogOutput& out_;
  std::string text_;
};

// One entry for each line pair of unequal length.
class ColumnLogEntries {
 public:
  static constexpr bool kLengthsOnly = true;

  explicit ColumnLogEntries(LogLines& log) : log_(log) {}

  void Equal(std::string_view a) {
    lines_done_ +=
        CountLineEnds(reinterpret_cast<const unsigned char*>(a.data()), a.size()).line_ends;
  }
  void LengthsDiffer() {
    static const std::string kEntry = cp932::Encode(texts::kColumnCountDiffers) + "\r\n";
    log_.AppendNumber(lines_done_ + 1);
    log_.Append(kEntry);
    log_.LineDone();
  }
  void LineEnd() { ++lines_done_; }

 private:
  LogLines& log_;
  LineNumber lines_done_ = 0;
};

// One entry for each differing character, with its line, case and column.
class DifferenceEntries {
 public:
  static constexpr bool kLengthsOnly = false;

  DifferenceEntries(LogLines& log, int case_lines) : log_(log), case_lines_(case_lines) {}

  void Equal(std::string_view a) {
    const auto* data = reinterpret_cast<const unsigned char*>(a.data());
    std::size_t line_start = AfterLastLineEnd(data, a.size());
    if (line_start > 0) {
      lines_done_ += CountLineEnds(data, line_start).line_ends;
      column_ = 0;
    }
    column_ += static_cast<Column>(cp932::CountChars(a.substr(line_start)));
  }
  void Chars(const cp932::Char& a, const cp932::Char& b) {
    ++column_;
    if (!cp932::SameChar(a, b)) AppendEntry(a, b);
  }
  void LengthsDiffer() {}
  void LineEnd() {
    ++lines_done_;
    column_ = 0;
  }

 private:
  void AppendEntry(const cp932::Char& a, const cp932::Char& b) {
    static const std::string kLine = cp932::Encode(texts::kEntryLine);
    static const std::string kCase = cp932::Encode(texts::kEntryCase);
    static const std::string kColumn = cp932::Encode(texts::kEntryColumn) + "\r\n";
    static const std::string kValueA = cp932::Encode(texts::kEntryValueA);
    static const std::string kValueB = cp932::Encode(texts::kEntryValueB);
    LineNumber line = lines_done_ + 1;
    // Lines 1 to k are case 1, k+1 to 2k case 2, and so on.
    LineNumber case_number = (line + case_lines_ - 1) / case_lines_;
    log_.AppendNumber(line);
    log_.Append(kLine);
    log_.AppendNumber(case_number);
    log_.Append(kCase);
    log_.AppendNumber(column_);
    log_.Append(kColumn);
    log_.Append(kValueA);
    log_.Append(a.view());
    log_.Append(kValueB);
    log_.Append(b.view());
    log_.Append("\r\n\r\n");
    log_.LineDone();
  }

  LogLines& log_;
  int case_lines_;
  LineNumber lines_done_ = 0;
  Column column_ = 0;  // of the last character passed in the current line
};

}  // namespace

void WriteColumnLog(Comparison& run, LogOutput& out) {
  LogLines log(out);
  log.Append(LogHeader(run.state.FileAPath, run.state.FileBPath));
  ColumnLogEntries entries(log);
  WalkInputs(run, entries);
  log.Append("\r\n");
  log.Flush();
}

void WriteDataLog(Comparison& run, LogOutput& out) {
  LogLines log(out);
  if (run.state.DataMatch) {
    log.Append(cp932::Encode(texts::kNoDifferences));
  } else {
    log.Append(LogHeader(run.state.FileAPath, run.state.FileBPath));
    log.Append("\r\n");
    DifferenceEntries entries(log, run.state.CaseLines);
    WalkInputs(run, entries);
  }
  log.Append("\r\n");
  log.Flush();
}

}  // namespace verify
