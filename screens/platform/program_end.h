// The end of the process, once the run has closed every file. The program ends
// the process; the tests record the end instead.
#pragma once

namespace verify {

class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  [[noreturn]] virtual void End() = 0;
};

// Ends the process at once: no handler of any screen runs again.
class ExitProcess final : public ProgramEnd {
 public:
  [[noreturn]] void End() override;
};

}  // namespace verify
