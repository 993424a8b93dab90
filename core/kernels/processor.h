// What the processor offers beyond the plain x86-64 target, for the few loops
// that have a way of their own for it. Each set is named once, for the
// target attribute of the functions that use it and for the question asked
// of the processor before they are chosen, so that the two cannot drift apart.
//
// The processor is asked once, at first use, and its answer kept; never by
// target_clones, whose resolvers run as the program is loaded, before a
// sanitizer's runtime is there, and crash an instrumented build at start.
#pragma once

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

// The sets above, each of which holds the one before: the widest that this
// processor has.
enum class Level { kPlain, kPopcnt, kAvx2, kByteMasks, kBytePacking };
Level Widest();

// Whether functions WITH_POPCNT can run here.
inline bool HasPopcnt() { return Widest() >= Level::kPopcnt; }
// Whether functions WITH_AVX2 can run here.
inline bool HasAvx2() { return Widest() >= Level::kAvx2; }
// Whether functions WITH_BYTE_MASKS can run here.
inline bool HasByteMasks() { return Widest() >= Level::kByteMasks; }
// Whether functions WITH_BYTE_PACKING can run here.
inline bool PacksBytes() { return Widest() >= Level::kBytePacking; }

}  // namespace verify::processor
