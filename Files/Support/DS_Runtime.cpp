// A stand-in for the runtime's seeded generator until the math builtins bring it.
#include "Files/Support/DS_Runtime.h"

namespace {
uint32_t g_randomState = 0x12345678u;
}

void DS_SetRandomSeed(uint32_t seed) { g_randomState = seed ? seed : 0x12345678u; }

uint32_t DS_RandomIntBelow(int32_t n)
{
    uint32_t x = g_randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    g_randomState = x;
    uint32_t bound = n < 0 ? uint32_t(0) - uint32_t(n) : uint32_t(n);
    return bound ? x % bound : 0;
}
