// Small helpers that several subsystems share.
#include "Files/Base/Helpers.h"

uint32_t Math_NextPowerOfTwo(uint32_t n)
{
    if (n == 0 || n > 0x80000000u) return 0;
    uint32_t power = 1;
    while (power < n) power <<= 1;
    return power;
}

bool Stub_ReturnFalse() { return false; }
