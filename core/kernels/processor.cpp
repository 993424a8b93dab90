#include "core/kernels/processor.h"

namespace verify::processor {

namespace {

Level Ask() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("popcnt")) return Level::kPlain;
  if (!__builtin_cpu_supports("avx2")) return Level::kPopcnt;
  if (!__builtin_cpu_supports("avx512bw")) return Level::kAvx2;
  if (!__builtin_cpu_supports("avx512vl") || !__builtin_cpu_supports("avx512vbmi") ||
      !__builtin_cpu_supports("avx512vbmi2") || !__builtin_cpu_supports("bmi2")) {
    return Level::kByteMasks;
  }
  return Level::kBytePacking;
#else
  return Level::kPlain;
#endif
}

}  // namespace

Level Widest() {
  static const Level widest = Ask();
  return widest;
}

}  // namespace verify::processor
