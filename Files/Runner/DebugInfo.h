// The debug-information file beside the data file (".zbdebug"): per code entry its line
// table and source text, and the instance names, for the code listing and the debugger.
#pragma once

#include <cstdint>

// Takes the whole file (the block is kept until DebugInfo_Free). False when its
// container is damaged; nothing is kept then.
bool DebugInfo_ReadFile(uint8_t* data, uint32_t length);
bool DebugInfo_IsLoaded();
// The line table of a code entry: the little-endian words after its count, or false when the file
// has none for it (or its record does not lie inside the file).
bool DebugInfo_LineTable(uint32_t codeIndex, const uint8_t** words, uint32_t* count);
// The source text of a code entry, or null.
const char* DebugInfo_SourceText(uint32_t codeIndex);
uint32_t DebugInfo_InstanceNameCount();
const char* DebugInfo_InstanceName(uint32_t index); // null outside the list
void DebugInfo_Free();
// The whole file as it was read; null (and 0) when none is loaded.
const uint8_t* DebugInfo_FileBytes(uint32_t* length);
