// The program-wide busy pointer: a setting, not a count.
#pragma once

namespace verify {

class BusyPointer {
 public:
  BusyPointer() = default;
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

  void Set(bool on);
  bool on() const { return on_; }

 private:
  bool on_ = false;
};

}  // namespace verify
