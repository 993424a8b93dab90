/*
 * Decides whether a command line goes to the screens, and answers the others with text and an exit
 * status. Both entry points ask NeedsScreens first and give AnswerWithoutScreens what it declines;
 * what either of them catches goes to TellUncaught.
 */
#include "app/without_screens.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "core/text/texts.h"

namespace verify {
namespace {

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

bool Unset(const char* variable) {
  const char* value = std::getenv(variable);
  return value == nullptr || *value == '\0';
}

// No platform that Qt could start on.
bool NoDisplay() {
  return Unset("QT_QPA_PLATFORM") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY");
}

int PrintedTo(std::FILE* stream, const std::string& text) {
  Print(stream, text);
  // Flushing here brings out a failed write while it can still change the status; at process exit
  // it would go unnoticed.
  return std::fflush(stream) == 0 ? 0 : 2;
}

}  // namespace

bool NeedsScreens(const CommandLine& line) {
  const bool for_screens =
      line.action == CommandLine::Action::Screens ||
      (line.action == CommandLine::Action::Refused && line.refusal_for_screens);
  // Without a display even a refusal meant for the screens is declined, and AnswerWithoutScreens
  // prints it instead.
  return for_screens && !NoDisplay();
}

void PrintRefusal(std::string_view refusal) {
  Print(stderr, std::string(refusal) + '\n' + std::string(texts::kSeeHelp) + '\n');
}

int AnswerWithoutScreens(const CommandLine& line) {
  switch (line.action) {
    case CommandLine::Action::Help:
      return PrintedTo(stdout, HelpText());
    case CommandLine::Action::Version:
      return PrintedTo(stdout, VersionText());
    case CommandLine::Action::Refused:
      PrintRefusal(line.refusal);
      return 2;
    case CommandLine::Action::Batch:
      return RunBatch(line.batch, stdout, stderr);
    case CommandLine::Action::Screens:
      // Reached when NeedsScreens found no display, hence the message below.
      break;
  }
  Print(stderr, std::string(texts::kNoDisplay) + '\n');
  return 2;
}

int TellUncaught() {
  try {
    // Rethrows the exception being handled to learn its type. bad_alloc must be caught first, as
    // it is a std::exception too.
    throw;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: %s\n", texts::kProgramName.data(), texts::kOutOfMemoryMessage.data());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
  }
  return 2;
}

}  // namespace verify
