// MD5: the four rounds of RFC 1321 over little-endian message words, and the DXBC
// container's checksum built on them.
#include "Files/Base/Md5.h"

#include <algorithm>
#include <cstring>

namespace {
// One addend for each of the 64 steps, in step order: step i of MD5_Transform adds entry i, so a
// moved or changed entry changes the digests.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// Left rotation for step i, one row to each round of 16 steps. The amounts lie between 4 and 23,
// which keeps them inside the range RotateLeft can take.
constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// n must be 1 to 31: with 0 the right shift would be by 32 bits, which is undefined for a 32-bit
// value.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void StoreWord(uint8_t* at, uint32_t word)
{
    for (int i = 0; i < 4; i++) at[i] = uint8_t(word >> (8 * i));
}

// Builds the words byte by byte, low byte first, so neither the host's byte order nor the block's
// alignment matters: bytes 01 02 03 04 become 0x04030201.
void TransformBlock(uint32_t state[4], const uint8_t block[64])
{
    uint32_t words[16];
    for (int i = 0; i < 16; i++)
        words[i] = uint32_t(block[i * 4]) | (uint32_t(block[i * 4 + 1]) << 8) |
                   (uint32_t(block[i * 4 + 2]) << 16) | (uint32_t(block[i * 4 + 3]) << 24);
    MD5_Transform(state, words);
}
} // namespace

void MD5_Init(MD5_CTX* context)
{
    // A zero length also marks the block as empty, because MD5_Update derives the block's fill
    // from the length; the block's bytes need no clearing.
    context->lengthBits[0] = context->lengthBits[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void MD5_Update(MD5_CTX* context, const void* bytes, uint32_t length)
{
    const auto* in = static_cast<const uint8_t*>(bytes);
    // Bytes still waiting in the block, taken before the length moves on: after 70 bytes the count
    // is 560 bits, and 70 & 63 gives 6.
    uint32_t used = (context->lengthBits[0] >> 3) & 63;
    uint32_t low = context->lengthBits[0] + (length << 3);
    // A sum below the old value means the low word wrapped, so one is carried. The top three bits
    // that length << 3 drops are added below as length >> 29.
    if (low < context->lengthBits[0]) context->lengthBits[1]++;
    context->lengthBits[0] = low;
    context->lengthBits[1] += length >> 29;

    while (length > 0) {
        uint32_t take = 64 - used < length ? 64 - used : length;
        std::memcpy(context->block + used, in, take);
        used += take;
        in += take;
        length -= take;
        // A full block is used up at once, so between calls at most 63 bytes wait, which agrees
        // with the fill worked out from the length.
        if (used == 64) {
            TransformBlock(context->state, context->block);
            used = 0;
        }
    }
}

void MD5_Final(MD5_CTX* context)
{
    // The length is saved first, because the padding goes through MD5_Update and would be counted
    // as message.
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; i++) lengthBytes[i] = uint8_t(context->lengthBits[i / 4] >> (8 * (i % 4)));

    uint32_t used = (context->lengthBits[0] >> 3) & 63;
    // Brings the fill to 56 of 64 with at least one byte for the 0x80: a fill of 55 takes 1 byte,
    // 56 takes 64, and 63 takes 57.
    uint32_t padding = used < 56 ? 56 - used : 120 - used;
    static const uint8_t kPadding[64] = {0x80};
    MD5_Update(context, kPadding, padding);
    MD5_Update(context, lengthBytes, 8);

    for (int i = 0; i < 16; i++) context->digest[i] = uint8_t(context->state[i / 4] >> (8 * (i % 4)));
}

void MD5_Transform(uint32_t state[4], const uint32_t words[16])
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; i++) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // An odd factor modulo 16 visits each word once per round: here steps 16, 17 and 18
            // take words 1, 6 and 11.
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        // The old d is kept before the shift overwrites it; it becomes the next step's a.
        uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSine[i] + words[g], kShift[i]);
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5_DxbcChecksum(const uint8_t* container, uint32_t size, uint32_t out[4])
{
    const uint8_t* data = container + 20;
    // A size of 20 or less gives an empty body instead of an unsigned wrap to a huge length.
    const uint32_t length = size > 20 ? size - 20 : 0;
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const uint32_t whole = length & ~63u;
    for (uint32_t at = 0; at < whole; at += 64) TransformBlock(state, data + at);

    // The rest, 0x80 and zeros, between the bit length and the bit length / 4 | 1: in one
    // block when the rest leaves room for them, else the rest's block and one more.
    const uint32_t rest = length - whole, bits = length * 8;
    uint8_t tail[128] = {};
    // With 55 bytes left, the 0x80 lands on byte 59, just before the last word at 60; with 56 it
    // would fall inside that word.
    const bool oneBlock = rest < 56;
    uint8_t* restAt = oneBlock ? tail + 4 : tail;
    std::memcpy(restAt, data + whole, rest);
    restAt[rest] = 0x80;
    uint8_t* last = oneBlock ? tail : tail + 64;
    StoreWord(last, bits);
    StoreWord(last + 60, (bits >> 2) | 1);
    TransformBlock(state, tail);
    if (!oneBlock) TransformBlock(state, tail + 64);
    std::copy(state, state + 4, out);
}
