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

namespace hash_detail {
inline uint32_t Rotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

// Blocks are read little-endian whatever the machine, so a hash never depends on it.
inline uint32_t ReadBlock(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
} // namespace hash_detail

// MurmurHash3 over `length` bytes, for a caller that knows the text's length. Inline: it
// is most of the cost of a text-key lookup.
inline uint32_t Hash_Murmur3(const void* data, size_t length)
{
    const uint32_t c1 = 0xcc9e2d51u;
    const uint32_t c2 = 0x1b873593u;
    const auto* bytes = static_cast<const unsigned char*>(data);

    uint32_t h = 0;
    const size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k = hash_detail::ReadBlock(bytes + i * 4);
        k *= c1;
        k = hash_detail::Rotl(k, 15);
        k *= c2;
        h ^= k;
        h = hash_detail::Rotl(h, 13);
        h = h * 5 + 0xe6546b64u;
    }

    const unsigned char* tail = bytes + blocks * 4;
    uint32_t k = 0;
    switch (length & 3) {
    case 3: k ^= uint32_t(tail[2]) << 16; [[fallthrough]];
    case 2: k ^= uint32_t(tail[1]) << 8; [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = hash_detail::Rotl(k, 15);
        k *= c2;
        h ^= k;
    }

    h ^= static_cast<uint32_t>(length);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}
