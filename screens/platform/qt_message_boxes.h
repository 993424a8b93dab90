#pragma once

#include "screens/platform/message_boxes.h"

namespace verify {

// OK, with "キャンセル" beside it for a question; OK is the default, and
// Escape or the close command answer Cancel where there is one.
class QtMessageBoxes final : public MessageBoxRunner {
 public:
  Answer Run(const MessageRequest& request) override;
};

}  // namespace verify
