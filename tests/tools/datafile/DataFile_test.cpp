// Data-file writer: container, string pool, header by version, options, objects, code chunks,
// the debug-information file and the deliberate damage.
#include "Files/Support/Stream.h"
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/FormReader.h" // test-side, under tests/

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using datafile::DataFile;
using datafile_test::FormChunk;
using datafile_test::FormReader;

namespace data_file_test {

// Builds a data-file model in memory, has it written to bytes and reads the result back field by
// field, so a layout mistake shows as a wrong number at a known position. The tests start from
// DataFile::Minimal, change some members and go through FormReader. From there they follow the
// absolute offsets stored in the file: chunk body, pointer list, record, then text. WalkChain and
// CodeStart cover the two places where a stored value is a distance rather than an address. A read
// past the end throws and fails the test.
FormReader Read(const DataFile& df) { return FormReader(df.WriteToBytes()); }

// Keeps file order and repeats, because the reader walks the chunks by their lengths. A wrong
// length therefore shows here as a missing or garbled tag.
std::vector<std::string> Tags(const FormReader& r)
{
    std::vector<std::string> tags;
    for (const FormChunk& c : r.Chunks())
        tags.push_back(c.tag);
    return tags;
}

// Follows an occurrence chain from its first address by the distances in the operand words.
std::vector<size_t> WalkChain(const FormReader& r, size_t first, uint32_t count, uint32_t distanceMask,
                              int signBits)
{
    std::vector<size_t> at;
    size_t address = first;
    // The count ends the walk, not a marker in the data. The last occurrence's distance is still
    // read and added, but the address it gives is not used.
    for (uint32_t i = 0; i < count; ++i) {
        at.push_back(address);
        // The distance lies in the second word of an occurrence. Masking drops the flag bits, and
        // the shift up and back down copies the sign bit of the narrow field into the upper bits.
        // With 28 bits, 0x0FFFFFFC becomes 0xFFFFFFC0 and then -4.
        int32_t distance = int32_t((r.U32(address + 4) & distanceMask) << (32 - signBits)) >> (32 - signBits);
        // The sum is taken in signed 64 bits so that a negative distance can lead back to an
        // earlier address.
        address = size_t(int64_t(address) + distance);
    }
    return at;
}

// Works for the entry layout from format 15 on, where the word at 12 says how far away the
// bytecode is. An entry at 1000 holding -212 has its field at 1012, so its bytecode starts at 800.
size_t CodeStart(const FormReader& r, size_t codeIndex)
{
    FormChunk code = r.Chunk("CODE");
    // The chunk body opens with the entry count, which is why the pointer list starts 4 bytes in.
    size_t entry = r.U32(code.body + 4 + 4 * codeIndex);
    return size_t(int64_t(entry + 12) + r.S32(entry + 12)); // relative to the field itself
}

TEST(DataFileWriter, ContainerHoldsTheChunksInOrderWithExactLengths)
{
    DataFile df = DataFile::Minimal();
    FormReader r = Read(df);
    EXPECT_EQ(r.Tag(0), "FORM");
    // The length word leaves out the container's own tag and length, 8 bytes together.
    EXPECT_EQ(r.U32(4) + 8u, r.Size());
    EXPECT_EQ(Tags(r), df.chunkOrder);
    const FormChunk last = r.Chunks().back();
    // The chunk walk stops quietly at a chunk that overruns, so this check is what reveals stray
    // bytes or a lost chunk at the end of the file.
    EXPECT_EQ(last.body + last.size, r.Size());
}

TEST(DataFileWriter, StringPoolEntriesPointAtLengthWordsAndTextOffsetsAtTexts)
{
    DataFile df = DataFile::Minimal();
    // The repeated text shows that the writer does not merge entries of the explicit table; code
    // that refers to strings by index depends on that.
    df.strings = {"first", "objMain", "first"};
    FormReader r = Read(df);
    FormChunk strg = r.Chunk("STRG");
    uint32_t count = r.U32(strg.body);
    // The pool is larger than the explicit table, since names used elsewhere in the model are
    // added to it. Asserting stops the test before entries that may not exist are read.
    ASSERT_GE(count, 3u);
    // The explicit table keeps its indexes, duplicates included.
    EXPECT_EQ(r.StringEntry(r.U32(strg.body + 4)), "first");
    EXPECT_EQ(r.StringEntry(r.U32(strg.body + 8)), "objMain");
    EXPECT_EQ(r.StringEntry(r.U32(strg.body + 12)), "first");
    std::vector<std::string> all;
    for (uint32_t i = 0; i < count; ++i) {
        size_t entry = r.U32(strg.body + 4 + 4 * i);
        EXPECT_GE(entry, strg.body);
        EXPECT_LT(entry, strg.body + strg.size);
        all.push_back(r.StringEntry(entry));
    }
    // None of these is in the explicit table set above. They come from the header, the code
    // entries, the variables and the functions, and must be in the pool all the same.
    for (const char* name : {"quorvane", "Default", "Quorvane", "lum_Script_scrHello", "score", "show_debug_message"})
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;

    // A reference to an explicit string resolves to its first entry, the object name included.
    FormChunk objt = r.Chunk("OBJT");
    size_t object = r.U32(objt.body + 4);
    // A pool entry points at the length word, while a reference from another chunk points at the
    // characters 4 bytes further on. objMain is string 1, so its entry is the word at 8 of the
    // body.
    EXPECT_EQ(r.U32(object), r.U32(strg.body + 8) + 4);
    EXPECT_EQ(r.Text(r.U32(object)), "objMain");
}

// One expected header layout: roomPos is where the room count stands in the body, bodySize the
// whole body with two rooms. For version 13 that is 124 + 4 + 2 * 4 = 136.
struct HeaderCase {
    uint8_t version;
    uint32_t major;
    size_t roomPos;
    size_t bodySize;
};

TEST(DataFileWriter, HeaderFieldsAndRoomOrderFollowTheVersion)
{
    // Version 7 does not follow the sum of position and rooms: the list begins at 36, inside the
    // fixed fields, and the body stays at 60. Version 14 appears twice because the trailing 44
    // bytes depend on the major version as well.
    const HeaderCase cases[] = {
        {7, 2, 36, 60},          {8, 2, 100, 112},        {9, 2, 100, 112},  {10, 2, 104, 116},
        {11, 2, 112, 124},       {12, 2, 120, 132},       {13, 2, 124, 136}, {14, 1, 128, 140},
        {14, 2, 128, 140 + 44},  {17, 2, 128, 140 + 44},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(int(c.version));
        DataFile df = DataFile::Minimal(c.version);
        datafile::Header& h = df.header;
        h.majorVersion = c.major;
        h.debugByte = 0;
        h.lastInstanceId = 111;
        h.lastTileId = 222;
        h.gameId = 333;
        // Sixteen different bytes, so that a swapped or shifted part of the id is noticed at its
        // first or last byte.
        for (size_t i = 0; i < 16; ++i)
            h.guid[i] = uint8_t(0xA0 + i);
        h.windowWidth = 1280;
        h.windowHeight = 720;
        h.infoFlags = 0x8001;
        // Bits are set in both halves, so losing or swapping one 32-bit word changes the value
        // read back.
        h.featureMask = 0x0200000000000004ull;
        h.steamAppId = 4242;
        // Deliberately not in ascending order: the rooms must be written as given, not sorted.
        h.roomOrder = {3, 1};
        h.frameRate = 30.0f;
        h.displayName = "Shown Title";
        FormReader r = Read(df);
        FormChunk gen = r.Chunk("GEN8");
        const size_t b = gen.body;
        EXPECT_EQ(gen.size, c.bodySize);
        EXPECT_EQ(r.U8(b + 0), 0);
        EXPECT_EQ(r.U8(b + 1), c.version);
        EXPECT_EQ(r.Text(r.U32(b + 4)), "quorvane");
        EXPECT_EQ(r.Text(r.U32(b + 8)), "Default");
        EXPECT_EQ(r.U32(b + 12), 111u);
        EXPECT_EQ(r.U32(b + 16), 222u);
        EXPECT_EQ(r.U32(b + 20), 333u);
        EXPECT_EQ(r.U32(b + c.roomPos), 2u);
        EXPECT_EQ(r.U32(b + c.roomPos + 4), 3u);
        EXPECT_EQ(r.U32(b + c.roomPos + 8), 1u);
        if (c.version < 8)
            continue; // the room order lies over the fields from 36 on
        EXPECT_EQ(r.U8(b + 24), 0xA0);
        EXPECT_EQ(r.U8(b + 39), 0xAF);
        EXPECT_EQ(r.Text(r.U32(b + 40)), "Quorvane");
        EXPECT_EQ(r.U32(b + 44), c.major);
        EXPECT_EQ(r.U32(b + 60), 1280u);
        EXPECT_EQ(r.U32(b + 64), 720u);
        EXPECT_EQ(r.U32(b + 68), 0x8001u);
        if (c.version >= 10) {
            EXPECT_EQ(r.Text(r.U32(b + 100)), "Shown Title");
        }
        if (c.version >= 12) {
            EXPECT_EQ(r.U64(b + 112), 0x0200000000000004ull);
        }
        if (c.version >= 13) {
            EXPECT_EQ(r.U32(b + 120), 4242u);
        }
        if (c.version >= 14 && c.major >= 2) {
            // The extra block follows the count and the two room numbers, 12 bytes after roomPos.
            // The frame rate is its last word, 40 bytes into the 44.
            EXPECT_EQ(r.F32(b + c.roomPos + 12 + 40), 30.0f);
        }
    }
}

// Counterpart of the version 7 case above. With no rooms, just the zero count is written at 36, so
// the name at 40 and the major version at 44 survive, where two rooms would have covered both.
TEST(DataFileWriter, OldHeaderWithoutRoomsKeepsTheGameName)
{
    DataFile df = DataFile::Minimal(7);
    FormReader r = Read(df);
    FormChunk gen = r.Chunk("GEN8");
    EXPECT_EQ(r.U32(gen.body + 36), 0u);
    EXPECT_EQ(r.Text(r.U32(gen.body + 40)), "Quorvane");
    EXPECT_EQ(r.U32(gen.body + 44), 2u);
}

TEST(DataFileWriter, HeaderTagFollowsTheChunkOrder)
{
    for (const char* tag : {"GEN7", "GENL"}) {
        DataFile df = DataFile::Minimal();
        // The header is the first entry of the chunk order, and its tag is taken from there. The
        // size check below shows that the other tags get a body of the same length.
        df.chunkOrder[0] = tag;
        FormReader r = Read(df);
        EXPECT_EQ(r.Chunks()[0].tag, tag);
        EXPECT_EQ(r.Chunks()[0].size, Read(DataFile::Minimal()).Chunk("GEN8").size);
    }
}

TEST(DataFileWriter, OptionsNewLayout)
{
    DataFile df = DataFile::Minimal();
    datafile::Options& o = df.options;
    o.flags = datafile::kOptFullScreen | datafile::kOptErrorsFatal | datafile::kOptFileAccessOutside;
    o.valueAt16 = 7;
    o.windowColour = 0x123456;
    o.colourDepth = 2;
    o.resolution = 3;
    o.frequency = 4;
    o.option8Value = 5;
    o.valueAt40 = 6;
    o.text = "opts";
    o.valueAt56 = 0;
    o.constants = {{datafile::kSleepMargin, "4"}, {"MyConst", "0x10"}};
    FormReader r = Read(df);
    const size_t b = r.Chunk("OPTN").body;
    // The sign of the first word tells the layouts apart in these tests: negative here, 1 in the
    // old layout, where that word is an option.
    EXPECT_LT(r.S32(b), 0);
    EXPECT_EQ(r.U32(b + 4), 2u);
    // The named flags combine to bits 0, 21 and 28 of a single word, where the old layout spends a
    // word on each option.
    EXPECT_EQ(r.U32(b + 8), (1u << 0) | (1u << 21) | (1u << 28));
    // Seven consecutive words from 16 to 40, in the order in which the members were set above.
    // Each value differs, so two swapped fields cannot pass.
    const int32_t values[] = {7, 0x123456, 2, 3, 4, 5, 6};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(r.S32(b + 16 + 4 * i), values[i]);
    EXPECT_EQ(r.Text(r.U32(b + 52)), "opts");
    EXPECT_EQ(r.U32(b + 56), 0u);
    EXPECT_EQ(r.U32(b + 60), 2u);
    EXPECT_EQ(r.Text(r.U32(b + 64)), "@@SleepMargin");
    EXPECT_EQ(r.Text(r.U32(b + 68)), "4");
    EXPECT_EQ(r.Text(r.U32(b + 72)), "MyConst");
    EXPECT_EQ(r.Text(r.U32(b + 76)), "0x10");
    // The fixed part ends at 64, after the constant count. Each constant adds a name offset and a
    // value offset, so two of them give 64 + 2 * 8 = 80.
    EXPECT_EQ(r.Chunk("OPTN").size, 80u);
}

TEST(DataFileWriter, OptionsOldLayoutHasOneWordPerOption)
{
    DataFile df = DataFile::Minimal();
    datafile::Options& o = df.options;
    o.oldLayout = true;
    // Scattered bits, so that set and cleared options alternate in the words checked below.
    o.flags = (1u << 0) | (1u << 8) | (1u << 14) | (1u << 17) | (1u << 23) | (1u << 26);
    o.valueAt16 = 11;
    o.windowColour = 0xabcdef;
    o.colourDepth = 1;
    o.resolution = 2;
    o.frequency = 3;
    o.option8Value = 9;
    o.valueAt40 = 40;
    o.valueAt56 = 56;
    o.constants = {{datafile::kVersionMajor, "3"}};
    FormReader r = Read(df);
    const size_t b = r.Chunk("OPTN").body;
    struct Word {
        size_t at;
        uint32_t value;
    };
    // Pairs of byte offset and expected word. The zeros matter as much as the rest: they show that
    // an option which was not set still takes up its place.
    const Word words[] = {{0, 1},   {4, 0},           {16, 0},   {20, 11}, {32, 0xabcdef}, {40, 1}, {44, 2},
                          {48, 3},  {52, 1},          {56, 9},   {60, 0},  {80, 1},        {84, 40}, {88, 0},
                          {104, 0}, {108, 1},         {112, 56}, {116, 0}, {136, 1},       {140, 1}};
    for (const Word& w : words)
        EXPECT_EQ(r.U32(b + w.at), w.value) << "at +" << w.at;
    EXPECT_EQ(r.Text(r.U32(b + 144)), "VersionMajor");
    EXPECT_EQ(r.Text(r.U32(b + 148)), "3");
    // One constant as a pair of text offsets, starting at 144: 144 + 8 = 152.
    EXPECT_EQ(r.Chunk("OPTN").size, 152u);
}

TEST(DataFileWriter, ObjectsWithHolesFieldsAndEventLists)
{
    DataFile df = DataFile::Minimal();
    datafile::Object child;
    child.name = "objChild";
    child.sprite = 4;
    child.visible = false;
    child.solid = true;
    child.depth = -10;
    child.persistent = true;
    child.parent = 0;
    child.mask = 7;
    // Each event is its type, its subtype and the index of the code it runs. Type 4 has two
    // events, to check that their order is kept within one list.
    child.events = {{4, 0, 2}, {4, 2, 1}, {7, 10, 0}};
    // An empty slot keeps its index and is written as a zero pointer. The child therefore becomes
    // object 2, not 1, and its pointer stands at 12 of the body.
    df.objects.push_back(std::nullopt);
    df.objects.push_back(child);
    FormReader r = Read(df);
    const size_t b = r.Chunk("OBJT").body;
    ASSERT_EQ(r.U32(b), 3u);
    EXPECT_EQ(r.U32(b + 8), 0u);
    const size_t o = r.U32(b + 12);
    EXPECT_EQ(r.Text(r.U32(o)), "objChild");
    // Sprite, visible, solid, depth, persistent, parent and mask, one signed word each after the
    // name. The booleans are widened to full words.
    const int32_t fields[] = {4, 0, 1, -10, 1, 0, 7};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(r.S32(o + 4 + 4 * i), fields[i]);

    const size_t events = o + 80; // format 17, no shape points
    // There is a pointer for each of 15 event types, whether or not the object uses them. The
    // helpers below index this table by type.
    ASSERT_EQ(r.U32(events), 15u);
    // The three helpers go down one level each: a type gives its list, a list its entry, and an
    // entry its code index. An entry holds the subtype, an action count of 1 and a pointer to the
    // action, whose word at 32 is the code index.
    auto list = [&](uint32_t type) { return size_t(r.U32(events + 4 + 4 * type)); };
    auto entry = [&](uint32_t type, uint32_t i) { return size_t(r.U32(list(type) + 4 + 4 * i)); };
    auto code = [&](size_t e) {
        EXPECT_EQ(r.U32(e + 4), 1u);
        return r.S32(r.U32(e + 8) + 32);
    };
    // A type without events still has a list, with count 0, so the pointer can be followed without
    // a test for null.
    EXPECT_EQ(r.U32(list(0)), 0u);
    ASSERT_EQ(r.U32(list(4)), 2u);
    EXPECT_EQ(r.S32(entry(4, 0)), 0);
    EXPECT_EQ(code(entry(4, 0)), 2);
    EXPECT_EQ(r.S32(entry(4, 1)), 2);
    EXPECT_EQ(code(entry(4, 1)), 1);
    ASSERT_EQ(r.U32(list(7)), 1u);
    EXPECT_EQ(r.S32(entry(7, 0)), 10);
    EXPECT_EQ(code(entry(7, 0)), 0);

    // The minimal object: Create runs code 1, Step code 2.
    const size_t main = r.U32(b + 4);
    const size_t mainEvents = main + 80;
    EXPECT_EQ(code(r.U32(r.U32(mainEvents + 4) + 4)), 1);
    // 12 is three pointers of 4 bytes: the Step list belongs to event type 3, the Create list
    // above to type 0.
    EXPECT_EQ(code(r.U32(r.U32(mainEvents + 4 + 12) + 4)), 2);
}

TEST(DataFileWriter, ObjectPhysicsBlockFollowsTheVersion)
{
    // Offsets are relative to the object record. Two points take 16 bytes, so the event table
    // moves from 68 to 84 in version 8 and from 80 to 96 from version 9 on.
    struct Case {
        uint8_t version;
        size_t points; // where the shape points start; 0 = no physics block
        size_t events;
    };
    for (const Case& c : {Case{5, 0, 32}, Case{8, 68, 84}, Case{9, 80, 96}, Case{17, 80, 96}}) {
        SCOPED_TRACE(int(c.version));
        DataFile df = DataFile::Minimal(c.version);
        datafile::Object& o = *df.objects[0];
        o.usesPhysics = true;
        o.sensor = true;
        o.shape = 2;
        o.density = 1.5f;
        o.restitution = 0.25f;
        o.collisionGroup = -3;
        o.linearDamping = 0.5f;
        o.angularDamping = 0.75f;
        o.friction = 0.9f;
        o.awake = false;
        o.kinematic = true;
        o.points = {{1, 2}, {3, 4}};
        FormReader r = Read(df);
        const size_t e = r.U32(r.Chunk("OBJT").body + 4);
        EXPECT_EQ(r.U32(e + c.events), 15u);
        // In version 5 the event table directly follows the first eight words, even though physics
        // is switched on in the model. There are no further fields to compare.
        if (c.points == 0)
            continue;
        EXPECT_EQ(r.U32(e + 32), 1u);
        EXPECT_EQ(r.U32(e + 36), 1u);
        EXPECT_EQ(r.S32(e + 40), 2);
        EXPECT_EQ(r.F32(e + 44), 1.5f);
        EXPECT_EQ(r.F32(e + 48), 0.25f);
        EXPECT_EQ(r.S32(e + 52), -3);
        EXPECT_EQ(r.F32(e + 56), 0.5f);
        EXPECT_EQ(r.F32(e + 60), 0.75f);
        EXPECT_EQ(r.S32(e + 64), 2);
        // Friction, awake and kinematic are three more words from version 9 on, which is what
        // moves the points from 68 to 80.
        if (c.version >= 9) {
            EXPECT_EQ(r.F32(e + 68), 0.9f);
            EXPECT_EQ(r.U32(e + 72), 0u);
            EXPECT_EQ(r.U32(e + 76), 1u);
        }
        EXPECT_EQ(r.F32(e + c.points), 1.0f);
        // Points are stored as x and y pairs, so 12 bytes in is the y of the second point.
        EXPECT_EQ(r.F32(e + c.points + 12), 4.0f);
    }
}

TEST(DataFileWriter, CodeEntriesFromFormat15PointAtTheirBytecode)
{
    DataFile df = DataFile::Minimal();
    df.code[0].localsCount = 3;
    df.code[0].argumentWord = 0x2002;
    datafile::CodeEntry inner;
    inner.name = "lum_Script_scrHello_inner";
    // The parent is an index into the code list. The new entry becomes the sixth, after the five
    // of the minimal model.
    inner.parent = 0;
    inner.offsetInParent = 16;
    df.code.push_back(inner);
    FormReader r = Read(df);
    const FormChunk code = r.Chunk("CODE");
    ASSERT_EQ(r.U32(code.body), 6u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const size_t e = r.U32(code.body + 4 + 4 * i);
        EXPECT_EQ(r.Text(r.U32(e)), df.code[i].name);
        ASSERT_EQ(r.U32(e + 4), df.code[i].bytecode.size());
        const size_t start = CodeStart(r, i);
        // Compares just the first word of the bytecode. Occurrence chains keep their distances in
        // operand words, so later bytes may differ from the model.
        EXPECT_TRUE(std::equal(df.code[i].bytecode.begin(), df.code[i].bytecode.begin() + 4,
                               r.Bytes().begin() + std::ptrdiff_t(start)));
        EXPECT_EQ(r.U32(e + 16), 0u);
    }
    const size_t first = r.U32(code.body + 4);
    EXPECT_EQ(r.U16(first + 8), 3u);
    EXPECT_EQ(r.U16(first + 10), 0x2002u);
    // The inner function shares its parent's bytecode and says where it starts in it.
    const size_t e = r.U32(code.body + 4 + 20);
    EXPECT_EQ(CodeStart(r, 5), CodeStart(r, 0));
    // The length is that of the parent's whole bytecode, not of the part that begins at 16.
    EXPECT_EQ(r.U32(e + 4), df.code[0].bytecode.size());
    EXPECT_EQ(r.U32(e + 16), 16u);
}

TEST(DataFileWriter, CodeEntriesBeforeFormat15CarryTheirBytecodeInline)
{
    DataFile df = DataFile::Minimal(14);
    FormReader r = Read(df);
    const FormChunk code = r.Chunk("CODE");
    // Entry 1, since the pointer list starts after the count. In this format the entry is a name
    // offset and a length, with the bytecode following directly at 8.
    const size_t e = r.U32(code.body + 8);
    EXPECT_EQ(r.Text(r.U32(e)), "lum_Object_objMain_Create_0");
    EXPECT_EQ(r.U32(e + 4), 16u);
    EXPECT_EQ(r.U32(e + 8), 0x840F0005u);
    // The next entry begins right where the bytecode of this one ends, 8 + 16 = 24 bytes later,
    // with no padding between them.
    EXPECT_EQ(r.U32(code.body + 12), e + 8 + 16);
}

TEST(DataFileWriter, FunctionAndVariableChainsVisitEveryOccurrence)
{
    // One format on each side of 15, where the code entries and both record layouts change.
    for (uint8_t version : {uint8_t(14), uint8_t(17)}) {
        SCOPED_TRACE(int(version));
        const bool f15 = version >= 15;
        DataFile df = DataFile::Minimal(version);
        df.functions[0].occurrences = {{0, 8}, {2, 4}, {1, 0}}; // forwards then backwards
        FormReader r = Read(df);
        // Turns a code index and a byte offset into the absolute address expected in the chain, so
        // the expected chains can be written the same way for both formats.
        auto codeAt = [&](uint32_t index, uint32_t offset) {
            if (f15)
                return CodeStart(r, index) + offset;
            return size_t(r.U32(r.Chunk("CODE").body + 4 + 4 * index)) + 8 + offset;
        };

        const FormChunk func = r.Chunk("FUNC");
        // From format 15 the records follow a count. Before it they fill the chunk from its first
        // byte.
        const size_t rec = func.body + (f15 ? 4 : 0);
        if (f15) {
            EXPECT_EQ(r.U32(func.body), 1u);
        }
        EXPECT_EQ(r.Text(r.U32(rec)), "show_debug_message");
        ASSERT_EQ(r.U32(rec + 4), 3u);
        // Function references use the whole operand word as distance, without flag bits, hence the
        // full mask.
        EXPECT_EQ(WalkChain(r, r.U32(rec + 8), 3, 0xFFFFFFFFu, 32),
                  (std::vector<size_t>{codeAt(0, 8), codeAt(2, 4), codeAt(1, 0)}));

        const FormChunk vari = r.Chunk("VARI");
        // From format 15 three counts come first, 12 bytes. The variable record also grows from
        // three words to five, which moves its occurrence count from 4 to 12.
        const size_t v = vari.body + (f15 ? 12 : 0);
        EXPECT_EQ(r.Text(r.U32(v)), "score");
        const size_t countAt = v + (f15 ? 12 : 4);
        ASSERT_EQ(r.U32(countAt), 2u);
        const size_t first = r.U32(countAt + 4);
        // The distance of a variable reference is a bit narrower from format 15 on, 28 bits
        // instead of 29, so both the mask and the sign position must change together.
        EXPECT_EQ(WalkChain(r, first, 2, f15 ? 0x0FFFFFFFu : 0x1FFFFFFFu, f15 ? 28 : 29),
                  (std::vector<size_t>{codeAt(1, 4), codeAt(2, 0)}));
        // The reference word keeps its flag bits above the distance.
        EXPECT_EQ(r.U32(first + 4) >> 29, 0xA0000000u >> 29);
        if (f15) {
            EXPECT_EQ(r.S32(v + 4), -1);
            EXPECT_EQ(r.U32(vari.body + 4), 1u);
            // Three counts and one record of five words: 12 + 20 = 32. The older format has a
            // single record of three words, 12 bytes.
            EXPECT_EQ(vari.size, 32u);
        } else {
            EXPECT_EQ(vari.size, 12u);
            EXPECT_EQ(func.size, 12u);
        }
    }
}

TEST(DataFileWriter, FunctionLocalsTableAndVariableCounts)
{
    DataFile df = DataFile::Minimal();
    df.globalCount = 5;
    df.instanceCount = 6;
    df.localCount = 2;
    df.codeLocals = {{"scrA", {"arguments", "i"}}};
    df.variables.clear();
    FormReader r = Read(df);
    const FormChunk vari = r.Chunk("VARI");
    EXPECT_EQ(r.U32(vari.body), 5u);
    EXPECT_EQ(r.U32(vari.body + 4), 6u);
    EXPECT_EQ(r.U32(vari.body + 8), 2u);
    EXPECT_EQ(vari.size, 32u); // padded to the reader's minimum; a zero name ends the list
    EXPECT_EQ(r.U32(vari.body + 12), 0u);

    // The locals table comes after the function list: 4 bytes of count and the 12 bytes of the
    // minimal model's one record. Another function in that model would move this position.
    const size_t locals = r.Chunk("FUNC").body + 4 + 12;
    EXPECT_EQ(r.U32(locals), 1u);
    EXPECT_EQ(r.Text(r.U32(locals + 4)), "scrA");
    EXPECT_EQ(r.U32(locals + 8), 2u);
    EXPECT_EQ(r.Text(r.U32(locals + 12)), "arguments");
    EXPECT_EQ(r.Text(r.U32(locals + 16)), "i");
}

TEST(DataFileWriter, ScriptsGlobalsAndGameEnd)
{
    DataFile df = DataFile::Minimal();
    df.scripts.push_back(std::nullopt);
    df.scripts.push_back(datafile::Script{"scrText", 0, std::string("return 1;")});
    // Given out of order on purpose: the codes must be written in the order listed, not sorted.
    df.globalInit = {3, 0};
    df.gameEnd = {4};
    FormReader r = Read(df);
    const size_t s = r.Chunk("SCPT").body;
    ASSERT_EQ(r.U32(s), 3u);
    EXPECT_EQ(r.Text(r.U32(r.U32(s + 4))), "scrHello");
    // For a compiled script this word is a code index. For a script with text the same place holds
    // a text offset, as read further down.
    EXPECT_EQ(r.U32(r.U32(s + 4) + 4), 0u);
    EXPECT_EQ(r.U32(s + 8), 0u);
    EXPECT_EQ(r.Text(r.U32(r.U32(s + 12))), "scrText");
    // Script texts are stored scrambled with the script-text seed.
    std::string stored = r.Text(r.U32(r.U32(s + 12) + 4));
    // The inverse table undoes the byte substitution. The stored text was read by its length word,
    // so a scrambled byte that happens to be zero does not cut it short.
    uint8_t forward[256], inverse[256];
    CStream::BuildSubstitutionTables(STREAM_SCRIPT_TEXT_SEED, forward, inverse);
    for (char& c : stored) c = char(inverse[uint8_t(c)]);
    EXPECT_EQ(stored, "return 1;");

    const FormChunk glob = r.Chunk("GLOB");
    EXPECT_EQ(glob.size, 12u);
    EXPECT_EQ(r.U32(glob.body), 2u);
    EXPECT_EQ(r.U32(glob.body + 4), 3u);
    EXPECT_EQ(r.U32(glob.body + 8), 0u);
    const FormChunk gmen = r.Chunk("GMEN");
    EXPECT_EQ(r.U32(gmen.body), 1u);
    EXPECT_EQ(r.U32(gmen.body + 4), 4u);
}

TEST(DataFileWriter, DebugInformationFile)
{
    DataFile df = DataFile::Minimal();
    df.debugInfo.instanceNames = {"inst_1", "inst_2"};
    FormReader r(df.WriteDebugInfoToBytes());
    EXPECT_EQ(r.Tag(0), "FORM");
    EXPECT_EQ(r.U32(4) + 8u, r.Size());
    const FormChunk dbgi = r.Chunk("DBGI");
    // Three offsets without a count before them, and records of 12 bytes for the two that are
    // present. The missing one is the zero at 8.
    EXPECT_EQ(dbgi.size, 3 * 4 + 2 * 12u);
    const size_t rec = r.U32(dbgi.body);
    EXPECT_EQ(r.U32(rec), 2u);
    EXPECT_EQ(r.U32(dbgi.body + 8), 0u);
    const FormChunk scpt = r.Chunk("SCPT");
    EXPECT_EQ(r.Text(r.U32(r.U32(scpt.body + 4))), "score = 5;\n");
    EXPECT_EQ(r.U32(scpt.body + 8), 0u);
    const FormChunk inst = r.Chunk("INST");
    EXPECT_EQ(r.U32(inst.body), 2u);
    EXPECT_EQ(r.Text(r.U32(inst.body + 8)), "inst_2");

    // The ending is replaced if the file name has one and appended if not. The dot in the folder
    // name of the second path must not be taken for an ending.
    EXPECT_EQ(datafile::DebugInfoPathFor("/a/b/data.win"), "/a/b/data.zbdebug");
    EXPECT_EQ(datafile::DebugInfoPathFor("/a.b/data"), "/a.b/data.zbdebug");
}

TEST(DataFileWriter, FormLengthDamage)
{
    DataFile df = DataFile::Minimal();
    const size_t size = df.WriteToBytes().size();
    df.damage.formLengthShortBy = 1;
    // The right value is the size less 8, so one less makes it size - 9.
    EXPECT_EQ(Read(df).U32(4), size - 9);
    df.damage.formLength = 77;
    // The explicit length replaces the computed one, and the shortening still applies on top: 77 -
    // 1 = 76.
    EXPECT_EQ(Read(df).U32(4), 76u);
    df.damage.formLengthShortBy = 0;
    // Damage to the length word leaves the number of bytes as it was.
    EXPECT_EQ(Read(df).Size(), size);
}

TEST(DataFileWriter, EmptyUnknownAndRepeatedChunks)
{
    DataFile df = DataFile::Minimal();
    df.damage.emptyChunks = {"OBJT"};
    df.extraChunks.push_back({"ZZZZ", {}, nullptr, 0});
    df.extraChunks.push_back({"QQQQ", {9, 8, 7}, nullptr, -1});
    // The last member is a place in chunkOrder, counted without the other extra chunks: 2 means
    // before SCPT, even though ZZZZ has already been put in front. -1 puts a chunk at the end.
    df.extraChunks.push_back({"RRRR", {}, [](datafile::ChunkBuilder& b) { b.Text("built"); }, 2});
    df.chunkOrder.push_back("GMEN");
    FormReader r = Read(df);
    std::vector<std::string> expected = {"ZZZZ", "GEN8", "OPTN", "RRRR", "SCPT", "GLOB", "GMEN", "OBJT",
                                         "CODE", "VARI", "FUNC", "STRG", "GMEN", "QQQQ"};
    EXPECT_EQ(Tags(r), expected);
    EXPECT_EQ(r.Chunk("ZZZZ").size, 0u);
    // An emptied chunk keeps its tag and its place in the order, with length 0.
    EXPECT_EQ(r.Chunk("OBJT").size, 0u);
    EXPECT_EQ(r.Chunk("QQQQ").size, 3u);
    EXPECT_EQ(r.Text(r.U32(r.Chunk("RRRR").body)), "built");
    EXPECT_EQ(r.U32(4) + 8u, r.Size());
    // Both copies of a repeated chunk are whole.
    EXPECT_EQ(r.Chunk("GMEN", 0).size, r.Chunk("GMEN", 1).size);
    EXPECT_EQ(r.U32(r.Chunk("GMEN", 1).body + 4), 4u);
}

TEST(DataFileWriter, RepeatedChunkReferencesResolveInBothCopies)
{
    DataFile df = DataFile::Minimal();
    df.chunkOrder.push_back("OBJT");
    FormReader r = Read(df);
    for (int i = 0; i < 2; ++i) {
        // Follows the pointer of each copy down to the text, which shows that the second copy's
        // offsets were filled in as well.
        const size_t o = r.U32(r.Chunk("OBJT", i).body + 4);
        EXPECT_EQ(r.Text(r.U32(o)), "objMain");
    }
}

TEST(DataFileWriter, CutChunkKeepsLaterOffsetsRight)
{
    DataFile df = DataFile::Minimal();
    // The chunk is 32 bytes long, so this cuts the last byte of the word at 28, the address of the
    // first occurrence. Everything after it then starts at an odd position.
    df.damage.cutChunks.push_back({"VARI", 31});
    FormReader r = Read(df);
    EXPECT_EQ(r.Chunk("VARI").size, 31u);
    EXPECT_EQ(r.U32(4) + 8u, r.Size());
    const FormChunk strg = r.Chunk("STRG");
    EXPECT_EQ(r.StringEntry(r.U32(strg.body + 4)), "Hello");
    // A fix-up inside the cut part is dropped, the ones before it are kept.
    EXPECT_EQ(r.Text(r.U32(r.Chunk("VARI").body + 12)), "score");
}

TEST(DataFileWriter, PatchesCorruptHookAndTruncation)
{
    DataFile df = DataFile::Minimal();
    df.damage.patches.push_back({"OBJT", 4, 0xDEADBEEF});
    // The hook receives the written bytes together with the layout, so it can find a chunk without
    // a fixed position. Changing the lowest byte is enough to make the whole word 0x63.
    df.damage.corrupt = [](std::vector<uint8_t>& bytes, const datafile::Layout& layout) {
        bytes[layout.Find("GLOB")->bodyOffset + 4] = 0x63;
    };
    FormReader r = Read(df);
    EXPECT_EQ(r.U32(r.Chunk("OBJT").body + 4), 0xDEADBEEFu);
    EXPECT_EQ(r.U32(r.Chunk("GLOB").body + 4), 0x63u);

    df.damage.truncateAt = 100;
    EXPECT_EQ(df.WriteToBytes().size(), 100u);
    // Zero is a real cut that leaves nothing, not a way of saying that truncation is off.
    df.damage.truncateAt = 0;
    EXPECT_TRUE(df.WriteToBytes().empty());

    // Clears the truncation and the earlier patch, so that the exceptions below can come from the
    // new patches alone.
    df.damage = {};
    df.damage.patches.push_back({"XXXX", 0, 1});
    EXPECT_THROW(df.WriteToBytes(), std::invalid_argument);
    // The chunk exists this time, but the place in it is refused as well.
    df.damage.patches = {{"GLOB", 6, 1}};
    EXPECT_THROW(df.WriteToBytes(), std::invalid_argument);
}

TEST(DataFileWriter, ModelMistakesAreReported)
{
    DataFile df = DataFile::Minimal();
    // An occurrence must lie within the bytecode of an existing code: offset 20 in code 0 is
    // refused, and so is code 9 in a model of five.
    df.functions[0].occurrences = {{0, 20}};
    EXPECT_THROW(df.WriteToBytes(), std::invalid_argument);
    df.functions[0].occurrences = {{9, 0}};
    EXPECT_THROW(df.WriteToBytes(), std::invalid_argument);
    // A fresh model each time, since a mistake left over from before would throw too and hide a
    // missing check.
    df = DataFile::Minimal();
    df.chunkOrder.push_back("XXXX");
    EXPECT_THROW(df.WriteToBytes(), std::invalid_argument);
    df = DataFile::Minimal();
    df.code[1].parent = 7;
    EXPECT_THROW(df.WriteToBytes(), std::invalid_argument);
}

TEST(DataFileWriter, BrokenKindsDoWhatTheySay)
{
    const std::vector<uint8_t> minimal = DataFile::Minimal().WriteToBytes();
    for (const std::string& kind : datafile::BrokenKinds()) {
        SCOPED_TRACE(kind);
        std::optional<DataFile> df = datafile::Broken(kind);
        ASSERT_TRUE(df.has_value());
        // A kind that changes nothing would let the tests that use it pass without testing any
        // damage.
        EXPECT_NE(df->WriteToBytes(), minimal);
    }
    EXPECT_FALSE(datafile::Broken("no-such-kind").has_value());

    auto read = [](const char* kind) { return FormReader(datafile::Broken(kind)->WriteToBytes()); };
    // In a good file the length word plus 8 is the size. One too short therefore needs 9 to match,
    // and one too long needs 7.
    EXPECT_EQ(read("form-short").U32(4) + 9u, read("form-short").Size());
    EXPECT_EQ(read("form-long").U32(4) + 7u, read("form-long").Size());
    EXPECT_EQ(read("short-vari").Chunk("VARI").size, 31u);
    EXPECT_EQ(read("repeated-chunk").Chunk("OBJT", 1).size, read("repeated-chunk").Chunk("OBJT").size);
    EXPECT_EQ(read("optn-version3").U32(read("optn-version3").Chunk("OPTN").body + 4), 3u);
    EXPECT_EQ(read("empty-chunks").Chunk("CODE").size, 0u);
    EXPECT_THROW(read("no-strings").Chunk("STRG"), std::out_of_range);
    FormReader truncated = read("truncated");
    // The cut chunk overruns the file, so the reader leaves it out. What remains after the last
    // whole chunk is its 8-byte header and 10 bytes of its body.
    EXPECT_EQ(truncated.Size(), size_t(truncated.Chunks().back().body + truncated.Chunks().back().size + 18));
}

TEST(DataFileWriter, WriteToFileMatchesTheBytes)
{
    DataFile df = DataFile::Minimal(13);
    const auto path = std::filesystem::temp_directory_path() /
                      ("qv_datafile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".win");
    ASSERT_TRUE(df.WriteToFile(path.string()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(bytes, df.WriteToBytes());
    // A path that cannot be opened is reported by the return value, not by an exception.
    EXPECT_FALSE(df.WriteToFile("/nonexistent-dir/x.win"));
}

}  // namespace data_file_test
