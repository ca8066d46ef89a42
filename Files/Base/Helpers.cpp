// Small helpers that several subsystems share.
#include "Files/Base/Helpers.h"

#include <cmath>

// Rounds up to a power of two by doubling, and wraps numbers by subtracting whole periods.
uint32_t Math_NextPowerOfTwo(uint32_t n)
{
    // Above 0x80000000 the doubling would overflow to 0 and never end.
    if (n == 0 || n > 0x80000000u) return 0;
    uint32_t power = 1;
    while (power < n) power <<= 1;
    return power;
}

double Value_Wrap(double value, double period)
{
    // floor also lifts negatives: -30 over 360 gives 330.
    return period > 0 ? value - std::floor(value / period) * period : value;
}
