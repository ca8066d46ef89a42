// Buffers: alignment, room in fixed and grow buffers, typed encodings, texts and seeking.
#include "Files/Buffer/Buffer.h"

#include "Platform/MemoryManager.h"

#include <gtest/gtest.h>

namespace {
ScriptValue Num(double d)
{
    ScriptValue v;
    v.real = d;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}
} // namespace

TEST(BufferTest, AlignmentRoundsUpToAPowerOfTwoOfTheLowNineBits)
{
    struct Case {
        int requested, alignment;
    } cases[] = {{0, 1}, {1, 1}, {3, 4}, {4, 4}, {600, 128}, {512, 1}, {1024, 1}, {256, 256}};
    for (const Case& c : cases) {
        IBuffer buffer(8, buffer_fixed, c.requested);
        EXPECT_EQ(buffer.m_alignment, c.alignment) << c.requested;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.m_data) % uintptr_t(c.alignment), 0u);
    }
}

TEST(BufferTest, FixedBufferRefusesWhatDoesNotFit)
{
    IBuffer buffer(4, buffer_fixed, 1);
    ScriptValue v = Num(7);
    EXPECT_EQ(buffer.Write(buffer_u32, &v), 0);
    EXPECT_EQ(buffer.Write(buffer_u32, &v), -2);
    EXPECT_EQ(buffer.m_usedSize, 4);
    EXPECT_EQ(buffer.Write(99, &v), -2) << "no room is found before the type";
    buffer.Seek(buffer_seek_start, 0);
    EXPECT_EQ(buffer.Write(99, &v), -1);
}

TEST(BufferTest, ValuesAreAlignedInsideTheBuffer)
{
    IBuffer buffer(16, buffer_fixed, 4);
    ScriptValue a = Num(1), b = Num(0x01020304);
    ASSERT_EQ(buffer.Write(buffer_u8, &a), 0);
    ASSERT_EQ(buffer.Write(buffer_u32, &b), 0);
    EXPECT_EQ(buffer.m_data[4], 4);
    EXPECT_EQ(buffer.m_position, 8);
    buffer.Seek(buffer_seek_start, 0);
    ScriptValue out = Num(0);
    ASSERT_EQ(buffer.Read(buffer_u8, &out), 0);
    ASSERT_EQ(buffer.Read(buffer_u32, &out), 0);
    EXPECT_EQ(out.kind, uint32_t(VALUE_INT64));
    EXPECT_EQ(out.i64, 0x01020304);
}

TEST(BufferTest, ReadsGiveTheTypesOwnKinds)
{
    IBuffer buffer(32, buffer_fixed, 1);
    ScriptValue big = Num(4294967295.0), one = Num(1);
    buffer.Write(buffer_u32, &big);
    buffer.Write(buffer_bool, &one);
    buffer.Seek(buffer_seek_start, 0);
    ScriptValue out = Num(0);
    buffer.Read(buffer_u32, &out);
    EXPECT_EQ(out.kind, uint32_t(VALUE_INT64));
    EXPECT_EQ(out.i64, 4294967295);
    buffer.Read(buffer_bool, &out);
    EXPECT_EQ(out.kind, uint32_t(VALUE_INT32));
    EXPECT_EQ(out.i32, 1);
    buffer.Seek(buffer_seek_start, 0);
    buffer.Read(buffer_s32, &out);
    EXPECT_EQ(out.kind, uint32_t(VALUE_INT32));
    EXPECT_EQ(out.i32, -1);
}

TEST(BufferTest, ReadingPastTheEndGivesMinusThree)
{
    IBuffer buffer(10, buffer_fixed, 1);
    buffer.Seek(buffer_seek_start, 8);
    ScriptValue out = Num(5);
    EXPECT_EQ(buffer.Read(buffer_u32, &out), -1);
    EXPECT_EQ(out.real, -3.0);
    buffer.Seek(buffer_seek_start, 10);
    EXPECT_EQ(buffer.Read(buffer_string, &out), -1);
    EXPECT_EQ(out.real, -3.0);
}

TEST(BufferTest, GrowBufferDoublesToFit)
{
    IBuffer buffer(4, buffer_grow, 1);
    ScriptValue v = Num(3);
    for (int i = 0; i < 5; i++) ASSERT_EQ(buffer.Write(buffer_u8, &v), 0);
    EXPECT_EQ(buffer.m_size, 8);
    EXPECT_EQ(buffer.m_usedSize, 5);

    IBuffer empty;
    ASSERT_EQ(empty.Write(buffer_f64, &v), 0);
    EXPECT_GE(empty.m_size, 8);
}

TEST(BufferTest, TextsAndStrings)
{
    IBuffer buffer(16, buffer_fixed, 1);
    ScriptValue text = Num(0);
    ScriptValue_AssignString(&text, "hi");
    ASSERT_EQ(buffer.Write(buffer_text, &text), 0);
    EXPECT_EQ(buffer.m_position, 2);
    ASSERT_EQ(buffer.WriteString("yo"), 0);
    EXPECT_EQ(buffer.m_position, 5);
    buffer.Seek(buffer_seek_start, 0);
    char* read = buffer.ReadString();
    EXPECT_STREQ(read, "hiyo") << "a text has no terminator of its own";
    Memory_Free(read);
    ScriptValue none = Num(0);
    none.kind = VALUE_STRING;
    none.str = nullptr;
    EXPECT_EQ(buffer.Write(buffer_string, &none), -1);
    ScriptValue_Release(&text);

    // A text that runs to the end of the buffer without a zero stops there.
    IBuffer tail(3, buffer_fixed, 1);
    tail.WriteBlock("abc", 1, 3);
    tail.Seek(buffer_seek_start, 1);
    read = tail.ReadString();
    EXPECT_STREQ(read, "bc");
    Memory_Free(read);
}

TEST(BufferTest, SeekRules)
{
    IBuffer buffer(10, buffer_fixed, 1);
    EXPECT_EQ(buffer.Seek(buffer_seek_end, 3), 7);
    EXPECT_EQ(buffer.Seek(buffer_seek_start, 2), 2);
    EXPECT_EQ(buffer.Seek(buffer_seek_relative, -5), 0);
    EXPECT_EQ(buffer.Seek(buffer_seek_start, 100), 100);
    ScriptValue v = Num(1);
    EXPECT_EQ(buffer.Write(buffer_u8, &v), -2);
    buffer.Resize(50);
    EXPECT_EQ(buffer.m_position, 0) << "resizing below the position resets it";
}
