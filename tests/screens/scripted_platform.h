// The stand-ins the screen tests install for what the operator answers:
// message boxes and file dialogs answered from a script, and an end of the
// program that is recorded instead of ending the test.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "screens/platform/file_dialogs.h"
#include "screens/platform/message_boxes.h"
#include "screens/platform/program_end.h"
#include "tests/support/program_ended.h"

namespace verify::testing {

struct ShownMessage {
  QString prompt;
  MessageStyle style;
  QString title;
  bool busy;  // whether the busy pointer was on while it was shown
};

class ScriptedMessages final : public MessageBoxRunner {
 public:
  void Then(Answer answer) { answers_.push_back(answer); }
  // Runs while each box is open, as the operator's doings would.
  void WhileShown(std::function<void()> action) { while_shown_ = std::move(action); }
  Answer Run(const MessageRequest& request) override;
  bool Finished() const { return answers_.empty(); }

  std::vector<ShownMessage> shown;

 private:
  std::deque<Answer> answers_;
  std::function<void()> while_shown_;
};

class ScriptedDialogs final : public FileDialogRunner {
 public:
  // The operator confirms `path`, choosing the type `filter` (-1: leaves it);
  // where the request refuses it, the next answer is given in the same dialog.
  void ThenChoose(const QString& path, int filter = -1);
  void ThenCancel();
  FileDialogResult Run(const FileDialogRequest& request) override;
  bool Finished() const { return answers_.empty(); }

  std::vector<FileDialogRequest> shown;

 private:
  struct Choice {
    std::optional<QString> path;
    int filter;
  };
  std::deque<Choice> answers_;
};

class RecordingEnd final : public ProgramEnd {
 public:
  [[noreturn]] void End() override;

  bool ended = false;
};

}  // namespace verify::testing
