// The vertex format and vertex buffer builtins through the registry, on the recording
// device: format ids and layouts, the buffer table, the checked and unchecked writers,
// growth, freezing and submitting.
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/Function_Buffer.h"
#include "Files/Graphics/Function_Vertex.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuffer.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "tests/support/BuiltinFixture.h"
#include "tests/support/CapturedConsole.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test runs against a freshly initialised device and newly registered builtins, and drives
// them by name through Call and CallReal as a script would. The helpers build formats and buffers
// in stages: Format makes a layout, Begun opens a buffer in it, and Triangles fills and ends one.
// Builtins return ids, so tests look up the format or buffer behind an id to inspect its bytes.
class VertexBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        // A fatal assertion in SetUp makes gtest skip the test body but still run TearDown, so no
        // test goes on without a device.
        ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
        VertexBuilder_StartFrame();
        Function_RegisterVertexFormats();
        Function_RegisterVertexBuffers();
        // Cleared last, so nothing recorded during start-up counts towards the draws a test
        // asserts on.
        Recording_Clear();
    }
    void TearDown() override
    {
        // Formats and textures are released while the graphics layer is still up. The two state
        // globals go back to their defaults after the shutdown, so one test's state does not reach
        // the next. Tests that expect the first format id to be 0x1000000 rely on this reset.
        VertexFormat_FreeAll();
        Texture_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        Recording_Clear();
        BuiltinFixture::TearDown();
    }

    // A format of the named adds, in order; its id.
    int32_t Format(std::initializer_list<const char*> adds)
    {
        // The order of the names fixes the byte offsets, since each add is placed after the one
        // before it. Only one format can be open at a time, so this must not be called between
        // another begin and end.
        Call("vertex_format_begin");
        for (const char* add : adds) Call(add);
        return int32_t(CallReal("vertex_format_end"));
    }
    // Position takes 8 bytes and colour 4, so a vertex is 12 bytes with its colour at offset 8.
    // Every call makes a new format with its own id, so deleting one buffer's format leaves the
    // others usable.
    int32_t PositionColour() { return Format({"vertex_format_add_position", "vertex_format_add_colour"}); }

    // A buffer begun in the format.
    int32_t Begun(int32_t format)
    {
        // The buffer is left open for writing. The caller has to call vertex_end before a submit
        // or freeze will accept it.
        const int32_t id = int32_t(CallReal("vertex_create_buffer"));
        Call("vertex_begin", {Real(id), Real(format)});
        return id;
    }
    // Writes one whole vertex, in the element order of PositionColour. Colour is the last element
    // there, so the second call is the one that completes the vertex and raises the count.
    void PositionColourVertex(int32_t id, float x, float y, uint32_t colour = 0xFFFFFF)
    {
        Call("vertex_position", {Real(id), Real(x), Real(y)});
        Call("vertex_colour", {Real(id), Real(colour), Real(1)});
    }
    // A finished buffer of n position-and-colour vertices.
    int32_t Triangles(int32_t n)
    {
        const int32_t id = Begun(PositionColour());
        // The x of each vertex is its index, so a test can tell from the bytes alone which vertex
        // it is looking at.
        for (int32_t i = 0; i < n; i++) PositionColourVertex(id, float(i), 0);
        Call("vertex_end", {Real(id)});
        return id;
    }
    // Copies the bytes out instead of casting the pointer, which avoids alignment and aliasing
    // trouble. The caller must make sure that n * 4 bytes are readable at the address.
    static std::vector<float> Floats(const uint8_t* at, int32_t n)
    {
        std::vector<float> out(static_cast<size_t>(n));
        std::memcpy(out.data(), at, size_t(n) * 4);
        return out;
    }
};

// ---- formats ----

TEST_F(VertexBuiltins, FormatsCountFromTheUserBitAndLayTheirElementsOutInOrder)
{
    // Two floats, a colour word and two more floats give offsets 0, 8 and 12 and a stride of 8 + 4
    // + 8 = 20. Ids start with bit 24 set and go up by one for each format.
    const int32_t first = Format({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    const int32_t second = Format({"vertex_format_add_position_3d"});
    EXPECT_EQ(first, 0x1000000);
    EXPECT_EQ(second, 0x1000001);
    const CVertexFormat* format = VertexFormat_Find(uint32_t(first));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->m_stride, 20);
    ASSERT_EQ(format->m_count, 3);
    EXPECT_EQ(format->m_elements[0].offset, 0);
    EXPECT_EQ(format->m_elements[1].offset, 8);
    EXPECT_EQ(format->m_elements[2].offset, 12);
    EXPECT_TRUE(NoReport());

    Call("vertex_format_delete", {Real(first)});
    EXPECT_EQ(VertexFormat_Find(uint32_t(first)), nullptr);
    Call("vertex_format_delete", {Real(first)}); // unknown: nothing
    EXPECT_TRUE(NoReport());
}

TEST_F(VertexBuiltins, AddsAreRefusedWithoutAnOpenFormatAndPastThirtyTwoElements)
{
    // With no format open, the named add, the custom add and the end each report under their own
    // name. TakeReport also consumes the report, which is why NoReport can hold further down.
    Call("vertex_format_add_position");
    EXPECT_TRUE(TakeReport("vertex_format_add_position(): haven't started a new format."));
    // Custom adds refuse as the fixed ones do.
    Call("vertex_format_add_custom", {Real(1), Real(1)});
    EXPECT_TRUE(TakeReport("vertex_format_add_custom(): haven't started a new format."));
    Call("vertex_format_end");
    EXPECT_TRUE(TakeReport("vertex_format_end(): Can't end format, you haven't started one yet."));

    Call("vertex_format_begin");
    // The second begin is refused but the first format stays open, as the 32 adds that follow go
    // into it.
    Call("vertex_format_begin");
    EXPECT_TRUE(TakeReport("vertex_format_begin(): Can't start a new format, still creating another one."));
    // The usage runs from 1 to 14 and then starts again, so every accepted usage is tried and
    // repeats are allowed. Each element of type 1 takes 4 bytes, which gives the final stride of
    // 32 * 4 = 128.
    for (int32_t i = 0; i < 32; i++) Call("vertex_format_add_custom", {Real(1), Real(i % 14 + 1)});
    EXPECT_TRUE(NoReport());
    Call("vertex_format_add_position");
    EXPECT_TRUE(TakeReport("vertex_format_add_position(): Too many elements"));
    Call("vertex_format_add_custom", {Real(1), Real(1)});
    EXPECT_TRUE(TakeReport("vertex_format_add_custom(): Too many elements"));
    // The format is already full here, yet the report is about the type and, in the next call, the
    // usage. The arguments are therefore checked before the element limit.
    Call("vertex_format_add_custom", {Real(7), Real(1)});
    EXPECT_TRUE(TakeReport("vertex_format_add_custom(): illegal types"));
    Call("vertex_format_add_custom", {Real(1), Real(15)});
    EXPECT_TRUE(TakeReport("vertex_format_add_custom(): illegal usage"));

    // The refused adds left no trace: the count is still 32 and the stride has not moved.
    const CVertexFormat* format = VertexFormat_Find(uint32_t(CallReal("vertex_format_end")));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->m_count, 32);
    EXPECT_EQ(format->m_stride, 128);
}

// ---- the table and growth ----

TEST_F(VertexBuiltins, IdsReuseTheFirstEmptySlot)
{
    EXPECT_EQ(CallReal("vertex_create_buffer"), 0);
    // A request for 10 bytes is raised to the smallest size, 256.
    EXPECT_EQ(CallReal("vertex_create_buffer_ext", {Real(10)}), 1);
    EXPECT_EQ(CallReal("vertex_get_buffer_size", {Real(1)}), 256);
    // A start of nearly 2 GB starts at the bound instead; writing vertices grows it.
    EXPECT_EQ(CallReal("vertex_create_buffer_ext", {Real(1919909476)}), 2);
    EXPECT_EQ(CallReal("vertex_get_buffer_size", {Real(2)}), VERTEX_BUFFER_MAX_START_BYTES);
    // Slots 1 and 2 are still in use, so the new buffer must fill the gap at 0 and not take slot
    // 3. It starts at the default 32768 bytes and inherits nothing from the deleted one.
    Call("vertex_delete_buffer", {Real(0)});
    EXPECT_EQ(CallReal("vertex_create_buffer"), 0);
    EXPECT_EQ(CallReal("vertex_get_buffer_size", {Real(0)}), 32768);

    Call("vertex_delete_buffer", {Real(5)});
    EXPECT_TRUE(TakeReport("vertex_delete_buffer: Invalid vertex buffer specified"));
    // The size query raises a script error, while the delete above only reports. The two go
    // through separate channels, so they are read back differently.
    Call("vertex_get_buffer_size", {Real(5)});
    EXPECT_EQ(raised.Take(), "Vertex Buffer index is out of range");
}

TEST_F(VertexBuiltins, TheBufferGrowsByHalfAndAStrideWhenAVertexWouldNotFit)
{
    const int32_t id = Begun(Format({"vertex_format_add_position_3d", "vertex_format_add_colour",
                                     "vertex_format_add_texcoord"})); // 24 bytes
    auto vertex = [&] {
        Call("vertex_position_3d", {Real(id), Real(1), Real(2), Real(3)});
        Call("vertex_colour", {Real(id), Real(0x0000FF), Real(1)});
        Call("vertex_texcoord", {Real(id), Real(0.5), Real(0.25)});
    };
    // 1365 vertices of 24 bytes fill 32760 of the 32768 bytes. The 8 left over cannot hold another
    // vertex, but nothing grows until one is started.
    for (int32_t i = 0; i < 1365; i++) vertex();
    EXPECT_EQ(CallReal("vertex_get_buffer_size", {Real(id)}), 32768);
    Call("vertex_position_3d", {Real(id), Real(1), Real(2), Real(3)});
    // Growth happens at the first element of the vertex that does not fit: 32768 + 16384 + 24 =
    // 49176.
    EXPECT_EQ(CallReal("vertex_get_buffer_size", {Real(id)}), 49176);
    // Counted before the end, and the old contents kept.
    EXPECT_EQ(CallReal("vertex_get_number", {Real(id)}), 1365);
    const CVertexBuffer* buffer = VertexBuffer_Get(id);
    // Vertex 1364 is the last one written before the growth, so finding it intact shows that the
    // old bytes were carried over to their full length.
    EXPECT_EQ(Floats(buffer->data + 24 * 1364, 3), (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(NoReport());
}

// ---- checked writers ----

TEST_F(VertexBuiltins, WritersStoreTheirValuesAndCompleteAVertexAtTheLastElement)
{
    const int32_t id = Begun(Format({"vertex_format_add_position", "vertex_format_add_colour",
                                     "vertex_format_add_normal", "vertex_format_add_texcoord"}));
    Call("vertex_position", {Real(id), Real(1.5), Real(-2)});
    Call("vertex_colour", {Real(id), Real(0x123456), Real(2)}); // alpha above 1: 255
    Call("vertex_normal", {Real(id), Real(0), Real(0), Real(1)});
    // Three of the four elements are written, and a vertex only counts once all of them are.
    EXPECT_EQ(CallReal("vertex_get_number", {Real(id)}), 0);
    Call("vertex_texcoord", {Real(id), Real(0.25), Real(0.75)});
    EXPECT_EQ(CallReal("vertex_get_number", {Real(id)}), 1);
    // This second vertex is left half written on purpose, so that the vertex_end at the bottom has
    // something to refuse.
    Call("vertex_position", {Real(id), Real(3), Real(4)});
    Call("vertex_argb", {Real(id), Real(0x80FF0000)});
    EXPECT_TRUE(NoReport());

    const CVertexBuffer* buffer = VertexBuffer_Get(id);
    // The write position moves by whole vertices: it stays at 8 + 4 + 12 + 8 = 32 although 12
    // bytes of the second vertex are already stored beyond it.
    EXPECT_EQ(buffer->writePosition, 32u);
    EXPECT_EQ(Floats(buffer->data, 2), (std::vector<float>{1.5f, -2}));
    uint32_t word;
    std::memcpy(&word, buffer->data + 8, 4);
    EXPECT_EQ(word, 0xFF123456u);
    // Normal and texcoord are adjacent, so five floats read from offset 12 cover both.
    EXPECT_EQ(Floats(buffer->data + 12, 5), (std::vector<float>{0, 0, 1, 0.25f, 0.75f}));
    // vertex_argb stores its word as given, with the alpha in the top byte, whereas vertex_colour
    // builds that byte from a separate argument.
    std::memcpy(&word, buffer->data + 32 + 8, 4);
    EXPECT_EQ(word, 0x80FF0000u);

    Call("vertex_end", {Real(id)});
    EXPECT_EQ(raised.Take(), "Must finish writing vertex before end.");
}

TEST_F(VertexBuiltins, GenericWritersMatchByTypeAndUbytesKeepTheLowBytes)
{
    Call("vertex_format_begin");
    Call("vertex_format_add_custom", {Real(6), Real(9)});
    Call("vertex_format_add_custom", {Real(4), Real(5)});
    const int32_t id = Begun(int32_t(CallReal("vertex_format_end")));
    // The four floats are written first although their element is declared second. They still land
    // at offset 4, behind the four bytes, because the writer looks for an element of its type and
    // not for the next one in line.
    Call("vertex_float4", {Real(id), Real(1), Real(2), Real(3), Real(4)});
    // Each value is cut to its low byte: 0x101 becomes 1 and -1 becomes 255.
    Call("vertex_ubyte4", {Real(id), Real(0x101), Real(2), Real(255), Real(-1)});
    EXPECT_TRUE(NoReport());
    const CVertexBuffer* buffer = VertexBuffer_Get(id);
    EXPECT_EQ(buffer->vertexCount, 1);
    EXPECT_EQ(std::vector<uint8_t>(buffer->data, buffer->data + 4), (std::vector<uint8_t>{1, 2, 255, 255}));
    EXPECT_EQ(Floats(buffer->data + 4, 4), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(VertexBuiltins, WritingOutOfOrderWarnsOnceAndStoresBoth)
{
    const int32_t id = Begun(PositionColour());
    // The capture starts after the buffer is begun, so the exact text compared below holds only
    // what the two writers print.
    CapturedConsole console(DebugConsole);
    Call("vertex_colour", {Real(id), Real(0xFF), Real(1)});
    // Position is also out of turn here but prints nothing more. It goes to its own offset 0 and,
    // as the last missing element, completes the vertex.
    Call("vertex_position", {Real(id), Real(7), Real(8)});
    EXPECT_EQ(console.Count("vertex buffer is being filled out of order"), 1);
    EXPECT_EQ(console.text, "warning - vertex_colour - vertex buffer is being filled out of order, should be filled "
                            "in same order as format declaration\n");
    const CVertexBuffer* buffer = VertexBuffer_Get(id);
    EXPECT_EQ(buffer->vertexCount, 1);
    EXPECT_EQ(Floats(buffer->data, 2), (std::vector<float>{7, 8}));
}

TEST_F(VertexBuiltins, CheckedWritersRefuseWhatTheyCannotWrite)
{
    const int32_t format = PositionColour();
    const int32_t unbegun = int32_t(CallReal("vertex_create_buffer"));
    const int32_t id = Begun(format);
    // Puts the buffer in the middle of a vertex. The fourth case needs this, as it writes the same
    // element again before the colour has been given.
    Call("vertex_position", {Real(id), Real(0), Real(0)});
    const struct {
        const char* name;
        std::vector<TestValue> args;
        const char* report;
    } cases[] = {
        {"vertex_position", {Real(id), Real(0)}, "VERTEX BUILDER: Illegal argument count"},
        {"vertex_position", {Real(40), Real(0), Real(0)}, "VERTEX BUILDER: Illegal vertex buffer specified."},
        {"vertex_position", {Real(unbegun), Real(0), Real(0)},
         "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"},
        {"vertex_position", {Real(id), Real(0), Real(0)},
         "VERTEX BUILDER: element already written, must write the whole vertex first"},
        {"vertex_normal", {Real(id), Real(0), Real(0), Real(1)},
         "VERTEX BUILDER: Vertex format does not contain selected type."},
    };
    for (const auto& c : cases) {
        Call(c.name, c.args);
        EXPECT_TRUE(TakeReport(c.report)) << c.report;
    }
    // A format deleted while a buffer is built in it.
    Call("vertex_format_delete", {Real(format)});
    Call("vertex_colour", {Real(id), Real(0), Real(1)});
    EXPECT_TRUE(TakeReport("VERTEX BUILDER: vertex format invalid"));
    EXPECT_EQ(VertexBuffer_Get(id)->vertexCount, 0);
}

// ---- buffers from binary buffers ----

TEST_F(VertexBuiltins, BuffersFromBinaryBuffersAreEndedInTheFormat)
{
    const int32_t format = Format({"vertex_format_add_position_3d"}); // 12 bytes
    const int32_t source = Buffer_Create(100, buffer_fixed, 1);
    IBuffer* bytes = Buffer_Get(source);
    for (int32_t i = 0; i < 100; i++) bytes->m_data[i] = uint8_t(i);
    // Only 30 of the 100 bytes count as used, and the plain builtin copies just those. 30 / 12
    // gives 2 whole vertices; the 6 spare bytes are still copied and included in the write
    // position, and the capacity is raised to the minimum of 256.
    bytes->MarkUsed(30);

    const int32_t copy = int32_t(CallReal("vertex_create_buffer_from_buffer", {Real(source), Real(format)}));
    const CVertexBuffer* buffer = VertexBuffer_Get(copy);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->capacity, 256u);
    EXPECT_EQ(buffer->writePosition, 30u);
    EXPECT_EQ(buffer->vertexCount, 2);
    EXPECT_EQ(buffer->contentsFormat, format);
    EXPECT_EQ(buffer->data[29], 29);

    // A count far past the source is sized in 64 bits and capped at its bytes.
    const int32_t ext =
        int32_t(CallReal("vertex_create_buffer_from_buffer_ext", {Real(source), Real(format), Real(4), Real(0x7FFFFFFF)}));
    // From offset 4 the source has 96 bytes left, which is 8 vertices of 12. The limit is the full
    // 100 bytes and not the 30 in use, and the capacity is the exact size with no minimum applied.
    buffer = VertexBuffer_Get(ext);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->vertexCount, 8);
    EXPECT_EQ(buffer->capacity, 96u);
    EXPECT_EQ(buffer->data[0], 4);
    EXPECT_EQ(buffer->data[95], 99);
    EXPECT_EQ(CallReal("vertex_create_buffer_from_buffer_ext", {Real(source), Real(format), Real(0), Real(2)}), 2);
    EXPECT_EQ(VertexBuffer_Get(2)->capacity, 24u);
    EXPECT_TRUE(NoReport());

    Call("vertex_create_buffer_from_buffer", {Real(source + 1), Real(format)});
    EXPECT_TRUE(TakeReport("vertex_create_buffer_from_buffer: specified buffer doesn't exists"));
    // 12 cannot be a format id, since those start at 0x1000000.
    Call("vertex_create_buffer_from_buffer_ext", {Real(source), Real(12), Real(0), Real(1)});
    EXPECT_TRUE(TakeReport("vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist"));
    Buffer_Delete(source);
}

TEST_F(VertexBuiltins, BuffersFromVertexBuffersHoldTheirVertexBytes)
{
    // SetUp registers only the vertex builtins, so the buffer ones have to be added here.
    Function_RegisterBuffers();
    const int32_t id = Triangles(3); // 12 bytes a vertex
    // Borrowed from the vertex buffer, so it stays usable only while that buffer is not grown,
    // frozen or deleted. Nothing below does so to this id.
    const uint8_t* vertices = VertexBuffer_Get(id)->data;
    // A missing buffer comes back as an empty vector, so a failed creation shows up as a failed
    // comparison and not as a null dereference.
    auto bytesOf = [](int32_t buffer) {
        const IBuffer* b = Buffer_Get(buffer);
        return b ? std::vector<uint8_t>(b->m_data, b->m_data + b->m_size) : std::vector<uint8_t>();
    };

    const int32_t whole = int32_t(CallReal("buffer_create_from_vertex_buffer", {Real(id), Real(buffer_grow), Real(1)}));
    EXPECT_EQ(bytesOf(whole), std::vector<uint8_t>(vertices, vertices + 36));
    // The count is cut to the vertices after the first.
    const int32_t tail = int32_t(
        CallReal("buffer_create_from_vertex_buffer_ext", {Real(id), Real(buffer_fixed), Real(4), Real(1), Real(99)}));
    EXPECT_EQ(bytesOf(tail), std::vector<uint8_t>(vertices + 12, vertices + 36));
    EXPECT_EQ(Buffer_Get(tail)->m_alignment, 4);
    // A fixed destination takes what fits after the offset; a grow one grows.
    const int32_t fixed = Buffer_Create(20, buffer_fixed, 1), grow = Buffer_Create(4, buffer_grow, 1);
    // The arguments are source, first vertex, vertex count, destination and byte offset. 36 bytes
    // are asked for, but 20 - 8 leaves room for 12, so just the first vertex arrives.
    Call("buffer_copy_from_vertex_buffer", {Real(id), Real(0), Real(3), Real(fixed), Real(8)});
    const std::vector<uint8_t> fixedBytes = bytesOf(fixed);
    EXPECT_EQ(std::vector<uint8_t>(fixedBytes.begin() + 8, fixedBytes.end()), std::vector<uint8_t>(vertices, vertices + 12));
    Call("buffer_copy_from_vertex_buffer", {Real(id), Real(2), Real(1), Real(grow), Real(4)});
    const std::vector<uint8_t> grown = bytesOf(grow);
    // This has to be fatal, because the ranges below would run past the end of a shorter vector.
    // The size is the offset of 4 plus one vertex of 12.
    ASSERT_EQ(grown.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(grown.begin() + 4, grown.end()), std::vector<uint8_t>(vertices + 24, vertices + 36));
    EXPECT_TRUE(NoReport());
    for (int32_t buffer : {whole, tail, fixed, grow}) Buffer_Delete(buffer);

    // Each check in its order: the later arguments are all wrong too.
    const int32_t empty = Begun(PositionColour());
    // Triangles makes a format for each buffer, so deleting this one's format leaves the format of
    // id valid for the cases that need it.
    const int32_t orphan = Triangles(3);
    Call("vertex_format_delete", {Real(VertexBuffer_Get(orphan)->contentsFormat)});
    const int32_t frozen = Triangles(3);
    Call("vertex_freeze", {Real(frozen)});
    const struct {
        const char* builtin;
        std::vector<TestValue> args;
        const char* report;
    } cases[] = {
        {"buffer_create_from_vertex_buffer", {Real(77), Real(0), Real(0)},
         "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer", {Real(frozen), Real(0), Real(0)},
         "buffer_create_from_vertex_buffer: Can't create buffer from frozen vertex buffer."},
        {"buffer_create_from_vertex_buffer", {Real(empty), Real(0), Real(0)},
         "buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer", {Real(id), Real(0), Real(1025)},
         "buffer_create_from_vertex_buffer: Illegal alignment size"},
        {"buffer_create_from_vertex_buffer", {Real(orphan), Real(0), Real(1)},
         "buffer_create_from_vertex_buffer: vertex format is invalid."},
        {"buffer_create_from_vertex_buffer", {Real(id), Real(9), Real(1)},
         "buffer_create_from_vertex_buffer: Error occurred created buffer"},
        {"buffer_create_from_vertex_buffer_ext", {Real(77), Real(0), Real(0), Real(-1), Real(0)},
         "buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer_ext", {Real(frozen), Real(0), Real(0), Real(-1), Real(0)},
         "buffer_create_from_vertex_buffer_ext: Can't create buffer from frozen vertex buffer."},
        {"buffer_create_from_vertex_buffer_ext", {Real(empty), Real(0), Real(0), Real(-1), Real(0)},
         "buffer_create_from_vertex_buffer_ext: Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer_ext", {Real(id), Real(0), Real(0), Real(-1), Real(0)},
         "buffer_create_from_vertex_buffer_ext: Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {Real(id), Real(0), Real(1), Real(-1), Real(0)},
         "buffer_create_from_vertex_buffer_ext: Specified number of verts invalid."},
        {"buffer_create_from_vertex_buffer_ext", {Real(id), Real(0), Real(1), Real(3), Real(1)},
         "buffer_create_from_vertex_buffer_ext: Specified start vertex out of range."},
        {"buffer_create_from_vertex_buffer_ext", {Real(orphan), Real(0), Real(1), Real(0), Real(1)},
         "buffer_create_from_vertex_buffer_ext: vertex format is invalid."},
        {"buffer_create_from_vertex_buffer_ext", {Real(id), Real(9), Real(1), Real(0), Real(1)},
         "buffer_create_from_vertex_buffer: Error occurred created buffer"},
        {"buffer_copy_from_vertex_buffer", {Real(77), Real(-1), Real(0), Real(99), Real(0)},
         "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index"},
        {"buffer_copy_from_vertex_buffer", {Real(frozen), Real(-1), Real(0), Real(99), Real(0)},
         "buffer_copy_from_vertex_buffer: Can't copy from frozen vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {Real(empty), Real(-1), Real(0), Real(99), Real(0)},
         "buffer_copy_from_vertex_buffer: Can't copy from empty vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {Real(id), Real(-1), Real(0), Real(99), Real(0)},
         "buffer_copy_from_vertex_buffer: Specified number of verts invalid."},
        {"buffer_copy_from_vertex_buffer", {Real(id), Real(-1), Real(1), Real(99), Real(0)},
         "buffer_copy_from_vertex_buffer: Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {Real(orphan), Real(0), Real(1), Real(99), Real(0)},
         "buffer_copy_from_vertex_buffer: vertex format is invalid."},
        {"buffer_copy_from_vertex_buffer", {Real(id), Real(0), Real(1), Real(99), Real(0)},
         "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index"},
    };
    // Taken after the successful buffers are deleted and before the refused calls, so any buffer
    // left behind by a refusal shows up as a difference.
    const int32_t live = Buffer_CountLive();
    for (const auto& c : cases) {
        TestValue result = Call(c.builtin, c.args);
        EXPECT_TRUE(TakeReport(c.report)) << c.report;
        // Emptied on every pass, so that an error raised by one case is not still waiting when the
        // next one runs.
        raised.Take(); // the unknown kind's own error
        // The create builtins return -1 when they refuse; the copy has no new id to return and is
        // left out.
        if (std::string(c.builtin) != "buffer_copy_from_vertex_buffer") {
            EXPECT_EQ(result.real, -1) << c.report;
        }
    }
    EXPECT_EQ(Buffer_CountLive(), live) << "no buffer made by a refused call";
}

// ---- submit and freeze ----

TEST_F(VertexBuiltins, SubmitCopiesTheVerticesIntoTheBatch)
{
    const int32_t id = Triangles(3);
    Call("vertex_submit", {Real(id), Real(PR_TRIANGLELIST), Real(-1)});
    // An unfrozen buffer is only appended to the batch by the submit, so the draw is recorded once
    // the batch is flushed.
    Graphics_FlushBatch();
    ASSERT_EQ(Recording().draws.size(), 1u);
    const RecordedDraw& draw = Recording().draws[0];
    EXPECT_EQ(draw.kind, PR_TRIANGLELIST);
    EXPECT_EQ(draw.count, 3);
    const CVertexBuffer* buffer = VertexBuffer_Get(id);
    EXPECT_EQ(draw.vertices, std::vector<uint8_t>(buffer->data, buffer->data + 36));
    EXPECT_TRUE(NoReport());
}

TEST_F(VertexBuiltins, SubmitAndFreezeRefuseWhatTheyCannotDraw)
{
    const int32_t id = Triangles(3);
    const int32_t unended = Begun(PositionColour());
    // This buffer is properly ended, so the only thing left for the submit to refuse is its format
    // without a colour.
    const int32_t noColour = Begun(Format({"vertex_format_add_position"}));
    Call("vertex_position", {Real(noColour), Real(0), Real(0)});
    Call("vertex_end", {Real(noColour)});
    const struct {
        std::vector<TestValue> args;
        const char* report;
    } cases[] = {
        {{Real(id), Real(4)}, "vertex_submit: Illegal argument count"},
        {{Real(30), Real(4), Real(-1)}, "vertex_submit: Illegal vertex buffer specified."},
        {{Real(unended), Real(4), Real(-1)}, "vertex_submit: Must finish with vertex_end() before submitting."},
        {{Real(id), Real(7), Real(-1)}, "vertex_submit: Primitive type error."},
        {{Real(noColour), Real(4), Real(-1)},
         "vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need position and "
         "colour)"},
    };
    for (const auto& c : cases) {
        Call("vertex_submit", c.args);
        EXPECT_TRUE(TakeReport(c.report)) << c.report;
    }

    Call("vertex_freeze", {Real(unended)});
    EXPECT_TRUE(TakeReport("vertex_freeze: must end the vertex builder first"));
    Call("vertex_freeze", {Real(id)});
    EXPECT_TRUE(NoReport());
    const CVertexBuffer* frozen = VertexBuffer_Get(id);
    EXPECT_TRUE(frozen->frozen);
    // Freezing gives up the CPU copy of the vertices. Code that reads data has to check for null
    // or for the frozen flag first.
    EXPECT_EQ(frozen->data, nullptr);
    Call("vertex_freeze", {Real(id)});
    EXPECT_TRUE(TakeReport("vertex_freeze: Illegal vertex buffer specified."));
    // A fan is refused for a frozen buffer, though a strip is accepted. The format id survives the
    // freeze, so the vertex_begin below fails because of the frozen buffer and not because of its
    // format.
    Call("vertex_submit", {Real(id), Real(PR_TRIANGLEFAN), Real(-1)});
    EXPECT_TRUE(TakeReport("vertex_submit: Primitive type error."));
    Call("vertex_begin", {Real(id), Real(frozen->contentsFormat)});
    EXPECT_EQ(raised.Take(), "Illegal vertex buffer specified");
    EXPECT_TRUE(Recording().draws.empty());
}

TEST_F(VertexBuiltins, AFrozenBufferDrawsItsDeviceBufferWhole)
{
    const int32_t id = Triangles(6);
    Call("vertex_freeze", {Real(id)});
    Call("vertex_submit", {Real(id), Real(PR_TRIANGLESTRIP), Real(-1)});
    // No flush is needed here: a frozen buffer bypasses the batch and is drawn straight from its
    // device buffer.
    ASSERT_EQ(Recording().draws.size(), 1u);
    const RecordedDraw& draw = Recording().draws[0];
    EXPECT_EQ(draw.kind, PR_TRIANGLESTRIP);
    EXPECT_EQ(draw.count, 6);
    EXPECT_EQ(draw.buffer, VertexBuffer_Get(id)->device);
    float x;
    // Reads the x of the last vertex, at byte 5 * 12 = 60. It equals the index Triangles gave it,
    // so all six vertices reached the device.
    std::memcpy(&x, draw.vertices.data() + 5 * 12, 4);
    EXPECT_EQ(x, 5);
}

// ---- the unchecked set ----

class UncheckedWriters : public VertexBuiltins {
protected:
    void SetUp() override
    {
        VertexBuiltins::SetUp();
        // The base SetUp has to run first, because it registers the builtins that are swapped
        // here. From then on the same names, including those used by the helpers, reach the
        // unchecked writers.
        Function_SwapVertexWriters(false);
    }
    void TearDown() override
    {
        // Puts the checked writers back so that the choice does not carry over into other tests.
        Function_SwapVertexWriters(true);
        VertexBuiltins::TearDown();
    }
};

TEST_F(UncheckedWriters, BigBuffersAreDrawnInChunksOfWholePrimitives)
{
    // 36 bytes a vertex: 0x90000 / 36 = 16,384, rounded down to whole triangles.
    const int32_t id = Begun(Format({"vertex_format_add_position_3d", "vertex_format_add_normal",
                                     "vertex_format_add_colour", "vertex_format_add_texcoord"}));
    // 20000 vertices of 36 bytes make 720,000 bytes, more than the 589,824 a single chunk may
    // hold. The x holds the index so that the split can be located.
    for (int32_t i = 0; i < 20000; i++) {
        Call("vertex_position_3d", {Real(id), Real(i), Real(0), Real(0)});
        Call("vertex_normal", {Real(id), Real(0), Real(0), Real(1)});
        Call("vertex_colour", {Real(id), Real(0xFFFFFF), Real(1)});
        Call("vertex_texcoord", {Real(id), Real(0), Real(0)});
    }
    Call("vertex_end", {Real(id)});
    EXPECT_EQ(CallReal("vertex_get_number", {Real(id)}), 20000);
    Call("vertex_submit", {Real(id), Real(PR_TRIANGLELIST), Real(-1)});
    Graphics_FlushBatch();
    ASSERT_EQ(Recording().draws.size(), 2u);
    // 16384 is not a multiple of 3, so the first chunk stops at 16383, which is 5461 triangles.
    // The second takes the remaining 20000 - 16383 = 3617.
    EXPECT_EQ(Recording().draws[0].count, 16383);
    EXPECT_EQ(Recording().draws[1].count, 3617);
    float x;
    std::memcpy(&x, Recording().draws[1].vertices.data(), 4);
    // The second chunk starts at exactly the vertex where the first stopped, with none skipped or
    // repeated.
    EXPECT_EQ(x, 16383);

    // Strips that big draw nothing.
    Recording_Clear();
    Call("vertex_submit", {Real(id), Real(PR_TRIANGLESTRIP), Real(-1)});
    Graphics_FlushBatch();
    EXPECT_TRUE(Recording().draws.empty());
    EXPECT_TRUE(NoReport());
}

TEST_F(UncheckedWriters, NeverWriteThroughAMissingFrozenOrUnbegunBuffer)
{
    const int32_t frozen = Triangles(3);
    Call("vertex_freeze", {Real(frozen)});
    const int32_t unbegun = int32_t(CallReal("vertex_create_buffer"));
    // The three ids cover a buffer whose data is null, one that has no format yet and a slot that
    // does not exist. Unlike the checked set, these calls give up silently, so the test looks for
    // unchanged state and an empty report.
    for (int32_t id : {frozen, unbegun, 77}) {
        Call("vertex_position", {Real(id), Real(1), Real(2)});
        Call("vertex_colour", {Real(id), Real(0), Real(1)});
        Call("vertex_submit", {Real(id), Real(PR_TRIANGLEFAN), Real(-1)});
        Call("vertex_freeze", {Real(id)});
    }
    EXPECT_EQ(VertexBuffer_Get(unbegun)->writePosition, 0u);
    EXPECT_EQ(VertexBuffer_Get(unbegun)->vertexCount, 0);
    EXPECT_FALSE(VertexBuffer_Get(unbegun)->frozen);
    EXPECT_TRUE(Recording().draws.empty());
    EXPECT_TRUE(NoReport());

    // Appended in order, they fill the vertex the checked ones would.
    const int32_t id = Begun(PositionColour());
    PositionColourVertex(id, 3, 4, 0x00FF00);
    EXPECT_EQ(VertexBuffer_Get(id)->vertexCount, 1);
    EXPECT_EQ(Floats(VertexBuffer_Get(id)->data, 2), (std::vector<float>{3, 4}));
}

} // namespace
