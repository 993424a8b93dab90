/*
 * Stands in for the platform in tests of the core. Messages, screen changes, progress and dialogs
 * are written as lines of text to one shared list, so a test can check their order across all of
 * these. Questions and dialogs take their answers from queues the test fills, and an empty queue
 * throws. The end of the program is recorded, then thrown as ProgramEnded.
 */
#include "tests/support/fake_services.h"

#include <cmath>
#include <stdexcept>

namespace verify::testing {

std::string NameOf(Screen screen) {
  switch (screen) {
    case Screen::frmFileLoad:
      return "frmFileLoad";
    case Screen::frmMSG:
      return "frmMSG";
    case Screen::frmWork1:
      return "frmWork1";
    case Screen::frmMSG2:
      return "frmMSG2";
    case Screen::frmWork2:
      return "frmWork2";
    case Screen::frmEnd:
      return "frmEnd";
    case Screen::frmEnd3:
      return "frmEnd3";
  }
  // The switch has no default, so a compiler can warn about a screen left out of it.
  return "?";
}

std::string RecordedMessage(MessageStyle style, std::string_view title, std::string_view prompt) {
  return "message " + std::to_string(static_cast<int>(style)) + " " + std::string(title) + ": " +
         std::string(prompt);
}

std::string RecordedTrouble(std::string_view title, std::string_view message, std::string_view file,
                            std::string_view cause) {
  return RecordedMessage(
      MessageStyle::Warning, title,
      std::string(message) + "\r\n" + std::string(file) + ": " + std::string(cause));
}

bool FakeDialog::Answer(const std::string& kind, const RefusedName& refused) {
  // Recorded before an answer overwrites FileName, so the line shows the name and filter the
  // dialog was opened with.
  calls_.push_back(kind + " dialog " + FileName + (Filter.empty() ? "" : " [" + Filter + "]"));
  for (;;) {
    if (answers.empty()) throw std::logic_error("no scripted answer for the " + kind + " dialog");
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;
    // The refused name is used up, FileName stays as it was, and no second line is recorded.
    if (refused && refused(*answer)) continue;
    FileName = *answer;
    if (chosen_type) FilterIndex = *chosen_type;
    return true;
  }
}

verify::Answer FakeServices::ShowMessage(std::string_view prompt, MessageStyle style,
                                         std::string_view title) {
  calls.push_back(RecordedMessage(style, title, prompt));
  // Returns before the queue is looked at, so an answer scripted for a later question is not used
  // up here.
  if (style != MessageStyle::Question) return verify::Answer::OK;
  if (answers.empty()) throw std::logic_error("no scripted answer for: " + std::string(prompt));
  verify::Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

void FakeServices::SetBusy(bool on) {
  busy = on;
  calls.push_back(on ? "busy on" : "busy off");
}

void FakeServices::PumpEvents() {
  calls.push_back("pump");
  if (on_pump) on_pump();
}

void FakeServices::ShowProgress(double fraction) {
  // Rounded to a whole percent, halves away from zero: 0.125 is recorded as "progress 13".
  calls.push_back("progress " + std::to_string(std::lround(fraction * 100)));
}

void FakeServices::SetCounting(bool on) { calls.push_back(on ? "counting on" : "counting off"); }

void FakeServices::LoadScreen(Screen screen) { calls.push_back("load " + NameOf(screen)); }
void FakeServices::ShowScreen(Screen screen) { calls.push_back("show " + NameOf(screen)); }
void FakeServices::HideScreen(Screen screen) { calls.push_back("hide " + NameOf(screen)); }
void FakeServices::UnloadScreen(Screen screen) { calls.push_back("unload " + NameOf(screen)); }

void FakeServices::EndProgramNow(const CompareState&) {
  calls.push_back("end");
  // Runs after "end" is recorded and before the throw unwinds the run, so the hook still finds the
  // run's objects in place.
  if (on_end) on_end();
  throw ProgramEnded{};
}

std::vector<std::string> WithoutProgress(const std::vector<std::string>& calls) {
  std::vector<std::string> rest;
  for (const std::string& call : calls) {
    if (!call.starts_with("progress ")) rest.push_back(call);
  }
  return rest;
}

std::vector<std::string> FakeServices::Messages() const {
  std::vector<std::string> messages;
  for (const std::string& call : calls) {
    // Relies on the leading word that RecordedMessage writes; changing it there would leave this
    // list empty.
    if (call.starts_with("message ")) messages.push_back(call);
  }
  return messages;
}

}  // namespace verify::testing
