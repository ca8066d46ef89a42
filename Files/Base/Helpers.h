// Small helpers that several subsystems share.
#pragma once

#include <cstdint>

// The smallest power of two that is n or more (0 for 0; 0 when none fits 32 bits).
uint32_t Math_NextPowerOfTwo(uint32_t n);
// Whether the vertex-buffer copies run a further step after copying: never here.
bool Stub_ReturnFalse();
