// Base64: encoding with padding, the decoder's stop rules and output bound, and the
// length estimate.
#include "Files/Base/Base64.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(Base64Test, EncodesWithPadding)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("ab\0cd", 5), "YWI="}, // a text ends at its first zero byte
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64_EncodeText(plain), encoded) << plain;
        if (plain.find('\0') == std::string::npos) {
            EXPECT_EQ(Base64_DecodeText(encoded), plain) << encoded;
        }
    }
}

TEST(Base64Test, RawEncodeWritesTheTerminator)
{
    const uint8_t bytes[] = {0x00, 0xFF, 0x10, 0x80};
    char out[9];
    std::fill(std::begin(out), std::end(out), 'X');
    Base64_Encode(bytes, 4, out);
    EXPECT_STREQ(out, "AP8QgA==");
}

TEST(Base64Test, DecodingStopsAtPaddingAndAtForeignBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9v YmFy", "foo"},
        {"Zm9vYg\nZm9v", "foob"},   // partial group of two gives one byte
        {"Zm9vYmE\r\nZm9v", "fooba"}, // of three, two bytes
        {"Zg==Zm9v", "f"},          // later groups after "=" are ignored
        {"Zm9=vYmFy", "fo"},
        {"Z", ""},                  // a lone character gives nothing
        {"*Zm9v", ""},
        {"", ""},
        {"QQBC", "A"},              // decoded data ends at its zero byte
        {"AEE=", ""},
        {"Zm9v\xC3\xA9Zm9v", "foo"},
    };
    for (const auto& [encoded, plain] : cases) EXPECT_EQ(Base64_DecodeText(encoded), plain) << encoded;
}

TEST(Base64Test, DecodeNeverWritesPastTheGivenSize)
{
    struct Case {
        int32_t size;
        bool terminate;
        std::string expected; // bytes 0..9 after decoding "Zm9vYmFy", '#' untouched
    };
    const Case cases[] = {
        {4, false, std::string("foob######")},
        {4, true, std::string("foob######")},
        {6, true, std::string("foobar####")},
        {7, true, std::string("foobar####")}, // no room before the last byte: no terminator
        {8, true, std::string("foobar\0###", 10)},
        {8, false, std::string("foobar####")},
        {0, true, std::string("##########")},
        {-3, true, std::string("##########")},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(10, '#');
        Base64_Decode("Zm9vYmFy", c.size, out.data(), c.terminate);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected) << c.size << " " << c.terminate;
    }
}

TEST(Base64Test, DecodedLengthReadsTheLastGroup)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},         {nullptr, 0},    {"QUJD", 3},     {"QUJDRA==", 4}, {"QUJDRAE=", 5},
        {"QUJDRAEF", 6}, {"QUJDR", 3},    {"QUJDRA", 4},   {"QUJD RA=", 5},
        {"QUJD=ABC", 6}, // the last group's first character is not examined
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(Base64_DecodedLength(text), length) << (text ? text : "null");
}
