// The memory stream, its hexadecimal form, inflate, and the data-structure texts: the
// fixtures byte for byte, the older layouts, the legacy map form and hostile texts.
#include "Files/Support/Stream.h"

#include "Files/Support/DataStructures.h"
#include "Platform/MemoryManager.h"
#include "support/DsValues.h"
#include "support/SaveAreaFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

namespace stream_test {
// Builds a stream's text by hand: little-endian fields in upper-case hexadecimal.
class Hex {
public:
    // The adders return the same object, so the fields of a text can be chained in the order in
    // which they are laid out.
    Hex& I32(int32_t v) { return Bytes(&v, 4); }
    Hex& I64(int64_t v) { return Bytes(&v, 8); }
    Hex& F64(double v) { return Bytes(&v, 8); }
    // Writes the length in bytes as an int32 and then the bytes, without a closing zero: "hi"
    // gives 02000000 6869.
    Hex& Text(const char* t)
    {
        I32(int32_t(std::strlen(t)));
        return Bytes(t, std::strlen(t));
    }
    // A value starts with its four-byte kind, and the payload follows directly.
    Hex& Real(double v) { return I32(VALUE_REAL).F64(v); }
    Hex& String(const char* t) { return I32(VALUE_STRING).Text(t); }
    Hex& Raw(const std::string& hex)
    {
        s += hex;
        return *this;
    }
    std::string str() const { return s; }

private:
    // Takes the bytes as they lie in memory, so the fields come out little-endian only on a host
    // with that byte order.
    Hex& Bytes(const void* p, size_t n)
    {
        static const char d[] = "0123456789ABCDEF";
        for (size_t i = 0; i < n; i++) {
            uint8_t b = static_cast<const uint8_t*>(p)[i];
            // The high half comes first, so byte 0x2E becomes "2E".
            s += d[b >> 4];
            s += d[b & 15];
        }
        return *this;
    }
    std::string s;
};

// Write hands over a block that the caller must release with Memory_Free, so the text is copied
// out first. The result must not be null.
template <typename T> std::string Written(const T& structure)
{
    char* text = structure.Write();
    std::string out = text;
    Memory_Free(text);
    return out;
}

TEST(StreamTest, HexTextOfAStreamTooLargeForOneBlockIsRefused)
{
    // The stream claims 3 GiB over a few real bytes: only the size is looked at.
    uint8_t bytes[4] = {1, 2, 3, 4};
    CStream stream;
    // The stream borrows the caller's array and takes the stated size on trust, so a read past the
    // fourth byte would leave the array.
    stream.Attach(bytes, int64_t(3) << 30);
    stream.SetPosition(int64_t(3) << 30);
    EXPECT_EQ(stream.ToHex(), nullptr);
    // ToHex covers the bytes before the position, not the whole size; at position 4 it touches
    // only the real ones.
    stream.SetPosition(4);
    char* hex = stream.ToHex();
    EXPECT_STREQ(hex, "01020304");
    Memory_Free(hex);
}

TEST(StreamTest, TypedReadsStopAtTheEndOfTheData)
{
    CStream stream;
    stream.WriteInt32(0x01020304);
    stream.WriteReal(1.5);
    stream.WriteString("hi");
    stream.WriteInt64(-2);
    char* hex = stream.ToHex();
    // In order: the int32 with its lowest byte first, 1.5 as a double, the length 2 with "hi", and
    // -2 as eight bytes.
    EXPECT_STREQ(hex, "04030201000000000000F83F020000006869FEFFFFFFFFFFFFFF");
    Memory_Free(hex);

    // Writing left the position at the end, so it has to go back before the same fields can be
    // read.
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadInt32(), 0x01020304);
    EXPECT_EQ(stream.ReadReal(), 1.5);
    char* text = nullptr;
    EXPECT_EQ(stream.ReadString(&text), 2);
    EXPECT_STREQ(text, "hi");
    Memory_Free(text);
    EXPECT_EQ(stream.ReadInt64(), -2);

    CStream shortData;
    shortData.FromHex("0A000000414243"); // a string claiming 10 bytes with 3 left
    // The result is the number of bytes actually taken, 3, not the 10 that were claimed.
    EXPECT_EQ(shortData.ReadString(&text), 3);
    EXPECT_STREQ(text, "ABC");
    Memory_Free(text);
    EXPECT_EQ(shortData.ReadInt32(), 0);

    CStream cut;
    cut.FromHex("010203"); // fewer than 4 bytes: 0, nothing read past the data
    EXPECT_EQ(cut.ReadInt32(), 0);
    // The failed read still uses up the three bytes and leaves the position at the end.
    EXPECT_EQ(cut.GetPosition(), 3);
    // Origin 2 counts from the end: 3 - 1 = 2.
    EXPECT_EQ(cut.Seek(-1, 2), 2);
    // 9 is not a known origin, so the position stays at 2.
    EXPECT_EQ(cut.Seek(5, 9), 2);
}

TEST(StreamTest, HexFormAcceptsLowerCaseAndStopsAtTheFirstNonDigitPair)
{
    CStream stream;
    // "0a" and "Ff" are read as two bytes; the pair "z1" ends the reading without an error.
    stream.FromHex("0aFfz1");
    ASSERT_EQ(stream.GetSize(), 2);
    EXPECT_EQ(stream.GetBuffer()[0], 0x0A);
    EXPECT_EQ(stream.GetBuffer()[1], 0xFF);
    stream.FromHex("ABC"); // a last unpaired digit is ignored
    EXPECT_EQ(stream.GetSize(), 1);
    stream.FromHex("");
    // An empty text does not clear the stream: the byte read from "ABC" is still there.
    EXPECT_EQ(stream.GetSize(), 1);
    CStream empty;
    // A stream without data gives null rather than an empty text, so callers have to check before
    // they use it.
    EXPECT_EQ(empty.ToHex(), nullptr);
}

TEST(StreamTest, TakeFromCopiesSharesOrTakesTheWholeParent)
{
    CStream parent;
    parent.FromHex("0102030405");
    parent.SetPosition(1);
    CStream copy;
    // Taking starts at the parent's position, 1, and moves it on: bytes 2 and 3 are copied and the
    // parent ends at 3.
    EXPECT_EQ(copy.TakeFrom(&parent, 2, false), 2);
    EXPECT_EQ(copy.GetBuffer()[0], 2);
    EXPECT_EQ(parent.GetPosition(), 3);
    CStream shared;
    // With true as the last argument the new stream points into the parent's buffer, so it can be
    // used only as long as that buffer lives. The 99 is cut to the two bytes left.
    EXPECT_EQ(shared.TakeFrom(&parent, 99, true), 2); // only what is there
    EXPECT_EQ(shared.GetBuffer(), parent.GetBuffer() + 3);
    CStream whole;
    // A length of 0 means the whole parent from its first byte, even though its position is
    // already at the end.
    EXPECT_EQ(whole.TakeFrom(&parent, 0, false), 5);
    EXPECT_EQ(parent.GetPosition(), 5);
}

TEST(StreamTest, UnscrambleInvertsTheSeededSubstitution)
{
    uint8_t forward[256], inverse[256];
    // The same seed has to be given to Unscramble below, as the substitution follows from it
    // alone.
    CStream::BuildSubstitutionTables(99, forward, inverse);
    const char plain[] = "script text";
    CStream stream;
    for (const char* p = plain; *p; p++) {
        uint8_t b = forward[uint8_t(*p)];
        stream.WriteBytes(&b, 1);
    }
    // The position stands at the end after the writes, yet with 0, 0 the whole text is turned
    // back.
    stream.Unscramble(99, 0, 0);
    // The loop stopped before the closing zero of the literal, so that byte is left out of the
    // comparison.
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), plain, sizeof plain - 1), 0);
}

// The stream returned belongs to the caller, who releases it with CStream::Free.
CStream* Deflated(const std::string& payload, bool prefix)
{
    // compressBound gives the largest size the packed data can need. compress2 then sets size to
    // the length really used, and only that many bytes go into the stream.
    uLongf size = compressBound(uLong(payload.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(payload.data()), uLong(payload.size()), 9);
    auto* stream = new CStream(0);
    if (prefix) stream->WriteInt32(int32_t(size));
    stream->WriteBytes(packed.data(), int64_t(size));
    // Back to the start, so that a reader meets the length, or without a prefix the packed data,
    // first.
    stream->SetPosition(0);
    return stream;
}

TEST(StreamTest, ZDecompressInflatesTheBlockAtThePosition)
{
    CapturedConsole console(DebugConsole);
    // A long run packs into very little, so the output is far larger than the input; the "end"
    // behind it shows that the last bytes come out as well.
    std::string payload(50000, 'q');
    payload += "end";
    CStream* parent = Deflated(payload, true);
    CStream* out = ZDecompressStream(parent);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetSize(), int64_t(payload.size()));
    EXPECT_EQ(std::memcmp(out->GetBuffer(), payload.data(), payload.size()), 0);
    // The result is handed over rewound and can be read from its start at once.
    EXPECT_EQ(out->GetPosition(), 0);
    EXPECT_NE(console.text.find("ZDecompressStream "), std::string::npos);
    CStream::Free(out);
    CStream::Free(parent);

    CStream* bare = Deflated("whole", false); // no length: the whole stream after position 0 is read as 0
    bare->SetPosition(bare->GetSize());
    CStream* all = ZDecompressStream(bare);
    // at the end the length reads as 0, so a copy of the whole parent is inflated
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(all->GetBuffer()), size_t(all->GetSize())), "whole");
    CStream::Free(all);
    CStream::Free(bare);

    CStream junk;
    // The length of 4 is correct, but 0xDE cannot open a zlib block: its low half names method 14,
    // where deflate is 8. The failure shows as null.
    junk.FromHex("04000000DEADBEEF");
    EXPECT_EQ(ZDecompressStream(&junk), nullptr);
}

TEST(StreamTest, InflateRefusesOutputBeyondItsLimit)
{
    // One mebibyte of zeros packs into a tiny fraction of that, so a limit on the input size would
    // not catch it; the output has to be limited.
    std::string bomb(1 << 20, 0);
    CStream* packed = Deflated(bomb, false);
    CStream out;
    EXPECT_EQ(Stream_Inflate(packed, &out, 4096), Z_DATA_ERROR);
    // The output may pass the limit by up to 16384 bytes, still far below the 1048576 that the
    // data would unpack to.
    EXPECT_LE(out.GetPosition(), 4096 + 16384);
    CStream::Free(packed);
}

// ---- data-structure texts ----

TEST(DsTextTest, ListFixturesReadAndWriteByteForByte)
{
    CDS_List list;
    // 2E010000 is 0x12E, version 302, and the count of 0 follows.
    EXPECT_EQ(Written(list), "2E01000000000000");
    Val one = Val::Real(1);
    list.Add(&one);
    // After the version come the count 1, the kind 0 for a real, and 1.0 as eight bytes.
    EXPECT_EQ(Written(list), "2E0100000100000000000000000000000000F03F");

    CDS_List read;
    ASSERT_TRUE(read.Read("2E0100000100000000000000000000000000F03F", false));
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetItem(0)->real, 1);
    EXPECT_TRUE(read.Read("2d01000000000000", false)); // version 301, lower case
    // A successful read replaces the contents: the item from the text before is gone.
    EXPECT_EQ(read.GetCount(), 0);
    read.Add(&one);
    // One byte is too short for a version, so the text is refused and the item added above stays.
    EXPECT_FALSE(read.Read("FF", false));
    EXPECT_EQ(read.GetCount(), 1);
}

TEST(DsTextTest, EveryKindRoundTripsItsLayout)
{
    Val a = Val::Str("abc"), two = Val::Real(2), big = Val::Int64(1ll << 40), small = Val::Int32(-7), b = Val::Kind(VALUE_BOOL);
    // The payload of a bool is kept in the field for reals, and the grid text below writes it as a
    // double.
    b.v.real = 1;

    CDS_Stack stack;
    stack.Push(&a);
    stack.Push(&two);
    // Items are written from the bottom up, so the last one in the text is the top again after
    // reading.
    std::string stackText = Hex().I32(102).I32(2).String("abc").Real(2).str();
    EXPECT_EQ(Written(stack), stackText);
    CDS_Stack stackBack;
    ASSERT_TRUE(stackBack.Read(stackText.c_str(), false));
    EXPECT_EQ(stackBack.Top()->real, 2);

    CDS_Queue queue;
    queue.Enqueue(&big);
    queue.Enqueue(&small);
    queue.Dequeue();
    std::string queueText = Written(queue);
    Hex expectedQueue;
    // Version, tail, head and capacity, then all 16 slots. The slot already dequeued is written
    // too, since head and tail are indexes into the slots.
    expectedQueue.I32(202).I32(2).I32(1).I32(16).I32(VALUE_INT64).I64(1ll << 40).I32(VALUE_INT32).I32(-7);
    for (int i = 2; i < 16; i++) expectedQueue.Real(0);
    EXPECT_EQ(queueText, expectedQueue.str());
    CDS_Queue queueBack;
    ASSERT_TRUE(queueBack.Read(queueText.c_str(), false));
    EXPECT_EQ(queueBack.GetSize(), 1);
    EXPECT_EQ(queueBack.Head()->kind, VALUE_INT32);
    EXPECT_EQ(queueBack.Head()->i32, -7);

    CDS_Priority priority;
    priority.Add(&a, &two);
    // A pair is written with its priority first and its value second.
    std::string priorityText = Hex().I32(502).I32(1).Real(2).String("abc").str();
    EXPECT_EQ(Written(priority), priorityText);
    CDS_Priority priorityBack;
    ASSERT_TRUE(priorityBack.Read(priorityText.c_str(), false));
    EXPECT_STREQ(ScriptValue_GetStringPtr(priorityBack.FindMax()), "abc");

    CDS_Grid grid(2, 1);
    grid.SetCell(1, 0, &b);
    // Width and height come first, then a kind and payload for each cell. The cell that was never
    // set is a real 0.
    std::string gridText = Hex().I32(602).I32(2).I32(1).Real(0).I32(VALUE_BOOL).F64(1).str();
    EXPECT_EQ(Written(grid), gridText);
    CDS_Grid gridBack(0, 0);
    ASSERT_TRUE(gridBack.Read(gridText.c_str(), false));
    EXPECT_EQ(gridBack.Cell(1, 0)->kind, VALUE_BOOL);

    CDS_Map map;
    map.Add(&a, &two);
    std::string mapText = Hex().I32(402).I32(1).String("abc").Real(2).str();
    EXPECT_EQ(Written(map), mapText);
    CDS_Map mapBack;
    ASSERT_TRUE(mapBack.Read(mapText.c_str(), false));
    EXPECT_EQ(mapBack.Find(&a)->value.real, 2);
}

TEST(DsTextTest, ArraysNestAndUnsupportedKindsWriteOnlyTheirKind)
{
    Val array;
    Val one = Val::Real(1), inner;
    Op_AssignValue(ScriptValue_GetArrayElementForWrite(&inner.v, 0), &one.v);
    // Writing index 1 creates index 0 as well, so the row read back below has a length of 2.
    Op_AssignValue(ScriptValue_GetArrayElementForWrite(&array.v, 1), &inner.v);
    Val null = Val::Kind(VALUE_NULL);
    CDS_List list;
    list.Add(&array);
    list.Add(&null);
    // Set up before the text is written, because the message about the null value, kind 12, is
    // raised during writing.
    CapturedConsole console(DebugConsole);
    std::string text = Written(list);
    EXPECT_EQ(console.text, "Attempting to WriteValue for unsupported type 12\n");
    CDS_List back;
    ASSERT_TRUE(back.Read(text.c_str(), false));
    ScriptValue* readArray = back.GetItem(0);
    ASSERT_EQ(readArray->kind, VALUE_ARRAY);
    ASSERT_EQ(readArray->arr->rowCount, 1);
    ASSERT_EQ(readArray->arr->rows[0].length, 2);
    EXPECT_EQ(readArray->arr->rows[0].items[1].kind, VALUE_ARRAY);
    // The null wrote its kind and no payload. Reading takes nothing after the kind either, so
    // values behind it would still line up, and the item becomes undefined.
    EXPECT_EQ(back.GetItem(1)->kind, VALUE_UNDEFINED);
    EXPECT_NE(console.text.find("Attempting to ReadValue for unsupported type 12\n"), std::string::npos);
}

TEST(DsTextTest, OlderAndLegacyValueLayouts)
{
    // version 601: reals, strings and arrays; any other kind has no payload
    std::string grid = Hex().I32(601).I32(3).I32(1).Real(4).String("s").I32(VALUE_INT32).str();
    CDS_Grid g(0, 0);
    ASSERT_TRUE(g.Read(grid.c_str(), false));
    EXPECT_EQ(g.Cell(0, 0)->real, 4);
    EXPECT_STREQ(ScriptValue_GetStringPtr(g.Cell(1, 0)), "s");
    EXPECT_EQ(g.Cell(2, 0)->kind, VALUE_INT32);
    EXPECT_EQ(g.Cell(2, 0)->i32, 0);

    // legacy: kind, double and string for every value
    std::string legacy =
        Hex().I32(302).I32(2).I32(VALUE_REAL).F64(3).Text("ignored").I32(VALUE_STRING).F64(0).Text("t").str();
    CDS_List list;
    // The legacy layout is chosen by the second argument, not by the version, which is 302 here as
    // in the newer lists.
    ASSERT_TRUE(list.Read(legacy.c_str(), true));
    EXPECT_EQ(list.GetItem(0)->kind, VALUE_REAL);
    EXPECT_EQ(list.GetItem(0)->real, 3);
    EXPECT_STREQ(ScriptValue_GetStringPtr(list.GetItem(1)), "t");

    // a text that ends early reads as zeroes
    CDS_Priority priority;
    // The text stops after the kind of the value, and the missing double is read as 0. An early
    // end is accepted as long as the count is believable for the bytes present.
    ASSERT_TRUE(priority.Read(Hex().I32(502).I32(1).Real(5).I32(VALUE_REAL).str().c_str(), false));
    EXPECT_EQ(priority.ValueAt(0)->real, 0);
}

TEST(DsTextTest, MapTextsRepeatedKeysAndTheLegacyForm)
{
    Val k = Val::Str("k");
    std::string repeated = Hex().I32(402).I32(2).String("k").Real(1).String("k").Real(2).str();
    CDS_Map map;
    ASSERT_TRUE(map.Read(repeated.c_str(), false));
    EXPECT_EQ(map.GetCount(), 1);
    // The first value of a repeated key wins: 1 stays and 2 is dropped.
    EXPECT_EQ(map.Find(&k)->value.real, 1);

    // Records are separated by commas and made of a type, a key and a value. Type 1 has a text key
    // and a real value, type 2 a real key and a text value. The digits of a real start with its
    // highest byte and may be cut short: 3FF0 is 1.0.
    ASSERT_TRUE(map.Read("1:6B:0000000000000000,2:3FF0:41,1:6B:4000000000000000", false));
    EXPECT_EQ(map.GetCount(), 3); // legacy records are appended without a key check
    // With "k" stored twice, the lookup finds the record appended first, the one with 0.
    EXPECT_EQ(map.Find(&k)->value.real, 0);
    Val one = Val::Real(1);
    EXPECT_STREQ(ScriptValue_GetStringPtr(&map.Find(&one)->value), "A");

    EXPECT_FALSE(map.Read("A", false));
    // Unlike a list, a map is emptied by a text it refuses.
    EXPECT_EQ(map.GetCount(), 0);
    map.Add(&k, &one);
    EXPECT_FALSE(map.Read(Hex().I32(302).str().c_str(), false)); // not a map version: cleared
    EXPECT_EQ(map.GetCount(), 0);
    // G is not a hexadecimal digit, so the record is refused.
    EXPECT_FALSE(map.Read("1:6G:00,", false));
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(DsTextTest, HostileTextsAreRefusedAndLeaveTheStructureAlone)
{
    Val keep = Val::Real(9);
    struct Case {
        const char* what;
        std::string text;
    };
    // Apart from the negative one, these counts ask for more than the bytes behind them can hold,
    // so they must be weighed against what remains before storage is reserved. In the last case a
    // legacy value needs at least 4 + 8 + 4 = 16 bytes; two need 32, and only 24 follow.
    Case lists[] = {
        {"huge count", Hex().I32(302).I32(0x7FFFFFFF).str()},
        {"negative count", Hex().I32(302).I32(-1).str()},
        {"huge array rows", Hex().I32(302).I32(1).I32(VALUE_ARRAY).I32(0x40000000).str()},
        {"huge row length", Hex().I32(302).I32(1).I32(VALUE_ARRAY).I32(1).I32(0x7FFFFFF0).str()},
        {"legacy count beyond what remains", Hex().I32(302).I32(2).Real(1).Real(2).str()},
    };
    for (const Case& c : lists) {
        CDS_List list;
        list.Add(&keep);
        // The label also works as a switch: only the case with exactly this text is read in the
        // legacy layout, so both places have to change together.
        EXPECT_FALSE(list.Read(c.text.c_str(), std::strcmp(c.what, "legacy count beyond what remains") == 0)) << c.what;
        // The item added before the read must survive, which shows that a refused text does not
        // clear the list first.
        ASSERT_EQ(list.GetCount(), 1) << c.what;
        EXPECT_EQ(list.GetItem(0)->real, 9) << c.what;
    }

    Hex deep;
    deep.I32(302).I32(1);
    // The counts are all believable here, one row of one item at each level; the depth of 200 is
    // what gets the text refused.
    for (int i = 0; i < 200; i++) deep.I32(VALUE_ARRAY).I32(1).I32(1);
    deep.Real(1);
    CDS_List list;
    EXPECT_FALSE(list.Read(deep.str().c_str(), false));

    CDS_Queue queue;
    EXPECT_FALSE(queue.Read(Hex().I32(202).I32(5).I32(0).I32(1).Real(1).str().c_str(), false));  // tail > capacity
    EXPECT_FALSE(queue.Read(Hex().I32(202).I32(0).I32(1).I32(1).Real(1).str().c_str(), false));  // head > tail
    EXPECT_FALSE(queue.Read(Hex().I32(202).I32(0).I32(-1).I32(1).Real(1).str().c_str(), false)); // negative head

    CDS_Grid grid(1, 1);
    EXPECT_FALSE(grid.Read(Hex().I32(602).I32(-1).I32(5).str().c_str(), false));
    // 65536 times 65536 is 2^32, which becomes 0 in 32 bits and would look like an empty grid; the
    // product has to be formed in a wider type.
    EXPECT_FALSE(grid.Read(Hex().I32(602).I32(65536).I32(65536).Real(1).str().c_str(), false));
    EXPECT_EQ(grid.GetWidth(), 1);

    CDS_Priority priority;
    // Two pairs need four values, and the text holds one.
    EXPECT_FALSE(priority.Read(Hex().I32(502).I32(2).Real(1).str().c_str(), false));

    CDS_Map map;
    EXPECT_FALSE(map.Read(Hex().I32(402).I32(1000).Real(1).str().c_str(), false));
    EXPECT_EQ(map.GetCount(), 0);

    // marks from outside are dropped: no text can name a structure to destroy
    CDS_List marked;
    // A lone mark is read as a plain real without a payload, so the text is accepted but the mark
    // does not get into the list.
    ASSERT_TRUE(marked.Read(Hex().I32(301).I32(1).I32(int32_t(VALUE_MARK_MAP)).str().c_str(), false));
    EXPECT_EQ(marked.GetItem(0)->kind, VALUE_REAL);

    // the previous layout keeps a zero payload only where that is a value
    const struct {
        const char* what;
        uint32_t kind;
    } malformed[] = {
        {"array with a mark", VALUE_ARRAY | VALUE_MARK_LIST},
        {"text with a mark", VALUE_STRING | VALUE_MARK_MAP},
        {"object", VALUE_OBJECT},
        {"unknown kind", 99},
    };
    // Nothing follows the kind in these texts. Here the read is refused outright, unlike the lone
    // mark above, and the item kept from before must still be there.
    for (const auto& c : malformed) {
        CDS_List list;
        list.Add(&keep);
        EXPECT_FALSE(list.Read(Hex().I32(301).I32(1).I32(int32_t(c.kind)).str().c_str(), false)) << c.what;
        ASSERT_EQ(list.GetCount(), 1) << c.what;
        EXPECT_EQ(list.GetItem(0)->real, 9) << c.what;
    }
}

TEST(DsTextTest, ArraysNestedPastTheLimitAreWrittenEmptyAndReadBack)
{
    Val nested = Val::Real(1);
    // Wraps the number in 70 arrays, each one holding the last at index 0.
    for (int depth = 0; depth < 70; depth++) {
        Val outer;
        Op_AssignValue(ScriptValue_GetArrayElementForWrite(&outer.v, 0), &nested.v);
        nested = outer;
    }
    CDS_List list;
    list.Add(&nested);
    std::string text = Written(list);
    CDS_List back;
    ASSERT_TRUE(back.Read(text.c_str(), false));
    // Writing the result again gives the same text, so the cut happens once and not a little
    // deeper on each round.
    EXPECT_EQ(Written(back), text);
    const ScriptValue* at = back.GetItem(0);
    int depth = 0;
    // An empty array may have no storage behind it, so both the pointer and the row count are
    // looked at before going in.
    while (at->kind == VALUE_ARRAY && at->arr && at->arr->rowCount > 0) {
        at = &at->arr->rows[0].items[0];
        depth++;
    }
    // 64 arrays keep their content and the 65th is empty; the five further in and the number
    // itself are lost.
    EXPECT_EQ(depth, 64);
    EXPECT_EQ(at->kind, VALUE_ARRAY) << "the innermost array written is empty";
}

class StreamFileTest : public SaveAreaFixture {};

TEST_F(StreamFileTest, LoadsFromTheSaveAreaFirstThenTheBundle)
{
    // a.bin exists in both places with different contents, so the bytes loaded tell which one was
    // used; b.bin is only in the bundle.
    WriteFile(root / "prog" / "a.bin", "bundleA");
    WriteFile(root / "prog" / "b.bin", "bundleB");
    WriteFile(SaveFolder() / "a.bin", "savedA");
    CStream stream;
    stream.SetPosition(3);
    ASSERT_TRUE(stream.LoadFromFile("a.bin", 2));
    // The offset of 2 skips the first two bytes of "savedA".
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetBuffer()), size_t(stream.GetSize())), "vedA");
    // Loading leaves the stream's position alone, at the 3 set beforehand.
    EXPECT_EQ(stream.GetPosition(), 3);
    ASSERT_TRUE(stream.LoadFromFile("b.bin", 0));
    EXPECT_EQ(stream.GetSize(), 7);
    EXPECT_FALSE(stream.LoadFromFile("none.bin", 0));
    // A load that finds no file does not keep the earlier contents: the stream is empty
    // afterwards.
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_FALSE(stream.LoadFromFile("../outside.bin", 0));
}

TEST(DsTextTest, AVeryWideGridWithoutRowsReadsAndWritesAtOnce)
{
    CDS_Grid grid(1, 1);
    // 2147483647 columns by 0 rows make no cells, so the text is complete after its three numbers.
    // Work done column by column would take very long here although there is nothing to read.
    std::string text = Hex().I32(602).I32(0x7FFFFFFF).I32(0).str();
    ASSERT_TRUE(grid.Read(text.c_str(), false));
    EXPECT_EQ(grid.GetWidth(), 0x7FFFFFFF);
    // The width survives the round trip even though no cell depends on it.
    EXPECT_EQ(Written(grid), text);
}

}  // namespace stream_test
