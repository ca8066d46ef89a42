// Hash functions of the engine hash maps: integer keys and zero-terminated texts.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Multiplicative hash of an integer key (32-bit wrap-around): 1 - key * 0x61C8864F,
// written as one multiply and an add.
constexpr uint32_t kHashIntMultiplier = 0u - 0x61C8864Fu;

inline uint32_t Hash_Int(int32_t key)
{
    return static_cast<uint32_t>(key) * kHashIntMultiplier + 1u;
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

// The tail's mix, which for no tail (k = 0) leaves h as it is.
inline uint32_t MixTail(uint32_t h, uint32_t k)
{
    k *= 0xcc9e2d51u;
    k = Rotl(k, 15);
    k *= 0x1b873593u;
    return h ^ k;
}

inline uint32_t MixBlock(uint32_t h, uint32_t k) { return Rotl(MixTail(h, k), 13) * 5 + 0xe6546b64u; }

inline uint32_t Finish(uint32_t h, size_t length)
{
    h ^= static_cast<uint32_t>(length);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// Eight bytes that may run past a text's terminator (Hash_Murmur3Scan).
__attribute__((no_sanitize("address", "thread"))) inline uint64_t ReadWordPastEnd(const char* p)
{
    uint64_t word;
    __builtin_memcpy(&word, p, sizeof word);
    return word;
}

// The top bit of every zero byte of a word, and no bit below the first of them.
inline uint64_t ZeroBytes(uint64_t word) { return (word - 0x0101010101010101u) & ~word & 0x8080808080808080u; }

// The word at `at` that holds the terminator: its bytes before the terminator finish the hash.
inline uint32_t Murmur3LastWord(uint32_t h, uint64_t word, uint64_t zeros, size_t at, size_t* length)
{
    const size_t end = static_cast<unsigned>(std::countr_zero(zeros)) / 8;
    *length = at + end;
    // Every bit below the terminator's top bit, less its byte.
    word &= (zeros ^ (zeros - 1)) >> 8;
    uint32_t tail = uint32_t(word);
    if (end >= 4) {
        h = MixBlock(h, tail);
        tail = uint32_t(word >> 32);
    }
    return Finish(MixTail(h, tail), *length);
}
} // namespace hash_detail

// MurmurHash3 over a zero-terminated text whose length the caller knows (text[length] is
// the zero).
inline uint32_t Hash_Murmur3Text(const char* text, size_t length)
{
    using namespace hash_detail;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    uint32_t h = 0;
    const size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i)
        h = MixBlock(h, ReadBlock(bytes + i * 4));
    // The 0-3 tail bytes come from the four bytes that end with the terminator, without a
    // branch on how many there are.
    const uint32_t tailBytes = uint32_t(length & 3);
    uint32_t k;
    if (length >= 3) {
        k = ReadBlock(bytes + length - 3) >> (8 * (3 - tailBytes));
    } else {
        k = length ? bytes[0] | (uint32_t(bytes[1]) << 8) : 0;
    }
    k &= (uint32_t(1) << (8 * tailBytes)) - 1;
    return Finish(MixTail(h, k), length);
}

// MurmurHash3 over a zero-terminated text, and its length, in one pass: a text-key lookup's
// main cost. The first 16 bytes are read as two words, which may hold bytes past the
// terminator but never reach the next page, so no read can fault; the sanitizers are not
// told of those bytes, which change nothing. Longer texts, and texts at a page's end, go the
// plain way.
__attribute__((no_sanitize("address", "thread"))) inline uint32_t Hash_Murmur3Scan(const char* text, size_t* length)
{
    using namespace hash_detail;
    constexpr uintptr_t kPage = 4096;
    if (std::endian::native != std::endian::little || (reinterpret_cast<uintptr_t>(text) & (kPage - 1)) > kPage - 16)
        [[unlikely]] {
        *length = std::strlen(text);
        return Hash_Murmur3Text(text, *length);
    }
    const uint64_t first = ReadWordPastEnd(text);
    if (const uint64_t zeros = ZeroBytes(first)) return Murmur3LastWord(0, first, zeros, 0, length);
    const uint32_t h = MixBlock(MixBlock(0, uint32_t(first)), uint32_t(first >> 32));
    const uint64_t second = ReadWordPastEnd(text + 8);
    if (const uint64_t zeros = ZeroBytes(second)) return Murmur3LastWord(h, second, zeros, 8, length);
    *length = std::strlen(text);
    return Hash_Murmur3Text(text, *length);
}
