// Simple case mapping of 16-bit code points from a fixed Unicode table, so that text
// case never depends on the process locale. Other code points map to themselves.
#pragma once

#include <cstdint>

uint32_t CaseMap_ToLower(uint32_t codePoint);
uint32_t CaseMap_ToUpper(uint32_t codePoint);
