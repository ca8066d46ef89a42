// The engine's pseudo-random generator (WELL512a, one per process). Level generation
// replays its streams, so the seeding and the draw order of every caller are fixed.
#pragma once

#include <cstdint>

void Random_SetSeed(uint32_t seed);
uint32_t Random_GetSeed();
uint32_t Random_Next();
// In [0, x); exactly the raw draw when x is 1.
double Random_Real(double x);
// In [0, abs(n)); 0 gives 0 without a draw (no caller may pass it).
uint32_t Random_IntBelow(int32_t n);
// In [0, abs(n)) with the sign of n, from two draws; 0 gives 0 without a draw.
int64_t Random_Int64Below(int64_t n);
void Random_UseOldVersion(bool old);

// Seeds from the microsecond clock and the clock's starting reading; returns the seed.
uint32_t Random_Randomize();

// The state words and position, for tests of the seeding rule.
const uint32_t* Random_GetState();
uint32_t Random_GetIndex();
