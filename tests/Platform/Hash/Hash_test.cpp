// Hash functions of the engine hash maps: known MurmurHash3 values and the integer hash.
#include "Platform/Hash/Hash.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(Hash, Murmur3MatchesKnownValues)
{
    // Every tail length (0 to 3 bytes past the last block) appears at least once.
    const struct {
        const char* text;
        uint32_t hash;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0x3c2569b2u},
        {"ab", 0x9bbfd75fu},
        {"abc", 0xb3dd93fau},
        {"test", 0xba6bd213u},
        {"Hello, world!", 0xc0363e43u},
        {"\xff\xfe\xfd\xfc\xfb\xfa", 0x519f29abu},
        {"The quick brown fox jumps over the lazy dog", 0x2e4ff723u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hash_StringMurmur3(c.text), c.hash) << '"' << c.text << '"';
        EXPECT_EQ(Hash_Murmur3Text(c.text, std::strlen(c.text)), c.hash) << '"' << c.text << '"';
    }
}

TEST(Hash, Murmur3StopsAtTerminatorAndReadsHighBytesUnsigned)
{
    const char buffer[] = "abc\0def";
    EXPECT_EQ(Hash_StringMurmur3(buffer), Hash_StringMurmur3("abc"));
    // Bytes above 0x7f must not sign-extend into the neighbouring lanes.
    EXPECT_NE(Hash_StringMurmur3("\xff\x01"), Hash_StringMurmur3("\x01\xff"));
    EXPECT_NE(Hash_StringMurmur3("\xe3\x81\x82\xe3"), Hash_StringMurmur3("\xe3\x81\x82"));
}

TEST(Hash, IntIsOneMinusKeyTimesConstantWrapping)
{
    EXPECT_EQ(Hash_Int(0), 1u);
    EXPECT_EQ(Hash_Int(1), 0x9E3779B2u);
    EXPECT_EQ(Hash_Int(-1), 0x61C88650u);
    EXPECT_EQ(Hash_Int(0x7fffffff), 1u - 0x7fffffffu * 0x61C8864Fu);
}
