// UTF-16 code units of UTF-8 texts, and the text appends beside them.
#include "Files/Javascript/JS_UTF16String.h"

#include "Files/Code/Conversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Decodes UTF-8 texts into UTF-16 units and compares them as vectors, then checks the two ways of
// appending text. The units are copied out here because the decoder object that holds them ends
// with this function.
std::vector<uint16_t> Units(const char* text)
{
    C_UTF16String units(text);
    return std::vector<uint16_t>(units.m_units, units.m_units + units.m_length);
}

TEST(JSUTF16String, CodePointsBecomeUnitsAndPairs)
{
    EXPECT_EQ(Units("a\xC3\xA9"), (std::vector<uint16_t>{'a', 0xE9}));
    EXPECT_EQ(Units("\xD0\x90"), (std::vector<uint16_t>{0x410}));
    // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(Units("\xF0\x9F\x98\x80"), (std::vector<uint16_t>{0xD83D, 0xDE00}));
    EXPECT_EQ(Units("\xE2\x82\xAC!"), (std::vector<uint16_t>{0x20AC, '!'}));
    C_UTF16String empty("");
    EXPECT_EQ(empty.m_length, 0);
    // A null text counts as an empty one.
    EXPECT_EQ(C_UTF16String(nullptr).m_length, 0);
}

TEST(JSUTF16String, ACutSequenceStopsAtTheTerminator)
{
    // A lead byte that promises three more: nothing past the terminator is read.
    const char text[] = {'a', char(0xF0), '\0', 'b', 'c', 'd'};
    EXPECT_EQ(Units(text), (std::vector<uint16_t>{'a'}));
    // 0xE2 and 0x82 each carry the bits 2, so the result is 2 * 64 + 2 = 0x82.
    const char two[] = {char(0xE2), char(0x82), '\0', 'x'};
    EXPECT_EQ(Units(two), std::vector<uint16_t>{0x82}) << "the cut sequence keeps the bits it has";
}

TEST(JSUTF16String, BuilderAndBufferAppends)
{
    CStringBuilder builder;
    builder.Append("abc");
    // Appending null changes nothing, so the length ends at 3 + 2.
    builder.Append(nullptr);
    builder.Append("de");
    EXPECT_EQ(builder.length, 5);
    EXPECT_STREQ(builder.text, "abcde");

    char buffer[6] = "ab";
    // The result counts the bytes written with the terminator: "cd" gives 3 and one character
    // gives 2. Zero means it did not fit and the buffer is unchanged.
    EXPECT_EQ(TextBuffer_AppendText(buffer, sizeof buffer, "cd"), 3);
    EXPECT_EQ(TextBuffer_AppendChar(buffer, sizeof buffer, 'e'), 2);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(TextBuffer_AppendChar(buffer, sizeof buffer, 'f'), 0) << "no room for f and the terminator";
    EXPECT_EQ(TextBuffer_AppendText(buffer, sizeof buffer, "g"), 0);
    EXPECT_STREQ(buffer, "abcde");
}
} // namespace
