/*
 * Turns the state a run ended in into one tab-separated record. The exit status and the line and
 * column checks first give a result word, and that word decides which counts appear as numbers and
 * which as a dash. Names are escaped on the way, so that no byte in them passes for a separator or
 * the end of the record.
 */
#include "batch/summary_line.h"

#include <array>

#include "batch/batch_services.h"

namespace verify {
namespace {

constexpr std::string_view kNotCounted = "-";

std::string_view ResultOf(const CompareState& state) {
  switch (ExitStatusOf(state)) {
    case 0:
      return "same";
    case 1:
      // Line counts are tested first, so ColsMatch matters only when they agree: 10 lines against
      // 12 is "lines" whatever it holds.
      if (state.FileALines != state.FileBLines) return "lines";
      return state.ColsMatch ? "data" : "columns";
    default:
      return "trouble";
  }
}

}  // namespace

std::string AsField(std::string_view name) {
  std::string field;
  field.reserve(name.size());
  for (char c : name) {
    switch (c) {
      // Doubled, or a name with a real tab and one with a backslash and a t would come out alike.
      case '\\':
        field += "\\\\";
        break;
      case '\t':
        field += "\\t";
        break;
      case '\n':
        field += "\\n";
        break;
      case '\r':
        field += "\\r";
        break;
      default:
        field += c;
    }
  }
  return field;
}

std::string SummaryLine(const CompareState& state, const BatchOptions& options) {
  const std::string_view result = ResultOf(state);
  const bool trouble = result == "trouble";
  const bool lines_counted = !trouble;
  const bool data_compared = result == "same" || result == "data";
  auto count = [](bool counted, LineNumber value) {
    return counted ? std::to_string(value) : std::string(kNotCounted);
  };
  // With --log, every ending but trouble saves one.
  const std::string log = !trouble && options.log_path ? AsField(*options.log_path) : "";
  const std::array<std::string, 8> fields{std::string(result),
                                          AsField(options.file_a),
                                          AsField(options.file_b),
                                          count(lines_counted, state.FileALines),
                                          count(lines_counted, state.FileBLines),
                                          count(data_compared, state.DiffLineCount),
                                          count(data_compared, state.DiffCharCount),
                                          log};
  std::string line;
  for (const std::string& field : fields) {
    // Addresses are compared, not text, since several fields may hold the same dash; an empty log
    // still gets its tab.
    if (&field != &fields.front()) line += '\t';
    line += field;
  }
  return line + '\n';
}

}  // namespace verify
