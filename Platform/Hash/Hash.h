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

// MurmurHash3 over a zero-terminated text whose length the caller knows (text[length] is
// the zero). Inline: it is most of the cost of a text-key lookup.
inline uint32_t Hash_Murmur3Text(const char* text, size_t length)
{
    const uint32_t c1 = 0xcc9e2d51u;
    const uint32_t c2 = 0x1b873593u;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);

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

    // The 0-3 tail bytes come from the four bytes that end with the terminator, without a
    // branch on how many there are; mixing in no tail (k = 0) leaves h as it is.
    const uint32_t tailBytes = uint32_t(length & 3);
    uint32_t k;
    if (length >= 3) {
        k = hash_detail::ReadBlock(bytes + length - 3) >> (8 * (3 - tailBytes));
    } else {
        k = length ? bytes[0] | (uint32_t(bytes[1]) << 8) : 0;
    }
    k &= (uint32_t(1) << (8 * tailBytes)) - 1;
    k *= c1;
    k = hash_detail::Rotl(k, 15);
    k *= c2;
    h ^= k;

    h ^= static_cast<uint32_t>(length);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}
