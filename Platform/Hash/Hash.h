// Hash functions of the engine hash maps: integer keys and zero-terminated texts.
#pragma once

#include <cstddef>
#include <cstdint>

// Multiplicative hash of an integer key (32-bit wrap-around).
inline uint32_t Hash_Int(int32_t key)
{
    return 1u - static_cast<uint32_t>(key) * 0x61C8864Fu;
}

// MurmurHash3 x86 32-bit, seed 0, over the bytes before the terminating zero.
uint32_t Hash_StringMurmur3(const char* text);
// The same over `length` bytes, for a caller that knows the text's length.
uint32_t Hash_Murmur3(const void* bytes, size_t length);
