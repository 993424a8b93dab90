// What the processor offers beyond the plain x86-64 target, for the few loops
// that have a way of their own for it. Each set is named once, for the
// target attribute of the functions that use it and for the question asked
// of the processor before they are chosen, so that the two cannot drift apart.
//
// The processor is asked once, at first use, and its answer kept; never by
// target_clones, whose resolvers run as the program is loaded, before a
// sanitizer's runtime is there, and crash an instrumented build at start.
#pragma once

#include <string_view>
#include <vector>

// Bits counted in one instruction, which the plain x86-64 target does without.
#define WITH_POPCNT gnu::target("popcnt")
// 32-byte vectors.
#define WITH_AVX2 gnu::target("avx2,popcnt")
// 64-byte vectors with a mask bit for each byte, and the bits counted.
#define WITH_BYTE_MASKS gnu::target("avx512bw,popcnt")
// And bytes packed by a mask, looked up in a 128-byte table, and bits
// deposited into places and extracted from them.
#define WITH_BYTE_PACKING gnu::target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2,popcnt")

namespace verify::processor {

// The ways of the kernels, each of which holds the one before: byte loops,
// 16-byte vectors (every x86-64 target has them), then the sets above.
enum class Level { kPlain, kSse2, kPopcnt, kAvx2, kByteMasks, kBytePacking };

// The widest level this processor has.
Level Widest();

// The level every kernel runs at: the widest, or the lower one that the
// environment variable VERIFIER_KERNEL_LEVEL names (plain, sse2, popcnt,
// avx2, avx512bw, avx512vbmi2), read once at first use.
Level InForce();

// The level `name` names, as VERIFIER_KERNEL_LEVEL takes it, where it is
// `widest` or below; else, and for no name (null), `widest`.
Level LevelNamed(const char* name, Level widest);

// Every level from kPlain to Widest(), for the tests that run each kernel at each.
std::vector<Level> LevelsHere();

// The name of `level` as VERIFIER_KERNEL_LEVEL takes it.
std::string_view NameOf(Level level);

}  // namespace verify::processor
