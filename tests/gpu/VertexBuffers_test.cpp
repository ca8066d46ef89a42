// Script-built vertex buffers, the world matrix and the gpu blend builtins on the GL ES
// device, checked against pixels worked out by hand.
#include "Files/Code/Function.h"
#include "Files/Graphics/Function_3D.h"
#include "Files/Graphics/Function_Vertex.h"
#include "Files/Graphics/VertexBuffer.h"
#include "Files/Option/Options.h"
#include "Files/Runner/GameFile.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/support/BuiltinCalls.h"

namespace vertex_buffers_test {

// Builds vertex buffers through the script builtins, submits them on the GPU and compares single
// screen pixels with expected colours. A test takes a buffer id from Buffer or Rectangle, clears
// the target, calls Submit and then reads pixels; the format id made in SetUp is shared by the
// buffers. SetUp has to register the builtins before it can call one by name, and TearDown empties
// the function table and resets the draw colour.
class ScriptVertices : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this test the
        // builtins below would run with no device.
        if (IsSkipped()) return;
        Function_FreeAll();
        Function_RegisterVertexFormats();
        Function_RegisterVertexBuffers();
        // The flag is raised just for this registration; the test bodies run with it false.
        g_Version2 = true;
        Function_Register3D();
        g_Version2 = false;
        CallBuiltin("vertex_format_begin", {});
        CallBuiltin("vertex_format_add_position", {});
        CallBuiltin("vertex_format_add_colour", {});
        m_format = CallBuiltin("vertex_format_end", {}).real;
    }
    void TearDown() override
    {
        Function_FreeAll();
        g_DrawColour = int32_t(0xFF000000);
        GpuTest::TearDown();
    }

    // A finished buffer of the triangles' corners, all of one ARGB colour.
    double Buffer(std::initializer_list<std::pair<float, float>> corners, uint32_t argb)
    {
        const double id = CallBuiltin("vertex_create_buffer", {}).real;
        CallBuiltin("vertex_begin", {Real(id), Real(m_format)});
        for (auto [x, y] : corners) {
            CallBuiltin("vertex_position", {Real(id), Real(x), Real(y)});
            CallBuiltin("vertex_argb", {Real(id), Real(argb)});
        }
        CallBuiltin("vertex_end", {Real(id)});
        return id;
    }
    // Two triangles over [x0, x1) x [y0, y1).
    double Rectangle(float x0, float y0, float x1, float y1, uint32_t argb)
    {
        // The list has no indices, so the corners of the shared diagonal, (x1, y0) and (x0, y1),
        // are given twice.
        return Buffer({{x0, y0}, {x1, y0}, {x0, y1}, {x0, y1}, {x1, y0}, {x1, y1}}, argb);
    }
    static void Submit(double id)
    {
        CallBuiltin("vertex_submit", {Real(id), Real(PR_TRIANGLELIST), Real(-1)});
        Graphics_FlushBatch();
    }

    double m_format = 0;
};

constexpr uint32_t kRed = 0xFF0000FF; // ARGB words keep red in the low byte

TEST_F(ScriptVertices, ATriangleDrawsTheSameBeforeAndAfterFreezing)
{
    const double id = Buffer({{0, 0}, {16, 0}, {0, 16}}, kRed);
    // Both passes draw the same buffer id, so a difference can come from freezing alone.
    for (bool frozen : {false, true}) {
        if (frozen) {
            CallBuiltin("vertex_freeze", {Real(id)});
            ASSERT_TRUE(VertexBuffer_Get(int32_t(id))->frozen);
        }
        GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
        Submit(id);
        EXPECT_TRUE(Near(ScreenPixel(2, 2), {255, 0, 0, 255}, 0)) << "frozen " << frozen;
        // Pixel (13, 1) has its centre at 13.5 + 1.5 = 15, just inside the slanted edge x + y =
        // 16; (13, 13) sums to 27 and lies outside.
        EXPECT_TRUE(Near(ScreenPixel(13, 1), {255, 0, 0, 255}, 0)) << "frozen " << frozen;
        EXPECT_TRUE(Near(ScreenPixel(13, 13), {0, 0, 0, 255}, 0)) << "frozen " << frozen;
    }
}

TEST_F(ScriptVertices, AWorldTranslationMovesARectangleByWholePixels)
{
    const double id = Rectangle(2, 2, 6, 6, kRed);
    GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
    Submit(id);
    EXPECT_TRUE(Near(ScreenPixel(2, 2), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(5, 5), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(6, 6), {0, 0, 0, 255}, 0));

    GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
    // The translation stands in the last row: x + 5 and y + 3 take the square 2..6 to 7..11 by
    // 5..9, so pixels 7 to 10 and 5 to 8 are red.
    CallBuiltin("matrix_set", {Real(MATRIX_WORLD), RowOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 3, 0, 1})});
    Submit(id);
    for (auto [x, y] : {std::pair{7, 5}, {10, 5}, {7, 8}, {10, 8}})
        EXPECT_TRUE(Near(ScreenPixel(x, y), {255, 0, 0, 255}, 0)) << x << ", " << y;
    // (3, 3) was red in the first drawing; it shows that the rectangle moved and was not drawn
    // twice.
    for (auto [x, y] : {std::pair{6, 5}, {11, 5}, {7, 4}, {7, 9}, {3, 3}})
        EXPECT_TRUE(Near(ScreenPixel(x, y), {0, 0, 0, 255}, 0)) << x << ", " << y;
}

TEST_F(ScriptVertices, AddBlendingSumsOverAKnownBackground)
{
    // (200, 100, 50) at alpha 128 over (100, 150, 200): src * a + dst.
    const double id = Rectangle(0, 0, 16, 16, 0x80U << 24 | 50 << 16 | 100 << 8 | 200);
    GR_D3D_Clear(Colour(100, 150, 200), 1.0f, CLEAR_COLOUR);
    CallBuiltin("gpu_set_blendenable", {Real(1)});
    CallBuiltin("gpu_set_blendmode", {Real(1)});
    Submit(id);
    // 128 / 255 is about 0.502: red 100 + 100, green 150 + 50, blue 200 + 25.
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {200, 200, 225, 255}));
}

} // namespace
