#include "core/logs/log_writing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/io/output_file.h"
#include "core/logs/log_encoding.h"
#include "core/logs/log_header.h"
#include "core/logs/log_lines.h"
#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "core/walk/line_pairs.h"
#include "core/walk/parallel_walk.h"

namespace verify {
namespace {

// One entry for each line pair of unequal length.
class ColumnLogEntries {
 public:
  static constexpr bool kLengthsOnly = true;

  explicit ColumnLogEntries(LogLines& log) : log_(log) {}

  void Equal(const EqualStretch& stretch) { lines_done_ += stretch.LineEnds(); }
  void LengthsDiffer() {
    char* at = LogLines::ToDigits(log_.EntryStart(), lines_done_ + 1);
    log_.EntryDone(LogLines::Put(at, entry_));
  }
  void LineEnd() { ++lines_done_; }

 private:
  LogLines& log_;
  const std::string entry_ =
      LogText(std::string(texts::kColumnCountDiffers) + "\r\n", log_.encoding());
  LineNumber lines_done_ = 0;
};

// A text of an entry, padded so that it is copied in one step of a fixed
// size, which an entry's room takes: every entry has several.
class EntryText {
 public:
  // Enough for every text of an entry, as asserted where they are made.
  static constexpr std::size_t kMost = 64;

  explicit EntryText(std::string_view text) : size_(std::min(text.size(), kMost)) {
    text.copy(bytes_.data(), size_);
  }
  // Made anew by `write(char* to)`, which writes at most kMost bytes and
  // returns their end; without a string in between, since a log may need it
  // for every line.
  template <typename Write>
  void Remake(Write write) {
    size_ = static_cast<std::size_t>(write(bytes_.data()) - bytes_.data());
  }
  // Writes all kMost bytes, of which the text's are taken.
  char* PutAt(char* to) const {
    std::memcpy(to, bytes_.data(), kMost);
    return to + size_;
  }

 private:
  std::array<char, kMost> bytes_{};
  std::size_t size_;
};

// The fixed texts of an entry in the log's encoding, made once for a log, on
// one thread: the conversion is not for several at once. "\r\n" and value
// A's label follow the column.
struct EntryTexts {
  explicit EntryTexts(LogEncoding encoding)
      : line(LogText(texts::kEntryLine, encoding)),
        case_number(LogText(texts::kEntryCase, encoding)),
        column(LogText(std::string(texts::kEntryColumn) + "\r\n" + std::string(texts::kEntryValueA),
                       encoding)),
        value_b(LogText(texts::kEntryValueB, encoding)),
        chars(encoding) {}

  std::string line;
  std::string case_number;
  EntryText column;
  EntryText value_b;
  LogChars chars;
};

// One entry for each differing character, with its line, case and column.
class DifferenceEntries {
 public:
  static constexpr bool kLengthsOnly = false;

  // From the line after the first `lines_done`.
  DifferenceEntries(LogLines& log, const EntryTexts& texts, int case_lines,
                    LineNumber lines_done = 0)
      : log_(log), texts_(texts), case_lines_(case_lines), lines_done_(lines_done) {}

  LineNumber lines_done() const { return lines_done_; }
  // Goes past `lines` whole lines that others wrote the entries of.
  void Skip(LineNumber lines) { lines_done_ += lines; }

  void Equal(const EqualStretch& stretch) {
    EqualStretch::Lines lines = stretch.CountLines();
    if (lines.ends > 0) {
      lines_done_ += lines.ends;
      column_ = 0;
    }
    column_ += lines.chars_after;
  }
  void Chars(const cp932::Char& a, const cp932::Char& b) {
    ++column_;
    if (!cp932::SameChar(a, b)) AppendEntry(column_, a, b);
  }
  void Paired(const PairedColumns& columns) {
    for (const DifferingColumn& differing : columns) {
      AppendEntry(column_ + differing.column, differing.a, differing.b);
    }
    column_ += columns.columns();
  }
  void LengthsDiffer() {}
  void LineEnd() {
    ++lines_done_;
    column_ = 0;
  }

 private:
  void AppendEntry(Column column, const cp932::Char& a, const cp932::Char& b) {
    if (lines_done_ + 1 != prefix_line_) MakePrefix(lines_done_ + 1);
    char* at = prefix_.PutAt(log_.EntryStart());
    at = LogLines::ToDigits(at, column);
    at = texts_.column.PutAt(at);
    at = texts_.chars.Put(at, a);
    at = texts_.value_b.PutAt(at);
    at = texts_.chars.Put(at, b);
    log_.EntryDone(LogLines::Put(at, "\r\n\r\n"));
  }

  // What every entry of a line begins with: its line and case.
  void MakePrefix(LineNumber line) {
    // Lines 1 to k are case 1, k+1 to 2k case 2, and so on.
    LineNumber case_number = (line + case_lines_ - 1) / case_lines_;
    prefix_.Remake([&](char* at) {
      at = LogLines::ToDigits(at, line);
      at = LogLines::Put(at, texts_.line);
      at = LogLines::ToDigits(at, case_number);
      return LogLines::Put(at, texts_.case_number);
    });
    prefix_line_ = line;
  }

  LogLines& log_;
  const EntryTexts& texts_;
  int case_lines_;
  // Each text fits an EntryText in either encoding, being no longer in code
  // page 932 than in UTF-8; an entry of three of them, a number and two
  // characters of up to three bytes fits its room.
  static_assert(2 * LogLines::kDigitsRoom + texts::kEntryLine.size() + texts::kEntryCase.size() <=
                EntryText::kMost);
  static_assert(texts::kEntryColumn.size() + 2 + texts::kEntryValueA.size() <= EntryText::kMost);
  static_assert(texts::kEntryValueB.size() <= EntryText::kMost);
  static_assert(3 * EntryText::kMost + LogLines::kDigitsRoom + 2 * 3 + 4 <= LogLines::kEntryRoom);
  EntryText prefix_{""};
  LineNumber prefix_line_ = 0;  // the line prefix_ was made for; none yet
  LineNumber lines_done_ = 0;
  Column column_ = 0;  // of the last character passed in the current line
};

// A part's log: its entries, in the log's encoding, in a buffer that the
// output can take whole, until they outgrow it or the lines passed so far
// show that they will.
class PartLog final : public LogOutput {
 public:
  explicit PartLog(LogEncoding encoding) : encoding_(encoding) {}

  LogLines& entries() { return entries_; }
  void Write(std::string_view bytes) override {
    full_ = full_ || WouldOutgrow(used_ + bytes.size());
    if (full_) return;
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  LogEncoding encoding() const override { return encoding_; }
  // Writes out the entries still pending here.
  void Finish() { entries_.Flush(); }
  // Empties the log for a part of `lines` line pairs, which `walk` passes
  // from the line after its first lines_done().
  void Clear(const DifferenceEntries& walk, LineNumber lines) {
    walk_ = &walk;
    first_line_ = walk.lines_done();
    lines_ = lines;
    used_ = 0;
    full_ = false;
  }
  bool full() const { return full_; }
  void HandTo(LogLines& log) {
    log.HandOn(buffer_, used_);
    used_ = 0;
  }

 private:
  // Whether a log of `size` bytes so far outgrows the buffer, or would by
  // the part's end at the rate of the lines passed (the one being passed
  // counted whole). Given up then, before the bytes are copied in, the log
  // of a part where nearly every character differs fills no buffer that is
  // thrown away: memory stays bounded by what logs that fit take.
  bool WouldOutgrow(std::size_t size) const {
    auto passed = static_cast<std::uint64_t>(walk_->lines_done() - first_line_ + 1);
    return size > OutputFile::kBufferSize ||
           size * static_cast<std::uint64_t>(lines_) > OutputFile::kBufferSize * passed;
  }

  LogEncoding encoding_;
  AlignedBuffer buffer_ = MakeAlignedBuffer(OutputFile::kBufferSize);
  std::size_t used_ = 0;
  bool full_ = false;
  const DifferenceEntries* walk_ = nullptr;
  LineNumber first_line_ = 0;
  LineNumber lines_ = 0;
  LogLines entries_{*this};
};

// The entries of a part, given up once its log outgrows its room or is seen to.
class PartEntries final : public DifferenceEntries {
 public:
  PartEntries(LogLines& log, const PartLog& part, const EntryTexts& texts, int case_lines,
              LineNumber lines_done)
      : DifferenceEntries(log, texts, case_lines, lines_done), part_(part) {}
  bool Settled() const { return part_.full(); }

 private:
  const PartLog& part_;
};

// The data log's entries made by workers, a part of both files each, and
// passed on in order. A part whose log outgrows its room (where nearly every
// character differs) is walked again here in its turn, straight to the
// output, which is then the slower side anyway: memory stays bounded.
class ParallelEntries {
 public:
  static constexpr std::size_t kMostOfFileA = InputFile::kBlockSize;
  struct Result {
    std::optional<PartLog> log;  // made for the first part
    const EntryTexts* texts = nullptr;
    int case_lines = 1;
    LineNumber lines_before = 0;  // the part's first line is the next
    LineNumber lines = 0;
  };

  ParallelEntries(LogLines& log, int case_lines)
      : log_(log),
        texts_(log.encoding()),
        case_lines_(case_lines),
        here_(log, texts_, case_lines) {}

  // What walks the lines on this thread, and the rest after the parts.
  DifferenceEntries& here() { return here_; }

  void Handing(Result& result, std::int64_t lines) {
    if (!result.log) result.log.emplace(log_.encoding());
    result.texts = &texts_;
    result.case_lines = case_lines_;
    result.lines_before = lines_passed_;
    result.lines = lines;
    lines_passed_ += lines;
  }
  static void WalkPart(InputWindow& a, InputWindow& b, Result& result) {
    PartLog& log = *result.log;
    PartEntries entries(log.entries(), log, *result.texts, result.case_lines, result.lines_before);
    log.Clear(entries, result.lines);
    line_pairs::Walk<PartEntries>(a, b, entries, nullptr).Run();
    log.Finish();
  }
  void Take(Result& result, InputWindow& a, InputWindow& b) {
    if (result.log->full()) {
      line_pairs::Walk<DifferenceEntries>(a, b, here_, nullptr).Run();
    } else {
      result.log->HandTo(log_);
      here_.Skip(result.lines);
    }
  }
  // Lines are passed on here only once every part handed out was taken.
  void Equal(const EqualStretch& stretch) {
    here_.Equal(stretch);
    lines_passed_ = here_.lines_done();
  }
  void WalkHere(InputWindow& a, InputWindow& b) {
    line_pairs::Walk<DifferenceEntries>(a, b, here_, nullptr).Run();
    lines_passed_ = here_.lines_done();
  }

 private:
  LogLines& log_;
  const EntryTexts texts_;  // shared by the parts' walks, which only read them
  int case_lines_;
  DifferenceEntries here_;
  LineNumber lines_passed_ = 0;  // on to a part or walked here
};

}  // namespace

void WriteColumnLog(const LogInputs& inputs, LogOutput& out) {
  LogLines log(out);
  log.Append(LogHeader(inputs.file_a_name, inputs.file_b_name));
  ColumnLogEntries entries(log);
  WalkLinePairs(inputs.a, inputs.b, entries, inputs.pacer);
  log.Append("\r\n");
  log.Finish();
}

void WriteDataLog(const LogInputs& inputs, LogOutput& out) {
  LogLines log(out);
  log.Append(LogHeader(inputs.file_a_name, inputs.file_b_name));
  log.Append("\r\n");
  ParallelEntries entries(log, inputs.case_lines);
  ParallelWalk<ParallelEntries>(entries, inputs.walk).Run(inputs.a, inputs.b, inputs.pacer);
  // Lines longer than a window, and a last line without a line end.
  WalkLinePairs(inputs.a, inputs.b, entries.here(), inputs.pacer);
  log.Append("\r\n");
  log.Finish();
}

void WriteNoDifferenceLog(LogOutput& out) {
  LogLines log(out);
  log.Append(cp932::Encode(texts::kNoDifferences));
  log.Append("\r\n");
  log.Finish();
}

}  // namespace verify
