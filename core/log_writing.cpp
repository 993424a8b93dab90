#include "log_writing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "cp932.h"
#include "line_pairs.h"
#include "log_header.h"
#include "texts.h"

namespace verify {
namespace {

// Log lines gathered into pieces of a useful size for the output. Entries are
// formatted straight into the piece: no string grows per entry.
class LogLines {
 public:
  // Room enough for any one entry (three numbers of at most 20 digits, the
  // fixed texts, two characters), so that an entry needs one check only.
  static constexpr std::size_t kEntryRoom = 256;
  static constexpr std::size_t kDigitsRoom = 20;  // any LineNumber or Column

  explicit LogLines(LogOutput& out)
      : out_(out), piece_(std::make_unique<char[]>(kPieceSize + kEntryRoom)), end_(piece_.get()) {}

  void Append(std::string_view bytes) {
    if (bytes.size() > kPieceSize - Used()) {
      Flush();
      // A header longer than a piece (very long file names) goes on its own.
      if (bytes.size() > kPieceSize) {
        out_.Write(bytes);
        return;
      }
    }
    Took(Put(end_, bytes));
  }
  // Where an entry of at most kEntryRoom bytes is written; EntryDone(end)
  // takes it. Fewer than kPieceSize bytes are ever pending, so it fits.
  char* EntryStart() { return end_; }
  void EntryDone(char* end) { Took(end); }
  void Flush() {
    if (Used() > 0) out_.Write({piece_.get(), Used()});
    end_ = piece_.get();
  }

  static char* Put(char* to, std::string_view bytes) {
    std::memcpy(to, bytes.data(), bytes.size());
    return to + bytes.size();
  }
  // The decimal digits of a count (never negative), two at a time from the
  // last; inline, since three are written for every entry.
  static char* ToDigits(char* to, std::int64_t number) {
    auto value = static_cast<std::uint64_t>(number);
    std::size_t length = 1;
    while (length < kDigitsRoom && value >= kPowersOfTen[length]) ++length;
    char* at = to + length;
    for (; value >= 100; value /= 100) {
      at -= 2;
      std::memcpy(at, &kDigitPairs[2 * (value % 100)], 2);
    }
    if (value >= 10) {
      std::memcpy(at - 2, &kDigitPairs[2 * value], 2);
    } else {
      at[-1] = static_cast<char>('0' + value);
    }
    return to + length;
  }

 private:
  static constexpr std::size_t kPieceSize = 256u << 10;
  static constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, kDigitsRoom> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  static constexpr char kDigitPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  std::size_t Used() const { return static_cast<std::size_t>(end_ - piece_.get()); }
  void Took(char* end) {
    end_ = end;
    if (Used() >= kPieceSize) Flush();
  }

  LogOutput& out_;
  std::unique_ptr<char[]> piece_;
  char* end_;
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
    char* at = LogLines::ToDigits(log_.EntryStart(), lines_done_ + 1);
    log_.EntryDone(LogLines::Put(at, entry_));
  }
  void LineEnd() { ++lines_done_; }

 private:
  LogLines& log_;
  const std::string entry_ = cp932::Encode(texts::kColumnCountDiffers) + "\r\n";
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
    if (!cp932::SameChar(a, b)) AppendEntry(column_, a, b);
  }
  void Paired(const same_layout::Chars& chars) {
    if (chars.Alike()) {
      for (std::uint64_t bits = chars.differing; bits != 0; bits &= bits - 1) {
        std::size_t at = static_cast<std::size_t>(std::countr_zero(bits));
        Column column = column_ + std::popcount(chars.starts & same_layout::Below(at)) + 1;
        AppendEntry(column, chars.CharA(at), chars.CharB(at));
      }
      column_ += std::popcount(chars.starts);
      return;
    }
    // Laid out otherwise: File B's character of each pair found in step.
    std::uint64_t left_b = chars.starts_b;
    for (std::uint64_t left = chars.starts; left != 0; left &= left - 1, left_b &= left_b - 1) {
      std::size_t at = static_cast<std::size_t>(std::countr_zero(left));
      ++column_;
      if (chars.differing >> at & 1) {
        AppendEntry(column_, chars.CharA(at),
                    chars.CharB(static_cast<std::size_t>(std::countr_zero(left_b))));
      }
    }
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
    at = column_text_.PutAt(at);
    at = PutChar(at, a);
    at = value_b_.PutAt(at);
    at = PutChar(at, b);
    log_.EntryDone(LogLines::Put(at, "\r\n\r\n"));
  }

  // What every entry of a line begins with: its line and case.
  void MakePrefix(LineNumber line) {
    // Lines 1 to k are case 1, k+1 to 2k case 2, and so on.
    LineNumber case_number = (line + case_lines_ - 1) / case_lines_;
    prefix_.Remake([&](char* at) {
      at = LogLines::ToDigits(at, line);
      at = LogLines::Put(at, line_);
      at = LogLines::ToDigits(at, case_number);
      return LogLines::Put(at, case_);
    });
    prefix_line_ = line;
  }

  // Both bytes at once, the second kept only for a character of two.
  static char* PutChar(char* to, const cp932::Char& c) {
    std::memcpy(to, c.bytes, sizeof c.bytes);
    return to + c.size;
  }

  LogLines& log_;
  int case_lines_;
  // Each text fits an EntryText, being no longer in code page 932 than in
  // UTF-8; an entry of three of them, a number and two characters fits its room.
  static_assert(2 * LogLines::kDigitsRoom + texts::kEntryLine.size() + texts::kEntryCase.size() <=
                EntryText::kMost);
  static_assert(texts::kEntryColumn.size() + 2 + texts::kEntryValueA.size() <= EntryText::kMost);
  static_assert(texts::kEntryValueB.size() <= EntryText::kMost);
  static_assert(3 * EntryText::kMost + LogLines::kDigitsRoom + 2 * 2 + 4 <= LogLines::kEntryRoom);
  // The fixed texts of an entry, encoded once; "\r\n" and value A's label
  // follow the column.
  const std::string line_ = cp932::Encode(texts::kEntryLine);
  const std::string case_ = cp932::Encode(texts::kEntryCase);
  const EntryText column_text_{cp932::Encode(texts::kEntryColumn) + "\r\n" +
                               cp932::Encode(texts::kEntryValueA)};
  const EntryText value_b_{cp932::Encode(texts::kEntryValueB)};
  EntryText prefix_{""};
  LineNumber prefix_line_ = 0;  // the line prefix_ was made for; none yet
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
