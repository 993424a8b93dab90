// What the processor offers beyond the plain x86-64 target, for the few loops
// that have a way of their own for it. Each set is named once, for the
// target attribute of the functions that use it and for the question asked
// of the processor before they are chosen, so that the two cannot drift apart.
//
// The way is chosen by asking at first use, kept in a function-local static,
// never by target_clones: its resolvers run as the program is loaded, before
// a sanitizer's runtime is there, and crash an instrumented build at start.
#pragma once

// Bits counted in one instruction, which the plain x86-64 target does without.
#define WITH_POPCNT gnu::target("popcnt")
// 64-byte vectors with a mask bit for each byte, and the bits counted.
#define WITH_BYTE_MASKS gnu::target("avx512bw,popcnt")
// And bytes packed by a mask, looked up in a 128-byte table, and bits
// deposited into places and extracted from them.
#define WITH_BYTE_PACKING gnu::target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2,popcnt")

namespace verify::processor {

// Whether functions WITH_POPCNT can run here.
bool HasPopcnt();
// Whether functions WITH_BYTE_MASKS can run here.
bool HasByteMasks();
// Whether functions WITH_BYTE_PACKING can run here.
bool PacksBytes();

}  // namespace verify::processor
