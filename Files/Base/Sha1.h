// SHA-1 (FIPS 180-1) in the shape of the RFC 3174 reference code.
#pragma once

#include <cstdint>

struct SHA1Context {
    uint32_t hash[5]; // H0 to H4; the digest once computed
    uint32_t lengthLow;
    uint32_t lengthHigh;
    int16_t blockIndex;
    uint8_t block[64];
    uint8_t computed;
    uint8_t corrupted;
};

void SHA1_Reset(SHA1Context* context);
// Input after the result, or past 2^64 bits, marks the context corrupted.
void SHA1_Input(SHA1Context* context, const void* bytes, uint32_t length);
// 0 when the context is corrupted (the hash words stay as they were), else 1.
int SHA1_Result(SHA1Context* context);
void SHA1_PadMessage(SHA1Context* context);
void SHA1_ProcessMessageBlock(SHA1Context* context);
