// The one place where the engine hash maps get and return their storage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/MemoryManager.h"

// Zeroed storage from the memory manager, whose out-of-memory handler ends the program.
inline void* Hash_Alloc(size_t bytes)
{
    return Memory_Alloc(static_cast<uint32_t>(bytes), "Platform\\Hash", __LINE__, true);
}

inline void Hash_Free(void* block)
{
    Memory_Free(block);
}
