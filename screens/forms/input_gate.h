// Which screen may take the operator's input. A hidden screen takes none;
// while the program works (the busy pointer is on) only the screen on which
// a stage runs does, besides the message boxes and file dialogs, which are no
// screens.
#pragma once

#include <QObject>
#include <functional>

namespace verify {

class InputGate final : public QObject {
 public:
  // `working` tells whether the program works now.
  explicit InputGate(std::function<bool()> working);

  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  std::function<bool()> working_;
};

}  // namespace verify
