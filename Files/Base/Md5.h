// MD5 (RFC 1321), and the checksum that Direct3D bytecode containers carry.
#pragma once

#include <cstdint>

struct MD5_CTX {
    uint32_t lengthBits[2]; // low word first
    uint32_t state[4];
    uint8_t block[64];
    uint8_t digest[16];
};

void MD5_Init(MD5_CTX* context);
void MD5_Update(MD5_CTX* context, const void* bytes, uint32_t length);
// Pads, appends the bit length and fills the digest.
void MD5_Final(MD5_CTX* context);
void MD5_Transform(uint32_t state[4], const uint32_t words[16]);
// The checksum of a DXBC container (bytes 4 to 19 of its header): MD5's rounds over the
// container from byte 20 on, with the bit length in the last block's first and last
// words in place of MD5's padding, and no final step.
void MD5_DxbcChecksum(const uint8_t* container, uint32_t size, uint32_t out[4]);
