// The one place where the engine hash maps get and return their storage.
#pragma once

#include <cstddef>
#include <cstdlib>

// Zeroed storage. A map cannot go on without its entries, so running out stops the program.
inline void* Hash_Alloc(size_t bytes)
{
    void* block = std::calloc(1, bytes);
    if (!block)
        std::abort();
    return block;
}

inline void Hash_Free(void* block)
{
    std::free(block);
}
