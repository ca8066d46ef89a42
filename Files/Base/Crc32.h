// CRC-32 (reflected polynomial 0xEDB88320) as the runtime uses it: start value
// 0xFFFFFFFF and no final inversion.
#pragma once

#include <cstdint>

void CRC32_InitTable(); // the table is built at compile time; kept for the start-up list
uint32_t CRC32_Compute(const void* bytes, int32_t length);
// Over the bytes before the terminator; a null text gives 0xFFFFFFFF.
uint32_t CRC32_String(const char* text);
