/*
 * Connects a batch run to its two streams and to the process's end. The output mode governs
 * messages, lines and the summary, while trouble is printed in every mode. A wanted log is
 * answered in two places that must agree: ShowMessage says OK to the question, and BatchDialog
 * then supplies the name and encoding. EndProgramNow comes last, since it does not return.
 */
#include "batch/batch_services.h"

#include <cstdlib>

#include "batch/summary_line.h"
#include "core/text/texts.h"

namespace verify {
namespace {

void Print(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

// On one line: a message of two sentences on two lines reads as one
// sentence after the other.
void PrintTo(std::FILE* out, std::string_view message) {
  // Nothing takes the place of the CR LF: "A\r\nB" is printed as "AB".
  for (std::size_t line_end; (line_end = message.find("\r\n")) != std::string_view::npos;) {
    Print(out, message.substr(0, line_end));
    message.remove_prefix(line_end + 2);
  }
  Print(out, message);
  Print(out, "\n");
}

}  // namespace

int ExitStatusOf(const CompareState& state) {
  // Outranks the outcome: a run without differences still ends with 2 when its log was not saved.
  if (state.LogSaveFailed) return 2;
  switch (state.Outcome) {
    case RunOutcome::NoDifference:
      return 0;
    case RunOutcome::Differences:
      return 1;
    case RunOutcome::Unfinished:
    case RunOutcome::Trouble:
      break;
  }
  return 2;
}

bool BatchDialog::ShowSave(const RefusedName&) {
  if (!log_path_ || used_) return false;
  used_ = true;
  FileName = *log_path_;
  FilterIndex = encoding_ == LogEncoding::Utf8 ? texts::kLogFilterUtf8 : 1;
  return true;
}

Answer BatchServices::ShowMessage(std::string_view prompt, MessageStyle style,
                                  std::string_view title) {
  // Comes before the check of the output mode, so the question is not printed. Style and title
  // must both match; any other question is answered OK.
  if (style == MessageStyle::Question && title == texts::kSaveLogTitle) {
    return options_.log_path ? Answer::OK : Answer::Cancel;
  }
  if (options_.output == BatchOutput::Messages) PrintTo(out_, prompt);
  return Answer::OK;
}

void BatchServices::ShowTrouble(const Trouble& trouble) {
  std::string line = std::string(texts::kProgramName) + ": ";
  // Without a file the cause follows the message directly, with no separator. With a file the
  // cause takes the message's place, and the message appears only when there is no cause.
  if (trouble.file.empty()) {
    line.append(trouble.message).append(trouble.cause);
  } else {
    line += trouble.file + ": ";
    line.append(trouble.cause.empty() ? trouble.message : std::string_view(trouble.cause));
  }
  PrintTo(errors_, line);
}

void BatchServices::PrintLines(std::string_view text) {
  if (options_.output != BatchOutput::Messages) return;
  // Unlike PrintTo, each CR LF becomes a line end. A text that ends in CR LF leaves nothing over,
  // so no blank line is added after it.
  for (std::size_t line_end; (line_end = text.find("\r\n")) != std::string_view::npos;) {
    Print(out_, text.substr(0, line_end));
    Print(out_, "\n");
    text.remove_prefix(line_end + 2);
  }
  if (!text.empty()) {
    Print(out_, text);
    Print(out_, "\n");
  }
}

void BatchServices::PrintEndText(std::string_view end_text) {
  const std::string question = "\r\n" + std::string(texts::kAskSaveDataLog);
  // The line break before the question goes with it; a text without the question is printed whole.
  if (end_text.ends_with(question)) end_text.remove_suffix(question.size());
  PrintLines(end_text);
}

void BatchServices::EndProgramNow(const CompareState& state) {
  int status = ExitStatusOf(state);
  // Written before the flush, so that a summary line that fails to go out also makes the status 2.
  if (options_.output == BatchOutput::Summary) Print(out_, SummaryLine(state, options_));
  // Results that did not all reach their reader (a full disk, a closed pipe) are no result.
  if (std::fflush(out_) != 0 || std::ferror(out_)) {
    ShowTrouble({texts::kStandardOutputFailed, {}});
    status = 2;
  }
  std::fflush(errors_);
  // Ends the process without unwinding the stack: destructors of the callers' local objects do not
  // run.
  std::exit(status);
}

}  // namespace verify
