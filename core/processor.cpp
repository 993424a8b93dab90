/*
 * Puts each question to the processor once, at the first call, and answers from a static
 * afterwards; built for anything but x86-64, the answer is a constant no.
 */
#include "processor.h"

namespace verify::processor {

bool HasPopcnt() {
#if defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt");
  }();
  return has;
#else
  return false;
#endif
}

bool HasByteMasks() {
#if defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    // Both sets of WITH_BYTE_MASKS, since the compiler may use either anywhere in such a function.
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt");
  }();
  return has;
#else
  return false;
#endif
}

bool PacksBytes() {
#if defined(__x86_64__)
  static const bool packs = [] {
    __builtin_cpu_init();
    // HasByteMasks covers avx512bw and popcnt; the other four complete WITH_BYTE_PACKING's six.
    return HasByteMasks() && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("bmi2");
  }();
  return packs;
#else
  return false;
#endif
}

}  // namespace verify::processor
