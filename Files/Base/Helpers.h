// Small helpers that several subsystems share.
#pragma once

#include <cstdint>

// The smallest power of two that is n or more (0 for 0; 0 when none fits 32 bits).
uint32_t Math_NextPowerOfTwo(uint32_t n);
// value wrapped into [0, period) by whole periods; unchanged for a period of 0 or less.
double Value_Wrap(double value, double period);
