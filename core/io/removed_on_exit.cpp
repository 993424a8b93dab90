#include "core/io/removed_on_exit.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace verify {
namespace {

// At most four files are open at once, each with one temporary name.
constexpr int kSlots = 8;
constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Fixed storage, so that a signal handler can read it without allocating.
enum SlotState : int { kFree, kClaimed, kNamed };
struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
std::array<Slot, kSlots> slots;
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

void RemoveRegistered() {
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) == kNamed) ::unlink(slot.path);
  }
}

// Only async-signal-safe calls. SA_RESETHAND has restored the default action
// and SA_NODEFER leaves the signal unblocked, so raising it again ends the
// process as the signal would have.
void RemoveAndRaise(int signal_number) {
  RemoveRegistered();
  ::raise(signal_number);
}

void CatchExits() {
  std::atexit(RemoveRegistered);
  for (int signal_number : kCaughtSignals) {
    struct sigaction current {};
    // A signal that the caller chose to ignore (nohup) stays ignored.
    if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction caught {};
    caught.sa_handler = RemoveAndRaise;
    caught.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&caught.sa_mask);
    ::sigaction(signal_number, &caught, nullptr);
  }
}

}  // namespace

RemovedOnExit::RemovedOnExit(std::string path) : path_(std::move(path)), slot_(-1) {
  static std::once_flag caught;
  std::call_once(caught, CatchExits);
  // A name too long for a slot cannot be created either.
  if (path_.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[i];
    int free = kFree;
    if (!slot.state.compare_exchange_strong(free, kClaimed)) continue;
    std::memcpy(slot.path, path_.c_str(), path_.size() + 1);
    slot.state.store(kNamed, std::memory_order_release);
    slot_ = i;
    return;
  }
}

RemovedOnExit::~RemovedOnExit() {
  if (slot_ >= 0) slots[slot_].state.store(kFree, std::memory_order_release);
}

}  // namespace verify
