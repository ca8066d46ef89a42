// Base64 (RFC 4648 alphabet, "=" padding) with the runtime's stop and bound rules.
#pragma once

#include <cstdint>
#include <string>

// Writes 4 x ceil(length / 3) characters and a terminating zero.
void Base64_Encode(const void* bytes, int32_t length, char* output);
// Decodes up to the first "=" or byte outside the alphabet, writing at most outputSize
// bytes; with terminate set, a zero follows the data when it lands before the last byte.
void Base64_Decode(const char* text, int32_t outputSize, uint8_t* output, bool terminate);
// An upper bound of what Base64_Decode produces, read from the text's last group.
int32_t Base64_DecodedLength(const char* text);

// The cores of base64_encode and base64_decode: a text ends at its first zero byte.
std::string Base64_EncodeText(const std::string& text);
std::string Base64_DecodeText(const std::string& text);
