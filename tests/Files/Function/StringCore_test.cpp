// String cores: code-point positions on multi-byte text, the edge positions of copy,
// delete and insert, searching and counting, replacement, case, filters, the hash
// conversion, formatting with extreme widths and repetition refused past the limit.
#include "Files/Function/StringCore.h"
#include "Platform/MemoryManager.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {
// Takes a core's block; "<null>" for a refusal.
std::string Take(char* text, const int32_t& length)
{
    // A null block is the refusal itself: it is turned into a marker before strlen or the string
    // constructor could touch it, and there is nothing to free.
    if (!text) return "<null>";
    // The length comes by reference because callers write Take(Core(..., &n), n). The order in
    // which arguments are evaluated is not fixed, so a copy of n could be taken before the core
    // has stored into it. Comparing with strlen also catches a zero byte inside the result.
    EXPECT_EQ(int32_t(std::strlen(text)), length);
    std::string s(text, size_t(length));
    // The caller owns the core's block, so it is released here, after its bytes have been copied.
    Memory_Free(text);
    return s;
}

// Start and length are bytes, even where the position passed to the core counts code points.
std::string Range(const char* s, TextRange r) { return std::string(s + r.start, size_t(r.length)); }

// Six bytes for three code points: a at offset 0, the two-byte letter at 1 and the three-byte sign
// at 3. Counting bytes where code points are meant therefore gives a different answer from
// position 3 on.
const char* const kThree = "a\xC3\xA9\xE2\x82\xAC"; // a, e acute, euro sign

TEST(StringCore, CharAtAndOrdAtCountCodePoints)
{
    struct Case {
        int32_t n = 0;
        const char* text;
        double ord;
    } cases[] = {{0, "a", 'a'}, {1, "a", 'a'}, {2, "\xC3\xA9", 0xE9}, {3, "\xE2\x82\xAC", 0x20AC},
                 {4, "", -1},   {INT32_MIN, "a", 'a'}, {INT32_MAX, "", -1}};
    // Positions are one-based. Anything below 1, down to INT32_MIN, reads the first character,
    // while a position past the end gives an empty range and -1.
    for (const Case& c : cases) {
        EXPECT_EQ(Range(kThree, String_CharAtRange(kThree, c.n)), c.text) << c.n;
        EXPECT_EQ(String_OrdAt(kThree, c.n), c.ord) << c.n;
    }
    // An empty text has no character to clamp to, so even position 1 gives -1.
    EXPECT_EQ(String_OrdAt("", 1), -1.0);
}

TEST(StringCore, ByteAtClampsIntoTheText)
{
    EXPECT_EQ(String_ByteAt(kThree, 0), 'a');
    // Byte positions are one-based too, so 2 is offset 1, the lead byte of the second character.
    EXPECT_EQ(String_ByteAt(kThree, 2), 0xC3);
    // Past the end this clamps to the last byte, unlike the code-point lookups, which report
    // nothing there.
    EXPECT_EQ(String_ByteAt(kThree, 99), 0xAC);
    EXPECT_EQ(String_ByteAt("", 1), 0);
}

TEST(StringCore, CopyDeleteAndInsertPositions)
{
    struct Copy {
        const char* s;
        int32_t index, count;
        const char* out;
    } copies[] = {{"hello", 0, 2, "he"},  {"hello", 4, 10, "lo"}, {"hello", 9, 1, ""},   {"hello", 2, -5, ""},
                  {kThree, 2, 1, "\xC3\xA9"}, {kThree, 2, 5, "\xC3\xA9\xE2\x82\xAC"}, {"a\xE2\x82", 2, 1, "\xE2\x82"},
                  {"hello", INT32_MIN, INT32_MAX, "hello"}, {"hello", INT32_MAX, 3, ""}};
    // A start below 1 moves to the first character without shortening the count, so index 0 with
    // count 2 gives "he". A count past the end is cut, and a negative one copies nothing. The text
    // ending in a broken sequence must give its two remaining bytes and stop at the terminator.
    for (const Copy& c : copies)
        EXPECT_EQ(Range(c.s, String_CopyRange(c.s, c.index, c.count)), c.out) << c.s << " " << c.index;

    struct Delete {
        const char* s;
        int32_t index, count;
        const char* removed;
    } deletes[] = {{"hello", 0, 1, ""}, {"hello", 2, 99, "ello"}, {"hello", 6, 1, ""}, {"hello", 1, 0, ""},
                   {kThree, 2, 1, "\xC3\xA9"}, {"hello", INT32_MIN, 5, ""}};
    // Delete does not clamp its index as copy does: index 0 or INT32_MIN removes nothing instead
    // of starting at the first character. Too large a count still removes the rest, so 2 and 99
    // take "ello".
    for (const Delete& d : deletes)
        EXPECT_EQ(Range(d.s, String_DeleteRange(d.s, d.index, d.count)), d.removed) << d.s << " " << d.index;

    EXPECT_EQ(String_InsertOffset("abc", 0), 0);
    // Position 3 means before the third character, so two bytes precede the insertion; a position
    // past the end, such as 10, appends at offset 3.
    EXPECT_EQ(String_InsertOffset("abc", 3), 2);
    EXPECT_EQ(String_InsertOffset("abc", 10), 3);
    EXPECT_EQ(String_InsertOffset(kThree, 3), 3);
}

TEST(StringCore, CountOverlapsAndEmptyNeedleCountsBytes)
{
    // Matches may overlap: "aa" is found at offsets 0, 1 and 2.
    EXPECT_EQ(String_Count("aa", "aaaa"), 3);
    // An empty needle gives the byte length, here 4, although the text has three code points.
    EXPECT_EQ(String_Count("", "ab\xC3\xA9"), 4);
    // A multi-byte match is stepped over by whole code points, not by one byte.
    EXPECT_EQ(String_Count("\xC3\xA9", "\xC3\xA9x\xC3\xA9"), 2);
    // Three equal letters hold the pair twice, starting at the first and at the second letter.
    EXPECT_EQ(String_Count("\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"), 2);
    EXPECT_EQ(String_Count("x", ""), 0);
    EXPECT_EQ(String_Count("abc", "ab"), 0);
    // One long run sought in another: only where enough is left is compared.
    const std::string run(1 << 20, 'x');
    EXPECT_EQ(String_Count(run.c_str(), run.c_str()), 1);
    // The needle is one byte shorter than the text, so it fits at offsets 0 and 1. Comparing up to
    // the end from every offset would cost about 2^39 byte comparisons.
    EXPECT_EQ(String_Count(run.substr(1).c_str(), run.c_str()), 2);
}

TEST(StringCore, ReplaceNeverRescansInsertedText)
{
    int32_t n = 0;
    // Matching runs from the left without overlap: the first two letters become b and the single a
    // left over stays.
    EXPECT_EQ(Take(String_Replace("aaa", "aa", "b", true, &n), n), "ba");
    // The replacement contains the needle, so searching the inserted text again would never
    // finish.
    EXPECT_EQ(Take(String_Replace("abab", "b", "bb", true, &n), n), "abbabb");
    EXPECT_EQ(Take(String_Replace("abab", "b", "X", false, &n), n), "aXab");
    // An empty or null needle matches nothing, and the result is still a block of its own that
    // Take can free.
    EXPECT_EQ(Take(String_Replace("abc", "", "X", true, &n), n), "abc");
    EXPECT_EQ(Take(String_Replace("abc", nullptr, "X", true, &n), n), "abc");
    EXPECT_EQ(Take(String_Replace("abc", "z", "X", true, &n), n), "abc");
    EXPECT_EQ(Take(String_Replace("\xC3\xA9t\xC3\xA9", "\xC3\xA9", "e", true, &n), n), "ete");
    EXPECT_EQ(Take(String_Replace("", "a", "b", true, &n), n), "");
}

TEST(StringCore, RepeatRefusesResultsPastTheLimit)
{
    int32_t n = 0;
    EXPECT_EQ(Take(String_Repeat("ab", 3, &n), n), "ababab");
    EXPECT_EQ(Take(String_Repeat("ab", 0, &n), n), "");
    EXPECT_EQ(Take(String_Repeat("ab", -4, &n), n), "");
    // No bytes are needed however large the count is, so the limit applies to the result and not
    // to the count.
    EXPECT_EQ(Take(String_Repeat("", INT32_MAX, &n), n), "");
    // The product is 4294967294, which would wrap to -2 in 32 bits; the size has to be judged
    // before it is narrowed.
    EXPECT_EQ(Take(String_Repeat("ab", INT32_MAX, &n), n), "<null>");
    EXPECT_EQ(Take(String_Repeat("abcdefgh", 0x10000001, &n), n), "<null>"); // 2^31 + 8 bytes
    // A count may make at most STRING_BUILT_MAX_LENGTH bytes.
    EXPECT_EQ(Take(String_Repeat("ab", int32_t(STRING_BUILT_MAX_LENGTH / 2), &n), n).size(),
              size_t(STRING_BUILT_MAX_LENGTH));
    // One more repetition is two bytes over the limit, so the boundary is tested from both sides.
    EXPECT_EQ(Take(String_Repeat("ab", int32_t(STRING_BUILT_MAX_LENGTH / 2) + 1, &n), n), "<null>");
}

TEST(StringCore, CaseMappingReencodes)
{
    int32_t n = 0;
    EXPECT_EQ(Take(String_Upper("h\xC3\xA9llo \xCE\xB1!", &n), n), "H\xC3\x89LLO \xCE\x91!");
    EXPECT_EQ(Take(String_Lower("\xC3\x89T\xC3\x89 \xD0\x9F", &n), n), "\xC3\xA9t\xC3\xA9 \xD0\xBF");
    // U+0130 (two bytes) lowers to i (one byte): the size is counted before writing.
    EXPECT_EQ(Take(String_Lower("\xC4\xB0\xC4\xB0", &n), n), "ii");
    EXPECT_EQ(Take(String_Lower("", &n), n), "");
}

TEST(StringCore, FiltersKeepAsciiOnly)
{
    int32_t n = 0;
    // The text also holds an accented letter and the full-width digit one, U+FF11. Both must be
    // dropped, although Unicode classes them as a letter and a digit.
    const char* s = "a1-\xC3\xA9Z9 \xEF\xBC\x91";
    EXPECT_EQ(Take(String_Filter(s, true, false, &n), n), "aZ");
    EXPECT_EQ(Take(String_Filter(s, false, true, &n), n), "19");
    EXPECT_EQ(Take(String_Filter(s, true, true, &n), n), "a1Z9");
}

TEST(StringCore, HashToNewline)
{
    int32_t n = 0;
    // One hash becomes two bytes, so the result is longer than its source.
    EXPECT_EQ(Take(String_HashToNewline("a#b", &n), n), "a\r\nb");
    // A backslash in front protects the hash, and the backslash itself stays in the result.
    EXPECT_EQ(Take(String_HashToNewline("a\\#b", &n), n), "a\\#b");
    EXPECT_EQ(Take(String_HashToNewline("##\xC3\xA9#", &n), n), "\r\n\r\n\xC3\xA9\r\n");
    EXPECT_EQ(Take(String_HashToNewline("", &n), n), "");
}

TEST(StringCore, FormatWidthsDecimalsAndHugeNumbers)
{
    int32_t n = 0;
    EXPECT_EQ(Take(String_Format(3.14159, 1, 2, &n), n), "3.14");
    EXPECT_EQ(Take(String_Format(3.14159, 6, 2, &n), n), "     3.14"); // width 6 + 2 + 1
    EXPECT_EQ(Take(String_Format(-1, 0, 0, &n), n), "-1");
    // Negative width and decimals act as zero, and the half in 2.5 then rounds to the even 2.
    EXPECT_EQ(Take(String_Format(2.5, -5, -5, &n), n), "2");
    // Far more than 256 characters: formatted whole.
    std::string huge = Take(String_Format(1e300, 0, 2, &n), n);
    // 301 digits, the point and two decimals make 304.
    EXPECT_EQ(huge.size(), 304u);
    EXPECT_EQ(huge.substr(0, 4), "1000");
    EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
    // The largest negative double takes 310 characters with its sign, so the rest of the 400 is
    // padding. With no decimals, nothing is added to the width for a point.
    EXPECT_EQ(Take(String_Format(-1.7976931348623157e308, 400, 0, &n), n).size(), 400u);
    // One digit, the point and 300 decimals.
    EXPECT_EQ(Take(String_Format(0.5, 0, 300, &n), n).size(), 302u);
    // Widths past the limit, or whose sum would wrap, are refused without formatting.
    EXPECT_EQ(Take(String_Format(1, 1000000000, 1000000000, &n), n), "<null>");
    // The longest size is the sum of both widths plus one, worked out without wrapping: as a
    // 32-bit sum, two INT32_MAX widths would wrap.
    EXPECT_EQ(String_FormatLongest(1000000000, 1000000000), 2000000001);
    EXPECT_EQ(Take(String_Format(1, STRING_BUILT_MAX_LENGTH, 0, &n), n).size(), size_t(STRING_BUILT_MAX_LENGTH));
    EXPECT_EQ(Take(String_Format(1, STRING_BUILT_MAX_LENGTH + 1, 0, &n), n), "<null>");
    EXPECT_EQ(Take(String_Format(1, INT32_MAX, INT32_MAX, &n), n), "<null>");
    EXPECT_EQ(Take(String_Format(1, INT32_MAX, 0, &n), n), "<null>");
    EXPECT_EQ(Take(String_Format(1, 0, INT32_MAX - 100, &n), n), "<null>");
}

TEST(StringCore, ChrAndAnsiChar)
{
    char out[5];
    // The call fills the buffer before the string's constructor reads it, as both arguments are
    // evaluated first.
    EXPECT_EQ(std::string(out, size_t(String_Chr(0xE9, out))), "\xC3\xA9");
    EXPECT_EQ(std::string(out, size_t(String_Chr(0x41, out))), "A");
    EXPECT_EQ(std::string(out, size_t(String_Chr(0x20AC, out))), "\xE2\x82\xAC");
    EXPECT_EQ(std::string(out, size_t(String_Chr(0x1F600, out))), "\xF0\x9F\x98\x80");
    EXPECT_EQ(String_Chr(0, out), 0);
    // Negative codes give what their low seven bits hold: -1 becomes 0x7F, and -128 leaves zero,
    // which has length 0.
    EXPECT_EQ(std::string(out, size_t(String_Chr(-1, out))), "\x7F");
    EXPECT_EQ(String_Chr(-128, out), 0);
    // The ANSI form writes the code as one raw byte, where String_Chr encodes the same code in
    // two.
    EXPECT_EQ(std::string(out, size_t(String_AnsiChar(0xE9, out))), "\xE9");
    EXPECT_EQ(String_AnsiChar(0x100, out), 0);
}
} // namespace
