/*
 * Logs each message box and file dialog in `shown`, then answers it from the front of a queue the
 * test filled beforehand; a request that finds the queue empty fails the test but still returns.
 * The end of the program sets a flag and throws, which hands control back to the test.
 */
#include "tests/screens/scripted_platform.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace verify::testing {

Answer ScriptedMessages::Run(const MessageRequest& request) {
  shown.push_back(
      {request.prompt, request.style, request.title, QGuiApplication::overrideCursor() != nullptr});
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected message: " << request.prompt.toStdString();
    return Answer::OK;
  }
  const Answer answer = answers_.front();
  answers_.pop_front();
  // Runs after the answer is taken off the queue, so a box opened from within the action gets the
  // next answer, not this one.
  if (while_shown_) while_shown_();
  return answer;
}

void ScriptedDialogs::ThenChoose(const QString& path, int filter) {
  answers_.push_back({path, filter});
}

void ScriptedDialogs::ThenCancel() { answers_.push_back({std::nullopt, -1}); }

FileDialogResult ScriptedDialogs::Run(const FileDialogRequest& request) {
  shown.push_back(request);
  FileDialogResult result;
  result.selected_filter = request.selected_filter;
  for (;;) {
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected file dialog";
      return result;
    }
    const Choice choice = answers_.front();
    answers_.pop_front();
    if (!choice.path) return result;
    // The dialog stays open on a refused name: the next answer is given there.
    if (request.refused && request.refused(*choice.path)) continue;
    result.confirmed = true;
    result.path = *choice.path;
    if (choice.filter >= 0) result.selected_filter = choice.filter;
    return result;
  }
}

void RecordingEnd::End() {
  ended = true;
  throw ProgramEnded{};
}

}  // namespace verify::testing
