// Buffers: alignment and the wrap phase, room in each kind, typed encodings, texts,
// seeking, peeks and pokes, fills and copies.
#include "Files/Buffer/Buffer.h"

#include "Platform/MemoryManager.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace buffer_test {
// Drives IBuffer, Buffer_Standard and Buffer_Fast directly, without ids, and compares bytes,
// position, used size and phase with values worked out by hand. Num turns a double into the
// ScriptValue that Write, Poke and Fill take, and also makes the variable that Read and Peek
// overwrite. Reads and writes share one position, so a test seeks back before it reads what it
// wrote. Bytes copies the storage for comparisons of the whole buffer.
ScriptValue Num(double d)
{
    ScriptValue v;
    v.real = d;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}

TEST(BufferTest, AlignmentRoundsUpToAPowerOfTwoOfTheLowNineBits)
{
    // 600 keeps 600 - 512 = 88 in its low nine bits and rounds up to 128. 512 and 1024 keep 0
    // there, which gives 1, just as a request of 0 does.
    struct Case {
        int requested, alignment;
    } cases[] = {{0, 1}, {1, 1}, {3, 4}, {4, 4}, {600, 128}, {512, 1}, {1024, 1}, {256, 256}};
    for (const Case& c : cases) {
        IBuffer buffer(8, buffer_fixed, c.requested);
        EXPECT_EQ(buffer.m_alignment, c.alignment) << c.requested;
        // The storage itself starts on a multiple of the alignment, so an offset aligned inside
        // the buffer is an aligned address too.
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
    // Back at position 0 there is room, so now the unknown type is what stops the write: -1
    // instead of -2.
    EXPECT_EQ(buffer.Write(99, &v), -1);
}

TEST(BufferTest, ValuesAreAlignedInsideTheBuffer)
{
    IBuffer buffer(16, buffer_fixed, 4);
    ScriptValue a = Num(1), b = Num(0x01020304);
    ASSERT_EQ(buffer.Write(buffer_u8, &a), 0);
    ASSERT_EQ(buffer.Write(buffer_u32, &b), 0);
    // The u8 takes byte 0, and the u32 moves from position 1 up to 4. It is stored low byte first,
    // so byte 4 holds the 04 of 0x01020304 and the position ends at 4 + 4 = 8.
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
    // 4294967295 is above the largest int32, which is why a u32 comes back as VALUE_INT64. The
    // same four bytes, all 0xFF, give -1 as VALUE_INT32 when they are read as an s32 further down.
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
    // Two bytes remain at position 8, too few for a u32. The failed read returns -1 and also
    // replaces the 5 in the output with the real -3.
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
    // The fifth byte finds four bytes of storage full and doubles them to 8, while the used size
    // counts only the five bytes written.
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
    // The text took two bytes; WriteString adds "yo" and a zero, so the position is 2 + 3 = 5.
    EXPECT_EQ(buffer.m_position, 5);
    buffer.Seek(buffer_seek_start, 0);
    char* read = buffer.ReadString();
    EXPECT_STREQ(read, "hiyo") << "a text has no terminator of its own";
    // ReadString hands its caller a string that has to be given back with Memory_Free.
    Memory_Free(read);
    ScriptValue none = Num(0);
    none.kind = VALUE_STRING;
    none.str = nullptr;
    // A string value may carry a null pointer; it is refused with -1, not written as an empty
    // string.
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
    // An offset from the end counts backwards: 10 - 3 = 7.
    EXPECT_EQ(buffer.Seek(buffer_seek_end, 3), 7);
    EXPECT_EQ(buffer.Seek(buffer_seek_start, 2), 2);
    // 2 - 5 = -3 is held at 0. A position past the end is not held back in the same way: the next
    // seek keeps 100 in a ten-byte buffer, and it is the write after it that fails.
    EXPECT_EQ(buffer.Seek(buffer_seek_relative, -5), 0);
    EXPECT_EQ(buffer.Seek(buffer_seek_start, 100), 100);
    ScriptValue v = Num(1);
    EXPECT_EQ(buffer.Write(buffer_u8, &v), -2);
    // The new size of 50 is larger than the old 10 but still below position 100, so the position
    // cannot stay.
    buffer.Resize(50);
    EXPECT_EQ(buffer.m_position, 0) << "resizing below the position resets it";
}

// Takes m_size bytes, not m_usedSize, so that expectations also cover the bytes a call must leave
// alone.
std::vector<uint8_t> Bytes(const IBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.m_data, buffer.m_data + buffer.m_size);
}

TEST(BufferTest, WrapPhaseKeepsValuesAlignedInTheUnrolledStream)
{
    IBuffer buffer(10, buffer_wrap, 4);
    ScriptValue a = Num(0x11111111), b = Num(0x22222222), c = Num(0x33333333), d = Num(0x44444444);
    ASSERT_EQ(buffer.Write(buffer_u32, &a), 0);
    ASSERT_EQ(buffer.Write(buffer_u32, &b), 0);
    ASSERT_EQ(buffer.Write(buffer_u32, &c), 0);
    EXPECT_EQ(buffer.m_position, 2);
    // The third value starts at 8 and runs on into bytes 0 and 1, leaving position 2. Going round
    // adds 10 % 4 = 2 to the phase, so position plus phase is 4, a multiple of the alignment, and
    // the fourth value follows at byte 2 without a gap. By position alone it would move on to byte
    // 4.
    EXPECT_EQ(buffer.m_phase, 2);
    EXPECT_EQ(buffer.m_usedSize, 10) << "the third value reached the end";
    ASSERT_EQ(buffer.Write(buffer_u32, &d), 0);
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x22, 0x22, 0x33, 0x33}));
    EXPECT_EQ(buffer.m_position, 6);

    // Reading takes the same road.
    buffer.Seek(buffer_seek_start, 8);
    ScriptValue out = Num(0);
    // The seek to 8 has to drop the phase of 2 left by the writes. With it, position 8 would count
    // as 10 and be aligned on to 12, and the read would miss the start of the third value.
    ASSERT_EQ(buffer.Read(buffer_u32, &out), 0);
    EXPECT_EQ(out.i64, 0x33333333);
    EXPECT_EQ(buffer.m_phase, 2);
    ASSERT_EQ(buffer.Read(buffer_u32, &out), 0);
    EXPECT_EQ(out.i64, 0x44444444);

    // Relative seeks carry the phase both ways.
    buffer.Seek(buffer_seek_start, 0);
    // Thirteen forward goes round once, 13 - 10 = 3, and the phase gains 2. Five back crosses the
    // start again, 3 - 5 + 10 = 8, and takes those 2 off.
    EXPECT_EQ(buffer.Seek(buffer_seek_relative, 13), 3);
    EXPECT_EQ(buffer.m_phase, 2);
    EXPECT_EQ(buffer.Seek(buffer_seek_relative, -5), 8);
    EXPECT_EQ(buffer.m_phase, 0);
}

TEST(BufferTest, ValuesRoundTripByType)
{
    // Integers keep their low bits: 300 - 256 = 44 as a u8, 70000 - 65536 = 4464 as a u16, and
    // 65535 reads back as -1 from an s16. The largest finite f16 is 65504: 65519 comes back as
    // that, 65536 as infinity, and 1e-9 is too small even for a subnormal. A bool is not simply
    // "not zero", since 0.2 gives 0 and 0.7 gives 1.
    struct Case {
        int type;
        double written;
        uint32_t kind;
        double read; // as a double, whatever the kind
    } cases[] = {
        {buffer_u8, 300, VALUE_INT32, 44},
        {buffer_s8, 255, VALUE_INT32, -1},
        {buffer_u16, 70000, VALUE_INT32, 4464},
        {buffer_s16, 65535, VALUE_INT32, -1},
        {buffer_u32, 4294967295.0, VALUE_INT64, 4294967295.0},
        {buffer_s32, 4294967295.0, VALUE_INT32, -1},
        {buffer_f16, 1.5, VALUE_REAL, 1.5},
        {buffer_f16, 65536, VALUE_REAL, INFINITY},
        {buffer_f16, 65519, VALUE_REAL, 65504},
        {buffer_f16, -0.1, VALUE_REAL, -0.0999755859375},
        {buffer_f16, 5.960464477539063e-08, VALUE_REAL, 5.960464477539063e-08}, // smallest subnormal
        {buffer_f16, 1e-9, VALUE_REAL, 0},
        {buffer_f32, 0.1, VALUE_REAL, double(0.1f)},
        {buffer_f64, 0.1, VALUE_REAL, 0.1},
        {buffer_bool, 0.7, VALUE_INT32, 1},
        {buffer_bool, 0.2, VALUE_INT32, 0},
        {buffer_u64, -2, VALUE_INT64, -2},
    };
    for (const Case& c : cases) {
        IBuffer buffer(16, buffer_fixed, 1);
        ScriptValue v = Num(c.written);
        ASSERT_EQ(buffer.Write(c.type, &v), 0) << c.type;
        // At position 0 no padding is needed, so the position moves by the type's own size.
        EXPECT_EQ(buffer.m_position, Buffer_TypeSize(c.type));
        buffer.Seek(buffer_seek_start, 0);
        ScriptValue out = Num(0);
        ASSERT_EQ(buffer.Read(c.type, &out), 0);
        ASSERT_EQ(out.kind, c.kind) << c.type << " " << c.written;
        // The kind tells which member Read filled in, so the number is taken from that one and
        // widened to a double.
        double got = c.kind == VALUE_REAL ? out.real : c.kind == VALUE_INT64 ? double(out.i64) : out.i32;
        EXPECT_EQ(got, c.read) << c.type << " " << c.written;
    }
    // NaN is unequal to itself, so it cannot go through the table's EXPECT_EQ and needs isnan.
    IBuffer nan(4, buffer_fixed, 1);
    ScriptValue v = Num(NAN), out = Num(0);
    nan.Write(buffer_f16, &v);
    nan.Peek(0, buffer_f16, &out);
    EXPECT_TRUE(std::isnan(out.real));
}

TEST(BufferTest, PeekAndPokeIgnoreThePositionAndStayInside)
{
    IBuffer buffer(8, buffer_fixed, 4);
    ScriptValue v = Num(0xABCD), out = Num(42);
    buffer.Poke(1, buffer_u16, &v);
    EXPECT_EQ(buffer.m_position, 0);
    // A poke of two bytes at offset 1 raises the used size to 1 + 2 = 3, although the position has
    // not moved.
    EXPECT_EQ(buffer.m_usedSize, 3);
    buffer.Peek(1, buffer_u16, &out);
    EXPECT_EQ(out.i32, 0xABCD) << "no alignment";
    out = Num(42);
    // Offset 6 plus four bytes is 10, past the eight there are. Peek has no result code checked
    // here, so an untouched output is the sign that nothing was read.
    buffer.Peek(6, buffer_u32, &out);
    EXPECT_EQ(out.real, 42) << "outside: untouched";
    buffer.Peek(-1, buffer_u8, &out);
    EXPECT_EQ(out.real, 42);
    buffer.Peek(0, buffer_string, &out);
    EXPECT_EQ(out.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(out.real, 0) << "a text type peeks as 0";
    // 7 + 2 = 9 is past the end, so not even the first byte is stored. The single byte after it
    // fits and keeps the low half of 0xABCD.
    buffer.Poke(7, buffer_u16, &v);
    EXPECT_EQ(buffer.m_data[7], 0) << "a value that does not fit is not poked";
    buffer.Poke(7, buffer_u8, &v);
    EXPECT_EQ(buffer.m_data[7], 0xCD);

    IBuffer ring(4, buffer_wrap, 1);
    // Offset 6 lands on 6 % 4 = 2, and the bytes CD AB 00 00 go to 2, 3, 0 and 1. The poke at 3
    // then splits CD and AB over bytes 3 and 0, and the peek at 7, which is 3 again, joins them.
    ring.Poke(6, buffer_u32, &v);
    EXPECT_EQ(Bytes(ring), (std::vector<uint8_t>{0, 0, 0xCD, 0xAB}));
    ring.Poke(3, buffer_u16, &v);
    EXPECT_EQ(Bytes(ring), (std::vector<uint8_t>{0xAB, 0, 0xCD, 0xCD}));
    ring.Peek(7, buffer_u16, &out);
    EXPECT_EQ(out.i32, 0xABCD);
}

TEST(BufferTest, FastBufferTakesBytesOnly)
{
    Buffer_Fast buffer(10, buffer_fast, 4);
    ScriptValue v = Num(258), out = Num(7);
    EXPECT_EQ(buffer.Write(buffer_s16, &v), -4);
    for (int i = 0; i < 10; i++) ASSERT_EQ(buffer.Write(buffer_u8, &v), 0);
    // The tenth write starts at position 9, so the used size ends one short of the ten bytes
    // stored.
    EXPECT_EQ(buffer.m_usedSize, 9) << "counted from the position before each write";
    EXPECT_EQ(buffer.Write(buffer_u8, &v), -2);
    EXPECT_EQ(buffer.Read(buffer_u8, &out), -2);
    EXPECT_EQ(out.real, 0) << "no -3 marker";
    buffer.Seek(buffer_seek_start, 0);
    ASSERT_EQ(buffer.Read(buffer_u8, &out), 0);
    // A byte read here gives a VALUE_REAL where an IBuffer gives a VALUE_INT32. The 2 is 258 -
    // 256.
    EXPECT_EQ(out.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(out.real, 2);
    out = Num(7);
    // A peek outside overwrites the 7 with 0, unlike the IBuffer peek, which leaves its output as
    // it was.
    buffer.Peek(20, buffer_u8, &out);
    EXPECT_EQ(out.real, 0);
}

TEST(BufferTest, WriteBytesNeedsRoomBeyondTheEnd)
{
    IBuffer fixed(4, buffer_fixed, 1);
    EXPECT_EQ(fixed.WriteBytes(1, "abcd", 4), -2) << "an exact fit counts as no room";
    EXPECT_EQ(fixed.WriteBytes(1, "abc", 3), 0);
    EXPECT_EQ(fixed.WriteBytes(2, "a", 1), -4);
    IBuffer grow(4, buffer_grow, 1);
    EXPECT_EQ(grow.WriteBytes(1, "abcd", 4), 0);
    // Four bytes reach the end exactly, which counts as no room, so the buffer doubles although
    // they would have fitted.
    EXPECT_EQ(grow.m_size, 8);
    EXPECT_EQ(grow.m_usedSize, 4);
}

TEST(BufferTest, FillTurnsBetweenValuesAndPadding)
{
    // A stride of -1 pads with zeros up to the next multiple of the alignment. From offset 1 with
    // alignment 4, bytes 1 to 3 are zeroed, 4 takes the value, 5 to 7 are zeroed and 8 takes the
    // value again. A stride of 3 leaves one zero after a u16. Size -1 runs to the end of the
    // buffer, and offset 10 lies outside it, so that fill changes nothing.
    struct Case {
        int alignment, offset, size, type, stride;
        double value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {4, 0, 8, buffer_u8, -1, 7, {7, 0, 0, 0, 7, 0, 0, 0, 9, 9}},
        {4, 1, 8, buffer_u8, -1, 7, {9, 0, 0, 0, 7, 0, 0, 0, 7, 9}},
        {1, 0, -1, buffer_u16, -1, 0x0102, {2, 1, 2, 1, 2, 1, 2, 1, 2, 1}},
        {1, 0, 3, buffer_u16, 3, 0x0102, {2, 1, 0, 9, 9, 9, 9, 9, 9, 9}},
        {1, 0, 8, buffer_u16, 3, 0x0102, {2, 1, 0, 2, 1, 0, 2, 1, 9, 9}},
        // Four bytes in, two remain for a four-byte value: the fill ends there.
        {1, 0, 6, buffer_u32, -1, 0x01010101, {1, 1, 1, 1, 9, 9, 9, 9, 9, 9}},
        {1, 10, 2, buffer_u8, -1, 7, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        IBuffer buffer(10, buffer_fixed, c.alignment);
        // The 9 marks bytes the fill did not reach. Padding is written as 0, so in a zeroed buffer
        // the two could not be told apart.
        std::memset(buffer.m_data, 9, 10);
        ScriptValue v = Num(c.value);
        buffer.Fill(c.offset, c.size, c.type, &v, c.stride, true);
        EXPECT_EQ(Bytes(buffer), c.bytes) << c.alignment << " " << c.offset << " " << c.size << " " << c.stride;
    }
    IBuffer ring(4, buffer_wrap, 1);
    ScriptValue v = Num(5);
    // Offset -1 counts as 4 - 1 = 3, so the two values go to bytes 3 and 0; having reached the
    // last byte, the used size is the full 4.
    ring.Fill(-1, 2, buffer_u8, &v, -1, true);
    EXPECT_EQ(Bytes(ring), (std::vector<uint8_t>{5, 0, 0, 5}));
    EXPECT_EQ(ring.m_usedSize, 4);
}

TEST(BufferTest, CopiesClampAndWrap)
{
    const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    IBuffer fixed(4, buffer_fixed, 1);
    // Source offset 1 with size -1 asks for the five bytes from 2 on, but only two fit behind
    // offset 2. The result is the offset after the copy, 2 + 2 = 4. The next copy would start at
    // 4, outside the buffer, and gives -1.
    EXPECT_EQ(Buffer_CopyMemory(&fixed, source, 6, 1, -1, 2, false, false, false), 4);
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 0, 2, 3}));
    EXPECT_EQ(fixed.m_usedSize, 4);
    EXPECT_EQ(Buffer_CopyMemory(&fixed, source, 6, 0, 2, 4, false, false, false), -1);

    IBuffer ring(4, buffer_wrap, 1);
    // The source goes round too: 5, 6, 1, 2, 3 are laid down from byte 3, so the last one, 3,
    // overwrites the 5 that went there first. The result is (3 + 5) % 4 = 0.
    EXPECT_EQ(Buffer_CopyMemory(&ring, source, 6, 4, 5, 3, false, true, true), 0);
    EXPECT_EQ(Bytes(ring), (std::vector<uint8_t>{6, 1, 2, 3}));

    IBuffer grow(2, buffer_grow, 1);
    EXPECT_EQ(Buffer_CopyMemory(&grow, source, 6, 0, -1, 3, true, false, false), 9);
    EXPECT_EQ(grow.m_size, 9) << "exactly what the copy needs";

    IBuffer copy(6, buffer_fixed, 1);
    std::memcpy(copy.m_data, source, 6);
    IBuffer target(3, buffer_grow, 1);
    copy.CopyTo(2, 3, &target, 1);
    // Bytes 3, 4 and 5 go in at offset 1, so the three-byte target grows to 1 + 3 = 4.
    EXPECT_EQ(Bytes(target), (std::vector<uint8_t>{0, 3, 4, 5}));

    uint8_t memory[4] = {};
    // Ten bytes are asked for, but the source has only 6 - 4 = 2 left. They go to 1 and 2, and 3
    // is the offset after them.
    EXPECT_EQ(Buffer_CopyToMemory(memory, 4, 1, &copy, 4, 10), 3);
    EXPECT_EQ(std::vector<uint8_t>(memory, memory + 4), (std::vector<uint8_t>{0, 5, 6, 0}));
}

// A run of ints lands as the same run of Writes would: bytes, position, size and the used
// size, in every kind of buffer, wherever the run starts and whether or not it fits; and
// reads back as the same run of Reads, which fails where one of them would.
TEST(BufferTest, IntRunsLandAsValueByValueWrites)
{
    // In a fixed buffer of 24 with alignment 4, a start of 2 puts the first int at 4, so five ints
    // end at 24 and just fit while a sixth does not. A start of 24 has no room for one. The grow
    // buffer of size 0 is there because doubling 0 gives no room.
    struct Case {
        int kind, size, alignment, start, count;
    } cases[] = {{buffer_grow, 4, 1, 0, 9},  {buffer_grow, 6, 4, 1, 5},  {buffer_grow, 0, 2, 0, 3},
                 {buffer_grow, 8, 8, 3, 4},  {buffer_fixed, 24, 4, 2, 5}, {buffer_fixed, 24, 4, 2, 6},
                 {buffer_fixed, 24, 1, 24, 1}, {buffer_wrap, 10, 4, 6, 4}, {buffer_fast, 12, 1, 0, 3}};
    const int32_t values[] = {1, -2, 0x01020304, 255, 0, 7, -70000, 9, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.size << " " << c.alignment << " " << c.start);
        auto make = [&]() -> std::unique_ptr<IBuffer> {
            if (c.kind == buffer_fast) return std::make_unique<Buffer_Fast>(c.size, c.kind, c.alignment);
            return std::make_unique<Buffer_Standard>(c.size, c.kind, c.alignment);
        };
        // Both buffers come from the same arguments; one takes single values and is the reference
        // for run.
        std::unique_ptr<IBuffer> one = make(), run = make();
        one->Seek(buffer_seek_start, c.start);
        run->Seek(buffer_seek_start, c.start);
        int expected = 0;
        for (int i = 0; i < c.count && expected == 0; i++) {
            ScriptValue v = Num(values[i]);
            expected = one->Write(buffer_s32, &v);
        }
        EXPECT_EQ(run->WriteInt32s(values, c.count), expected);
        EXPECT_EQ(run->m_position, one->m_position);
        EXPECT_EQ(run->m_size, one->m_size);
        EXPECT_EQ(run->m_usedSize, one->m_usedSize);
        EXPECT_EQ(std::vector<uint8_t>(run->m_data, run->m_data + run->m_size),
                  std::vector<uint8_t>(one->m_data, one->m_data + one->m_size));

        // The second pass asks for one int more than was written, so a run that breaks off part of
        // the way is covered: five ints from 4 use up the 24 bytes and the sixth read fails.
        for (int more : {0, 1}) {
            one->Seek(buffer_seek_start, c.start);
            run->Seek(buffer_seek_start, c.start);
            std::vector<int32_t> read(size_t(c.count + more), 99), back(read);
            int failed = 0;
            for (int i = 0; i < c.count + more && failed == 0; i++) {
                ScriptValue v = Num(0);
                failed = one->Read(buffer_s32, &v);
                if (failed == 0) read[i] = v.i32;
            }
            const int result = run->ReadInt32s(back.data(), c.count + more);
            EXPECT_EQ(result, failed) << more;
            // After a failure only the result and the position are compared; what the failed run
            // left in back is not laid down.
            if (result == 0) {
                EXPECT_EQ(back, read) << more;
            }
            EXPECT_EQ(run->m_position, one->m_position) << more;
        }
    }
}

TEST(BufferTest, BlocksReadAndWriteWithoutAlignment)
{
    IBuffer ring(4, buffer_wrap, 4);
    EXPECT_EQ(ring.WriteBlock("abcdef", 1, 6), 6);
    EXPECT_EQ(ring.m_position, 2);
    char out[8] = {};
    ring.Seek(buffer_seek_start, 3);
    // The six bytes written left e, f, c, d in the ring. Six bytes from 3 read d, e, f, c, d, e,
    // and the position becomes (3 + 6) % 4 = 1. The zeroed array supplies the terminator that
    // EXPECT_STREQ needs.
    EXPECT_EQ(ring.ReadBlock(out, 2, 3), 6);
    EXPECT_STREQ(out, "defcde");
    EXPECT_EQ(ring.m_position, 1);

    IBuffer fixed(4, buffer_fixed, 1);
    fixed.Seek(buffer_seek_start, 2);
    // Only two bytes remain behind position 2, so the block is cut and the result is the bytes
    // written. The next call finds no room and gives 0.
    EXPECT_EQ(fixed.WriteBlock("xyz", 1, 3), 2);
    EXPECT_EQ(fixed.WriteBlock("xyz", 1, 3), 0);
    IBuffer none(0, buffer_fixed, 1);
    EXPECT_EQ(none.WriteBlock("x", 1, 1), 0);
}

}  // namespace buffer_test
