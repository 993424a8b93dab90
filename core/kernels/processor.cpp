/*
 * Settles the level the kernels run at. Ask tests the processor's features, Widest keeps its
 * answer, and InForce passes that through LevelNamed with the environment's choice. The kernels'
 * constants call InForce during static initialization, where function-local statics are ready on
 * first call whatever the order of the files.
 */
#include "core/kernels/processor.h"

#include <cstdlib>

namespace verify::processor {

namespace {

constexpr Level kLevels[] = {Level::kPlain, Level::kSse2,      Level::kPopcnt,
                             Level::kAvx2,  Level::kByteMasks, Level::kBytePacking};

Level Ask() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  // The first missing set ends the search, as each level holds the ones before it: AVX2 without
  // POPCNT still gives kSse2.
  if (!__builtin_cpu_supports("popcnt")) return Level::kSse2;
  if (!__builtin_cpu_supports("avx2")) return Level::kPopcnt;
  if (!__builtin_cpu_supports("avx512bw")) return Level::kAvx2;
  // Functions under WITH_BYTE_PACKING may use any of these sets, so one missing drops the level.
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

// A name it does not know leaves the widest, and so does a level above it,
// which would stop the program at its first instruction of that set.
Level LevelNamed(const char* name, Level widest) {
  if (name == nullptr) return widest;
  for (Level level : kLevels) {
    // With `widest` at kAvx2, "sse2" gives kSse2, but "avx512bw" fails the first test and ends as
    // kAvx2.
    if (level <= widest && NameOf(level) == name) return level;
  }
  return widest;
}

Level Widest() {
  static const Level widest = Ask();
  return widest;
}

Level InForce() {
  static const Level in_force = LevelNamed(std::getenv("VERIFIER_KERNEL_LEVEL"), Widest());
  return in_force;
}

std::vector<Level> LevelsHere() {
  std::vector<Level> levels;
  for (Level level : kLevels) {
    if (level <= Widest()) levels.push_back(level);
  }
  return levels;
}

std::string_view NameOf(Level level) {
  switch (level) {
    case Level::kPlain:
      return "plain";
    case Level::kSse2:
      return "sse2";
    case Level::kPopcnt:
      return "popcnt";
    case Level::kAvx2:
      return "avx2";
    case Level::kByteMasks:
      return "avx512bw";
    case Level::kBytePacking:
      return "avx512vbmi2";
  }
  return "plain";
}

}  // namespace verify::processor
