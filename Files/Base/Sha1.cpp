// SHA-1: eighty rounds per 64-byte block over big-endian words.
#include "Files/Base/Sha1.h"

#include <cstring>

namespace {
// n must be 1 to 31; the callers here use 1, 5 and 30.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
} // namespace

// Makes the context ready for a new message, also after a result or a corrupted state. The block
// is not cleared, since blockIndex tells how much of it counts.
void SHA1_Reset(SHA1Context* context)
{
    context->lengthLow = 0;
    context->lengthHigh = 0;
    context->blockIndex = 0;
    context->hash[0] = 0x67452301;
    context->hash[1] = 0xEFCDAB89;
    context->hash[2] = 0x98BADCFE;
    context->hash[3] = 0x10325476;
    context->hash[4] = 0xC3D2E1F0;
    context->computed = 0;
    context->corrupted = 0;
}

void SHA1_Input(SHA1Context* context, const void* bytes, uint32_t length)
{
    // Tested before the computed flag, so empty input after the result does not corrupt the
    // context.
    if (length == 0) return;
    if (context->computed) {
        context->corrupted = 1;
        return;
    }
    if (context->corrupted) return;
    // The two halves are joined so that one comparison finds an overflow of the 64-bit length; it
    // is checked before any byte or length is stored.
    uint64_t bits = (uint64_t(context->lengthHigh) << 32) | context->lengthLow;
    uint64_t added = bits + uint64_t(length) * 8;
    if (added < bits) {
        context->corrupted = 1;
        return;
    }
    context->lengthLow = uint32_t(added);
    context->lengthHigh = uint32_t(added >> 32);

    const auto* in = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        uint32_t room = uint32_t(64 - context->blockIndex);
        uint32_t take = room < length ? room : length;
        std::memcpy(context->block + context->blockIndex, in, take);
        context->blockIndex = int16_t(context->blockIndex + take);
        in += take;
        length -= take;
        // SHA1_ProcessMessageBlock sets blockIndex back to 0, so there is room for at least one
        // byte on each turn and the loop moves on.
        if (context->blockIndex == 64) SHA1_ProcessMessageBlock(context);
    }
}

int SHA1_Result(SHA1Context* context)
{
    if (context->corrupted) return 0;
    // Padding changes the hash, so it runs once; later calls return 1 and leave the digest as it
    // is.
    if (!context->computed) {
        SHA1_PadMessage(context);
        // The message may hold secrets; clear it once the hash is made.
        for (uint8_t& byte : context->block) byte = 0;
        context->lengthLow = 0;
        context->lengthHigh = 0;
        context->computed = 1;
    }
    return 1;
}

void SHA1_PadMessage(SHA1Context* context)
{
    // When the 0x80 byte leaves no room for the length, the length takes a block of its own.
    if (context->blockIndex > 55) {
        // An index of 55 still fits the 0x80 before the length at byte 56; from 56 on, this branch
        // fills out the block first.
        context->block[context->blockIndex++] = 0x80;
        while (context->blockIndex < 64) context->block[context->blockIndex++] = 0;
        // Leaves blockIndex at 0, from where the next loop clears bytes 0 to 55 of the extra
        // block.
        SHA1_ProcessMessageBlock(context);
        while (context->blockIndex < 56) context->block[context->blockIndex++] = 0;
    } else {
        context->block[context->blockIndex++] = 0x80;
        while (context->blockIndex < 56) context->block[context->blockIndex++] = 0;
    }
    // High word first, each word high byte first: a 3-byte message is 24 bits long, so byte 63
    // becomes 24 and bytes 56 to 62 become 0.
    for (int i = 0; i < 4; i++) {
        context->block[56 + i] = uint8_t(context->lengthHigh >> (24 - 8 * i));
        context->block[60 + i] = uint8_t(context->lengthLow >> (24 - 8 * i));
    }
    SHA1_ProcessMessageBlock(context);
}

void SHA1_ProcessMessageBlock(SHA1Context* context)
{
    static const uint32_t kRound[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
    uint32_t w[80];
    for (int t = 0; t < 16; t++)
        w[t] = (uint32_t(context->block[t * 4]) << 24) | (uint32_t(context->block[t * 4 + 1]) << 16) |
               (uint32_t(context->block[t * 4 + 2]) << 8) | uint32_t(context->block[t * 4 + 3]);
    // Each word needs ones up to 16 places back, so the first 16 must be loaded and t must rise.
    for (int t = 16; t < 80; t++) w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = context->hash[0], b = context->hash[1], c = context->hash[2], d = context->hash[3],
             e = context->hash[4];
    for (int t = 0; t < 80; t++) {
        uint32_t f;
        if (t < 20) f = (b & c) | (~b & d);
        else if (t < 40) f = b ^ c ^ d;
        else if (t < 60) f = (b & c) | (b & d) | (c & d);
        else f = b ^ c ^ d;
        // Computed before the variables shift, since it needs the old a and e. The constant
        // changes every twenty rounds: t = 39 takes entry 1, t = 40 entry 2.
        uint32_t temp = RotateLeft(a, 5) + f + e + w[t] + kRound[t / 20];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = temp;
    }
    context->hash[0] += a;
    context->hash[1] += b;
    context->hash[2] += c;
    context->hash[3] += d;
    context->hash[4] += e;
    context->blockIndex = 0;
}
