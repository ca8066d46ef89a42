// Hash functions of the engine hash maps: known MurmurHash3 values, the one-pass hash and
// length beside the plain hash, and the integer hash.
#include "Platform/Hash/Hash.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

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
        size_t length = 99;
        EXPECT_EQ(Hash_Murmur3Scan(c.text, &length), c.hash) << '"' << c.text << '"';
        EXPECT_EQ(length, std::strlen(c.text)) << '"' << c.text << '"';
    }
}

namespace hash_test {
// Two pages, the second of which cannot be read: a text ending near the first's end shows
// that the one-pass hash reads nothing past it.
class GuardedPage {
public:
    GuardedPage() : m_size(size_t(sysconf(_SC_PAGESIZE)))
    {
        void* at = mmap(nullptr, 2 * m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_base = at == MAP_FAILED ? nullptr : static_cast<char*>(at);
        if (m_base) mprotect(m_base + m_size, m_size, PROT_NONE);
    }
    ~GuardedPage()
    {
        if (m_base) munmap(m_base, 2 * m_size);
    }
    char* Base() const { return m_base; }
    char* End() const { return m_base + m_size; }

private:
    size_t m_size;
    char* m_base;
};

// `length` text bytes at `at`, low and high ones, the terminator, and bytes that are not 0
// after it as far as `limit`.
void WriteText(char* at, size_t length, char* limit)
{
    for (size_t i = 0; i < length; ++i) at[i] = char(1 + (i * 97) % 255);
    at[length] = 0;
    for (char* p = at + length + 1; p < limit; ++p) *p = char(0x01 + (p - at) % 255);
}
} // namespace hash_test

TEST(Hash, ScanGivesThePlainHashAndLengthWhereverTheTextEnds)
{
    hash_test::GuardedPage page;
    ASSERT_NE(page.Base(), nullptr);
    for (size_t length = 0; length <= 40; ++length) {
        // Ending a few bytes before the unreadable page, and in its middle with bytes after it.
        for (size_t gap = 0; gap < 24; ++gap) {
            char* text = page.End() - 1 - gap - length;
            hash_test::WriteText(text, length, page.End());
            size_t got = 99;
            EXPECT_EQ(Hash_Murmur3Scan(text, &got), Hash_Murmur3Text(text, length)) << length << " " << gap;
            EXPECT_EQ(got, length) << length << " " << gap;
        }
        char* middle = page.Base() + 1000 + length % 8;
        hash_test::WriteText(middle, length, middle + 64);
        size_t got = 99;
        EXPECT_EQ(Hash_Murmur3Scan(middle, &got), Hash_Murmur3Text(middle, length)) << length;
        EXPECT_EQ(got, length) << length;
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
