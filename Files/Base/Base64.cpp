// Base64 encoding and decoding.
#include "Files/Base/Base64.h"

#include <cstring>
#include <vector>

namespace {
// Turns bytes into Base64 text and back. Encoding takes three bytes at a time and pads the last
// group; the caller provides room for the text and its zero. Decoding collects four alphabet
// positions, lets PutGroup turn them into bytes and writes through BoundedOutput, which drops what
// does not fit. The two text functions size their own buffers around these cores.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The character's position in the alphabet, or -1 for "=" and anything outside it.
int AlphabetIndex(uint8_t c)
{
    // Positions follow the order of kAlphabet: "A" is 0, "a" is 26 and "0" is 52.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Keeps every write inside [0, size).
struct BoundedOutput {
    uint8_t* data;
    int64_t size;
    int64_t position = 0;
    void Put(uint8_t byte)
    {
        if (position < size) data[position] = byte;
        // Moves on even when the byte is dropped, so position tells how long the full output would
        // be.
        position++;
    }
};

void PutGroup(BoundedOutput& out, const int (&group)[4], int bytes)
{
    // "TWFu" has positions 19, 22, 5 and 46, which give 76 + 1 = 77, 96 + 1 = 97 and 64 + 46 =
    // 110, the text "Man".
    const uint8_t decoded[3] = {
        uint8_t((group[0] << 2) + (group[1] >> 4)),
        uint8_t(((group[1] & 15) << 4) + (group[2] >> 2)),
        uint8_t(((group[2] & 3) << 6) + group[3]),
    };
    for (int i = 0; i < bytes; i++) out.Put(decoded[i]);
}
} // namespace

void Base64_Encode(const void* bytes, int32_t length, char* output)
{
    const auto* in = static_cast<const uint8_t*>(bytes);
    int32_t i = 0;
    for (; i + 2 < length; i += 3) {
        uint32_t triple = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *output++ = kAlphabet[(triple >> 18) & 63];
        *output++ = kAlphabet[(triple >> 12) & 63];
        *output++ = kAlphabet[(triple >> 6) & 63];
        *output++ = kAlphabet[triple & 63];
    }
    int32_t rest = length - i;
    if (rest > 0) {
        // A single "M", 77, gives positions 19 and 16 and so "TQ==".
        uint32_t triple = uint32_t(in[i]) << 16;
        if (rest == 2) triple |= uint32_t(in[i + 1]) << 8;
        *output++ = kAlphabet[(triple >> 18) & 63];
        *output++ = kAlphabet[(triple >> 12) & 63];
        *output++ = rest == 2 ? kAlphabet[(triple >> 6) & 63] : '=';
        *output++ = '=';
    }
    *output = '\0';
}

void Base64_Decode(const char* text, int32_t outputSize, uint8_t* output, bool terminate)
{
    BoundedOutput out{output, outputSize > 0 ? outputSize : 0};
    int group[4] = {0, 0, 0, 0};
    int filled = 0;
    for (const char* p = text ? text : ""; *p; p++) {
        int index = AlphabetIndex(uint8_t(*p));
        // A space or line break ends the decoding too; it is not skipped.
        if (index < 0) break;
        group[filled++] = index;
        if (filled == 4) {
            PutGroup(out, group, 3);
            filled = 0;
        }
    }
    if (filled > 0) {
        for (int i = filled; i < 4; i++) group[i] = 0;
        // A partial group of n characters gives n - 1 bytes, so a lone character gives none.
        PutGroup(out, group, filled - 1);
    }
    // The terminator goes only strictly before the last usable byte.
    if (terminate && out.position < out.size - 1) output[out.position] = 0;
}

int32_t Base64_DecodedLength(const char* text)
{
    if (!text) return 0;
    size_t length = std::strlen(text);
    if (length == 0) return 0;
    size_t groups = (length + 3) / 4;
    size_t lastGroup = 4 * (groups - 1);
    size_t valid = 0;
    // The first character of the last group adds no byte: "TQ==" counts only "Q" and gives 1.
    for (size_t i = lastGroup + 1; i < length && AlphabetIndex(uint8_t(text[i])) >= 0; i++) valid++;
    return int32_t(3 * (groups - 1) + valid);
}

std::string Base64_EncodeText(const std::string& text)
{
    size_t length = std::strlen(text.c_str());
    // One byte needs 4 characters and a zero, and 1 * 4 / 3 + 4 is exactly 5.
    std::vector<char> output(length * 4 / 3 + 4);
    Base64_Encode(text.data(), int32_t(length), output.data());
    return std::string(output.data());
}

std::string Base64_DecodeText(const std::string& text)
{
    size_t length = std::strlen(text.c_str());
    // The zero fill and the 4 spare bytes make sure the string built below finds its end.
    std::vector<uint8_t> output(length * 3 / 4 + 4, 0);
    Base64_Decode(text.c_str(), int32_t(output.size()), output.data(), true);
    return std::string(reinterpret_cast<const char*>(output.data()));
}
