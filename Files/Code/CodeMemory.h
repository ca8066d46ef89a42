// Allocation forwarders of the code-entry runner and the bytecode executor.
#pragma once

#include "Platform/MemoryManager.h"

inline void* Code_Alloc(uint32_t size, bool zero) { return Memory_Alloc(size, "Files\\Code\\Code_Main", __LINE__, zero); }
inline void* Code_Realloc(void* block, uint32_t size) { return Memory_Realloc(block, size, "Files\\Code\\Code_Main", __LINE__); }
inline void Code_Free(void* block) { Memory_Free(block); }
inline void VM_Free(void* block) { Memory_Free(block); }
