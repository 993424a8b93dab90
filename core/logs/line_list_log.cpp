/*
 * Writes the list of lines that one file has and the other lacks. The aligner drives it: Run
 * reports each such line or parting to LineListEntries, which formats it at once into the shared
 * LogLines. Consecutive lines of one side form a place, and an empty line closes each place.
 */
#include "core/logs/line_list_log.h"

#include <string>

#include "core/logs/log_header.h"
#include "core/logs/log_lines.h"
#include "core/text/cp932.h"
#include "core/text/texts.h"

namespace verify {
namespace {

// The entries, a place's lines together: a place ends where the side
// changes or a line is skipped.
class LineListEntries final : public AlignmentSink {
 public:
  // The case number is found by dividing by case_lines, which must not be zero.
  LineListEntries(LogLines& log, int case_lines) : log_(log), case_lines_(case_lines) {}

  void OnlyIn(Side side, LineNumber line, std::string_view text, bool cut) override {
    if (in_place_ && (side != side_ || line != last_ + 1)) EndPlace();
    in_place_ = true;
    side_ = side;
    last_ = line;
    // Lines 1 to k are case 1, k+1 to 2k case 2, and so on, as in the data log.
    LineNumber case_number = (line + case_lines_ - 1) / case_lines_;
    Append(side == Side::A ? only_in_a_ : only_in_b_);
    AppendNumber(line);
    Append(line_);
    AppendNumber(case_number);
    Append(case_end_);
    Append(indent_);
    Append(text);
    if (cut) Append(text_cut_);
    Append("\r\n");
  }
  // Closing the place first means that the next line reported opens a new one, even if its number
  // follows the last.
  void PartedFrom(LineNumber line_a, LineNumber line_b) override {
    EndPlace();
    Append(parted_a_);
    AppendNumber(line_a);
    Append(parted_b_);
    AppendNumber(line_b);
    Append(parted_after_);
  }
  // Does nothing when no place is open, so a repeated call adds no second empty line.
  void EndPlace() {
    if (in_place_) Append("\r\n");
    in_place_ = false;
  }

 private:
  void Append(std::string_view bytes) { log_.Append(bytes); }
  void AppendNumber(LineNumber number) {
    char digits[LogLines::kDigitsRoom];
    Append({digits, static_cast<std::size_t>(LogLines::ToDigits(digits, number) - digits)});
  }

  LogLines& log_;
  int case_lines_;
  bool in_place_ = false;
  Side side_ = Side::A;
  LineNumber last_ = 0;
  const std::string only_in_a_ = cp932::Encode(texts::kOnlyInA);
  const std::string only_in_b_ = cp932::Encode(texts::kOnlyInB);
  const std::string line_ = cp932::Encode(texts::kEntryLine);
  const std::string case_end_ = cp932::Encode(std::string(texts::kListCase) + "\r\n");
  const std::string indent_ = cp932::Encode(texts::kListTextIndent);
  const std::string text_cut_ = cp932::Encode(texts::kListTextCut);
  const std::string parted_a_ = cp932::Encode(texts::kPartedA);
  const std::string parted_b_ = cp932::Encode(texts::kPartedB);
  const std::string parted_after_ = cp932::Encode(std::string(texts::kPartedAfter) + "\r\n");
};

}  // namespace

void WriteLineListLog(const LogInputs& inputs, LogOutput& out, AlignmentReach reach) {
  LogLines log(out);
  log.Append(LogHeader(inputs.file_a_name, inputs.file_b_name));
  log.Append("\r\n");
  LineListEntries entries(log, inputs.case_lines);
  LineAligner(inputs.a, inputs.b, entries, inputs.pacer,
              static_cast<std::size_t>(inputs.case_lines), reach)
      .Run();
  // A place is otherwise closed only by what follows it, so the last one is closed here.
  entries.EndPlace();
  log.Append("\r\n");
  log.Finish();
}

}  // namespace verify
