#include "core/review/audit_log.h"

#include <ctime>
#include <vector>

#include "core/logs/log_encoding.h"
#include "core/logs/log_header.h"
#include "core/review/line_texts.h"
#include "core/text/texts.h"

namespace verify {
namespace {

// The fixed texts of the entries in code page 932, as the log's encoder takes them.
struct AuditTexts {
  std::string line = cp932::Encode(texts::kEntryLine);
  std::string case_number = cp932::Encode(texts::kEntryCase);
  std::string column = cp932::Encode(texts::kAuditColumn);
  std::string whole_line = cp932::Encode(texts::kAuditWholeLine);
  std::string value_a = cp932::Encode(texts::kEntryValueA);
  std::string value_b = cp932::Encode(texts::kEntryValueB);
  std::string chosen_a = cp932::Encode(texts::kAuditChosenA);
  std::string chosen_b = cp932::Encode(texts::kAuditChosenB);
  std::string chosen_own = cp932::Encode(texts::kAuditChosenOwn);
  std::string when = cp932::Encode(texts::kAuditWhen);
  std::string who = cp932::Encode(texts::kAuditWho);
};

// Builds a decided line's entries.
class AuditEntries {
 public:
  AuditEntries(const AuditTexts& texts, LineNumber line, int case_lines, const Decision& decision)
      : texts_(texts),
        decision_(decision),
        chosen_label_(decision.choice == Choice::FileA   ? texts.chosen_a
                      : decision.choice == Choice::FileB ? texts.chosen_b
                                                         : texts.chosen_own),
        footer_(texts.when + cp932::Encode(LocalTimeText(decision.time)) + texts.who +
                HeaderName(decision.user) + "\r\n\r\n") {
    // Lines 1 to k are case 1, k+1 to 2k case 2, and so on.
    const LineNumber case_number = (line + case_lines - 1) / case_lines;
    prefix_ = std::to_string(line) + texts_.line + std::to_string(case_number) + texts_.case_number;
  }

  // The entries of the line; empty where nothing was changed or differed.
  std::string Make() const {
    const std::vector<cp932::Char> a = SplitChars(decision_.line_a);
    const std::vector<cp932::Char> b = SplitChars(decision_.line_b);
    const std::vector<cp932::Char> chosen = SplitChars(decision_.Chosen());
    if (a.size() != b.size() || chosen.size() != a.size()) {
      return Entry(texts_.whole_line, decision_.line_a, decision_.line_b, decision_.Chosen());
    }
    std::string entries;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (cp932::SameChar(a[i], b[i]) && cp932::SameChar(chosen[i], a[i])) continue;
      entries +=
          Entry(std::to_string(i + 1) + texts_.column, a[i].view(), b[i].view(), chosen[i].view());
    }
    return entries;
  }

 private:
  std::string Entry(const std::string& what, std::string_view a, std::string_view b,
                    std::string_view chosen) const {
    std::string entry = prefix_ + what + "\r\n";
    entry.append(texts_.value_a).append(a).append(texts_.value_b).append(b);
    entry.append(chosen_label_).append(chosen).append("\r\n");
    return entry + footer_;
  }

  const AuditTexts& texts_;
  const Decision& decision_;
  const std::string& chosen_label_;  // where the chosen value came from
  std::string footer_;               // when, who, and the empty line
  std::string prefix_;               // line and case
};

}  // namespace

std::string LocalTimeText(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  char text[64];
  // A time that the calendar cannot hold is still told, as it was recorded.
  if (localtime_r(&time, &local) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) {
    return std::to_string(seconds);
  }
  std::string iso(text);
  iso.insert(iso.size() - 2, ":");  // +0900 as ISO 8601's extended format has it: +09:00
  return iso;
}

void WriteAuditLog(const Decisions& decisions, LogOutput& out) {
  LogEncoder log(out.encoding(), [&out](std::string_view bytes) { out.Write(bytes); });
  log.Write(LogHeader(decisions.file_a.name, decisions.file_b.name) + "\r\n");
  const AuditTexts texts;
  bool any = false;
  for (const auto& [line, decision] : decisions.lines) {
    const std::string entries = AuditEntries(texts, line, decisions.case_lines, decision).Make();
    any = any || !entries.empty();
    log.Write(entries);
  }
  if (!any) log.Write(cp932::Encode(texts::kAuditNothingDecided) + "\r\n");
  log.Write("\r\n");
  log.Finish();
}

}  // namespace verify
