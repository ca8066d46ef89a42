// WELL512a with the engine's seeding rule and tempering mask.
#include "Files/Function/Random.h"

#include "Files/Base/Clock.h"

namespace {
// The two masks differ in a single bit, 0x4; Random_UseOldVersion picks one without touching the
// state or the seed.
constexpr uint32_t kMaskCurrent = 0xDA442D24u;
constexpr uint32_t kMaskOld = 0xDA442D20u;

uint32_t g_state[16];
uint32_t g_index = 0;
uint32_t g_seed = 0;
uint32_t g_mask = kMaskCurrent;

// Seeded with 0 from program start, as if Random_SetSeed(0) had run.
struct RandomStartUp {
    RandomStartUp() { Random_SetSeed(0); }
} g_startUp;
} // namespace

void Random_SetSeed(uint32_t seed)
{
    g_seed = seed;
    uint32_t x = seed;
    for (uint32_t& word : g_state) {
        // The 32-bit signed product is shifted arithmetically: its sign reaches bits 16-30.
        int32_t product = int32_t(x * 214013u + 2531011u);
        x = uint32_t(product >> 16) & 0x7FFFFFFFu;
        word = x;
    }
    g_index = 0;
}

uint32_t Random_GetSeed() { return g_seed; }

uint32_t Random_Next()
{
    uint32_t a = g_state[g_index];
    uint32_t c = g_state[(g_index + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = g_state[(g_index + 9) & 15];
    c ^= c >> 11;
    a = g_state[g_index] = b ^ c;
    uint32_t d = a ^ ((a << 5) & g_mask);
    // Adding 15 modulo 16 steps the index back by one, so 0 wraps to 15. The word found there is
    // then overwritten and returned.
    g_index = (g_index + 15) & 15;
    a = g_state[g_index];
    g_state[g_index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return g_state[g_index];
}

double Random_Real(double x)
{
    // The factor is 2 to the power -32, so r is at least 0 and below 1.
    double r = double(Random_Next()) * 2.3283064365386963e-10;
    return x == 1.0 ? r : r * x;
}

uint32_t Random_IntBelow(int32_t n)
{
    // Unsigned negation gives the magnitude even for the smallest int32_t. The result is never
    // negative: n = -5 gives 0 to 4.
    uint32_t bound = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    // Returns without drawing, so the sequence does not advance.
    if (bound == 0) return 0;
    // The same draw as the remainder, without the division, for choices of two, four...
    if ((bound & (bound - 1)) == 0) return Random_Next() & (bound - 1);
    return Random_Next() % bound;
}

int64_t Random_Int64Below(int64_t n)
{
    uint64_t bound = n < 0 ? 0ull - uint64_t(n) : uint64_t(n);
    if (bound == 0) return 0;
    // Always two draws, low word first; swapping them would change the sequence for a given seed.
    uint64_t lo = Random_Next();
    uint64_t hi = Random_Next() & 0x7FFFFFFFu;
    int64_t v = int64_t(((hi << 32) | lo) % bound);
    // The sign of n is put back, unlike in Random_IntBelow: -10 gives -9 to 0.
    return n < 0 ? -v : v;
}

void Random_UseOldVersion(bool old) { g_mask = old ? kMaskOld : kMaskCurrent; }

uint32_t Random_Randomize()
{
    uint64_t t = uint64_t(Clock_GetMicroseconds()) + uint64_t(Clock_GetStartReading());
    uint32_t lo = uint32_t(t);
    uint32_t hi = uint32_t(t >> 32);
    uint32_t seed = (lo + hi) ^ ((lo << 16) | (lo >> 16));
    Random_SetSeed(seed);
    return seed;
}

// Points at the live state, which the next draw or seeding changes.
const uint32_t* Random_GetState() { return g_state; }
uint32_t Random_GetIndex() { return g_index; }
