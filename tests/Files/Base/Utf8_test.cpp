// The UTF-8 toolkit: the lenient decoding rule, encoding, counting, comparing and
// searching by code point, and texts cut short inside a sequence.
#include "Files/Base/CaseMap.h"
#include "Files/Base/Utf8.h"
#include "Platform/MemoryManager.h"

#include <gtest/gtest.h>
#include <string>

namespace {
TEST(Utf8, DecodeAndEncodeEveryLength)
{
    struct Case {
        uint32_t code;
        const char* bytes;
    } cases[] = {{0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x20AC, "\xE2\x82\xAC"}, {0x1F600, "\xF0\x9F\x98\x80"}, {0x7FF, "\xDF\xBF"}};
    for (const Case& c : cases) {
        const char* p = c.bytes;
        EXPECT_EQ(Utf8_GetChar(&p), c.code);
        EXPECT_EQ(*p, '\0');
        char out[8] = {};
        char* q = out;
        Utf8_PutChar(&q, c.code);
        EXPECT_STREQ(out, c.bytes);
        EXPECT_EQ(Utf8_EncodedLength(c.code), int32_t(q - out));
    }
}

TEST(Utf8, LeadByteAloneDecidesAndTheTerminatorStopsIt)
{
    // A stray continuation byte leads a two-byte sequence; 0xF8 a three-byte one.
    const char* p = "\x80\x41";
    EXPECT_EQ(Utf8_GetChar(&p), 0x01u);
    EXPECT_EQ(*p, '\0');
    const char* text = "\xE2\x82";
    p = text;
    EXPECT_EQ(Utf8_GetChar(&p), (0x2u << 6) | 0x02u);
    EXPECT_EQ(p, text + 2);
    EXPECT_EQ(Utf8_GetChar(&p), 0u);
    EXPECT_EQ(p, text + 2);
    EXPECT_EQ(Utf8_Length("\xF0\x9F"), 1);
    EXPECT_EQ(Utf8_Length("a\xC3"), 2);
    EXPECT_EQ(Utf8_Length(nullptr), 0);
    EXPECT_EQ(Utf8_Length("h\xC3\xA9llo\xE2\x82\xAC"), 6);
}

TEST(Utf8, CompareNAndNoCase)
{
    EXPECT_EQ(Utf8_CompareN("abc", "abd", 2), 0);
    EXPECT_LT(Utf8_CompareN("abc", "abd", 3), 0);
    EXPECT_EQ(Utf8_CompareN("ab", "ab", 5), 0);
    EXPECT_EQ(Utf8_CompareN("a", "ab", 2), -int32_t('b')); // the end counts as 0
    EXPECT_EQ(Utf8_CompareN("x", "y", 0), 0);
    EXPECT_EQ(Utf8_CompareN("\xC3\xA9", "e", 1), 0xE9 - 'e');
    EXPECT_EQ(Utf8_CompareNoCase("Save.INI", "save.ini"), 0);
    EXPECT_NE(Utf8_CompareNoCase("\xC3\x89", "\xC3\xA9"), 0); // only ASCII folds
}

TEST(Utf8, MalformedSequencesMatchOnlyTheirOwnBytes)
{
    // A stray continuation byte leads a sequence that swallows the "b"; an overlong "A";
    // an overlong zero before the end.
    EXPECT_NE(Utf8_CompareN("b", "\xA1" "b", 1), 0);
    EXPECT_NE(Utf8_CompareN("\xC1\x81", "A", 1), 0);
    EXPECT_NE(Utf8_CompareN("", "\xE0\x80", 1), 0);
    EXPECT_EQ(Utf8_CompareN("\xA1" "b", "\xA1" "b", 1), 0);
    EXPECT_EQ(Utf8_Find("\xA1" "b", "ab"), -1);
    EXPECT_EQ(Utf8_FindPointer("ab", "\xA1" "b"), nullptr);
    const char* text = "xa\xA1" "b";
    const char* end = nullptr;
    EXPECT_EQ(Utf8_FindPointer(text, "\xA1" "b", &end), text + 2);
    EXPECT_EQ(end, text + 4);
}

TEST(Utf8, FindCountsCodePoints)
{
    EXPECT_EQ(Utf8_Find("l", "h\xC3\xA9llo"), 2);
    EXPECT_EQ(Utf8_Find("\xE2\x82\xAC", "a\xC3\xA9\xE2\x82\xAC"), 2);
    EXPECT_EQ(Utf8_Find("z", "abc"), -1);
    EXPECT_EQ(Utf8_Find("", "abc"), -1);
    EXPECT_EQ(Utf8_Find("a", ""), -1);
    EXPECT_EQ(Utf8_Find(nullptr, "abc"), -1);
    EXPECT_EQ(Utf8_Find("abcd", "abc"), -1);
    const char* text = "one/two\\three";
    EXPECT_EQ(Utf8_FindPointer(text, "two"), text + 4);
    EXPECT_EQ(Utf8_FindPointer(text, "four"), nullptr);
    EXPECT_EQ(Utf8_FindLastOfTwo(text, '/', '\\'), text + 7);
    EXPECT_EQ(Utf8_FindLastOfTwo("name", '/', '\\'), nullptr);
}

TEST(Utf8, FindLastOfTwoComparesWholeCodePoints)
{
    // U+015C ends in the byte 0x5C and U+012F in 0x2F: neither is a separator.
    const char* text = "dir/\xC5\x9C\xC4\xAF";
    EXPECT_EQ(Utf8_FindLastOfTwo(text, '/', '\\'), text + 3);
}

TEST(Utf8, DeleteAndSubstring)
{
    char text[] = "h\xC3\xA9llo";
    Utf8_DeleteChars(text, 1, 2);
    EXPECT_STREQ(text, "hlo");
    char other[] = "abc";
    Utf8_DeleteChars(other, 3, 1);
    Utf8_DeleteChars(other, -1, 1);
    Utf8_DeleteChars(other, 0, 0);
    EXPECT_STREQ(other, "abc");
    Utf8_DeleteChars(other, 1, 99);
    EXPECT_STREQ(other, "a");

    char* out = nullptr;
    Utf8_Substring(&out, "h\xC3\xA9llo", 1, 2);
    EXPECT_STREQ(out, "\xC3\xA9l");
    Utf8_Substring(&out, "abc", 5, 2);
    EXPECT_STREQ(out, "");
    Utf8_Substring(&out, "a\xE2\x82", 1, 9); // cut sequence: stops at the terminator
    EXPECT_STREQ(out, "\xE2\x82");
    Memory_Free(out);
}

TEST(Utf8, NarrowFromWideKeepsLowBytes)
{
    const uint16_t wide[] = {'d', 0x1E9, 'a', 0};
    char* narrow = Text_NarrowFromWide(wide);
    EXPECT_STREQ(narrow, "d\xE9" "a");
    Memory_Free(narrow);
}

TEST(CaseMap, SimpleMappingsWithoutTheLocale)
{
    EXPECT_EQ(CaseMap_ToLower('Q'), uint32_t('q'));
    EXPECT_EQ(CaseMap_ToUpper('q'), uint32_t('Q'));
    EXPECT_EQ(CaseMap_ToLower(0xC9), 0xE9u);  // É
    EXPECT_EQ(CaseMap_ToUpper(0x101), 0x100u); // ā, in an alternating run
    EXPECT_EQ(CaseMap_ToLower(0x101), 0x101u);
    EXPECT_EQ(CaseMap_ToLower(0x391), 0x3B1u); // Greek alpha
    EXPECT_EQ(CaseMap_ToUpper(0x43F), 0x41Fu); // Cyrillic pe
    EXPECT_EQ(CaseMap_ToLower(0x130), 0x69u);  // dotted capital I: plain i
    EXPECT_EQ(CaseMap_ToUpper(0xDF), 0xDFu);   // sharp s has no single upper case
    EXPECT_EQ(CaseMap_ToUpper(0xFF41), 0xFF21u); // fullwidth a
    EXPECT_EQ(CaseMap_ToUpper(0x3042), 0x3042u); // kana are caseless
    EXPECT_EQ(CaseMap_ToUpper(0x1F600), 0x1F600u);
    EXPECT_EQ(CaseMap_ToLower(0x10400), 0x10428u); // Deseret, past the 16-bit plane
    EXPECT_EQ(CaseMap_ToUpper(0x10428), 0x10400u);
}

// Kept to code points whose category has not changed since Unicode 8.0.
TEST(CaseMap, GeneralCategoriesOfTheWholeCodeSpace)
{
    struct {
        uint32_t codePoint;
        UnicodeCategory category;
    } cases[] = {
        {'A', UNICODE_LU},     {'a', UNICODE_LL},      {0x1C5, UNICODE_LT},   {'7', UNICODE_ND},
        {' ', UNICODE_ZS},     {0xA0, UNICODE_ZS},     {0x2028, UNICODE_ZL},  {0x2029, UNICODE_ZP},
        {0x0A, UNICODE_CC},    {0xFEFF, UNICODE_CF},   {0xD800, UNICODE_CS},  {0xE000, UNICODE_CO},
        {0x301, UNICODE_MN},   {0x903, UNICODE_MC},    {0x20AC, UNICODE_SC},  {0x1F600, UNICODE_SO},
        {0x10400, UNICODE_LU}, {0x10FFFD, UNICODE_CO}, {0x378, UNICODE_UNASSIGNED},
        {0x110000, UNICODE_UNASSIGNED},
    };
    for (const auto& c : cases) EXPECT_EQ(JS_UnicodeCategory(c.codePoint), c.category) << std::hex << c.codePoint;
}
} // namespace
