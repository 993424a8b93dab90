// How a message box is put to the operator. The program shows Qt's message
// boxes; the tests answer from a script.
#pragma once

#include <QString>

#include "core/platform/services.h"

namespace verify {

struct MessageRequest {
  QString prompt;  // line breaks as "\n"
  MessageStyle style;
  QString title;
};

class MessageBoxRunner {
 public:
  virtual ~MessageBoxRunner() = default;
  // Modal for the whole program; returns the button that closed the box.
  virtual Answer Run(const MessageRequest& request) = 0;
};

}  // namespace verify
