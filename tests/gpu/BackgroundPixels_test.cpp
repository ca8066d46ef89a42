// Backgrounds drawn by their builtins through the GL ES device and read back from the
// screen target: tiled over exactly the room, stretched, and a flat colour, each pixel
// where the arithmetic puts it.
#include "Files/Background/Background.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/ReadBack.h"
#include "Files/Platform/TBitmap.h"
#include "Files/Room/Room.h"
#include "gpu/GpuFixture.h"
#include "support/BuiltinFixture.h"

#include <memory>
#include <utility>

namespace background_pixels_test {

// Wider and higher than the 24 x 16 room set up below, so pixels past the room's edges can be read
// and shown to stay black.
constexpr int32_t kScreen = 32;

// 4 x 4 pixels, each its own colour (red first).
Rgba Source(int32_t u, int32_t v) { return Rgba{{40 * u + 20, 40 * v + 20, 200 - 10 * (u + 4 * v), 255}}; }

class BackgroundPixels : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        // The result is kept because TearDown runs after a skip as well: GoogleTest leaves out
        // only the test body. A device that started but is not the wanted one is still shut down
        // there.
        m_started = GR_D3D_Init(nullptr, kScreen, kScreen, 0);
        if (!m_started || std::strcmp(Host::Gpu_Host()->Name(), "gles") != 0)
            GTEST_SKIP() << "GL ES through EGL's surfaceless platform is not available";
        ASSERT_TRUE(Graphics_StartFrame());
        Function_RegisterGraphic();
        Function_RegisterResource();
        m_room.m_width = 24;
        m_room.m_height = 16;
        Run_Room = &m_room;
    }
    void TearDown() override
    {
        // The global points into this fixture, so it is cleared before the fixture goes.
        Run_Room = nullptr;
        if (m_started) {
            Background_Shutdown();
            Graphics_EndFrame(false);
            Texture_FreeAll();
            Graphics_Shutdown();
            g_GraphicsState = GraphicsState();
            g_GPUState.Reset();
        }
        BuiltinFixture::TearDown();
    }

    // The 4 x 4 image as background 0.
    static int32_t Pattern()
    {
        // Row by row with u running fastest, four bytes a pixel. The values of Source fit a byte:
        // the largest red is 40 * 3 + 20 = 140, the smallest blue 200 - 150 = 50.
        std::vector<uint8_t> rgba;
        for (int32_t v = 0; v < 4; v++)
            for (int32_t u = 0; u < 4; u++)
                for (int k = 0; k < 4; k++) rgba.push_back(uint8_t(Source(u, v)[k]));
        std::unique_ptr<TBitmap> image(ReadBack_ToBitmap(rgba.data(), 4, 4));
        const int32_t index = Background_AddEmpty();
        Background_Get(index)->CreateFromTBitmap(image.get(), false, false, true, true);
        return index;
    }
    static Rgba ScreenPixel(int32_t x, int32_t y)
    {
        uint8_t* block = D3DTexture_ReadPixels(D3DTexture_GetScreenTarget(), x, y, 1, 1);
        // No byte is -1, so a failed read cannot equal an expected colour.
        if (!block) return {{-1, -1, -1, -1}};
        Rgba out{{block[0], block[1], block[2], block[3]}};
        Memory_Free(block);
        return out;
    }
    static void Clear()
    {
        Graphics_Clear(Colour(0, 0, 0));
    }

    CRoom m_room;
    bool m_started = false;
};

TEST_F(BackgroundPixels, TiledCoversExactlyTheRoomWithThePagePixelsRepeated)
{
    const int32_t b = Pattern();
    Clear();
    Call("draw_background_tiled", {Real(b), Real(2), Real(1)});
    Graphics_FlushBatch();
    const Rgba black{{0, 0, 0, 255}};
    for (int32_t y = 0; y < kScreen; y++)
        for (int32_t x = 0; x < kScreen; x++) {
            // With the offset (2, 1) tiles start at x = -2, 2, ..., 22 and y = -3, 1, ..., 13, so
            // the room's edges at 24 and 16 cut through the last ones; whole tiles would spill to
            // 26 and 17.
            const bool inside = x < 24 && y < 16;
            // (x + 2) % 4 is (x - 2) modulo 4 without a negative operand, whose remainder C++
            // would not make positive. Screen pixel (0, 0) shows source pixel (2, 3).
            const Rgba expected = inside ? Source((x + 2) % 4, (y + 3) % 4) : black;
            ASSERT_TRUE(Near(ScreenPixel(x, y), expected, 0)) << x << ", " << y;
        }
}

TEST_F(BackgroundPixels, StretchedAndColourBackgroundsLandOnTheComputedPixels)
{
    const int32_t b = Pattern();
    Clear();
    // 4 x 4 stretched to 8 x 12 at (4, 4): each source pixel covers 2 x 3.
    Call("draw_background_stretched", {Real(b), Real(4), Real(4), Real(8), Real(12)});
    Graphics_FlushBatch();
    // The two samples are the first and last pixel of each 2 x 3 block. The last block ends at (4
    // + 6 + 1, 4 + 9 + 2) = (11, 15), so column 12 and row 16, read after the loop, are the first
    // ones past the image.
    for (int32_t v = 0; v < 4; v++)
        for (int32_t u = 0; u < 4; u++)
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 2}})
                EXPECT_TRUE(Near(ScreenPixel(4 + 2 * u + dx, 4 + 3 * v + dy), Source(u, v), 0)) << u << ", " << v;
    EXPECT_TRUE(Near(ScreenPixel(12, 4), {{0, 0, 0, 255}}, 0));
    EXPECT_TRUE(Near(ScreenPixel(4, 16), {{0, 0, 0, 255}}, 0));

    const int32_t flat = int32_t(CallReal("background_create_colour", {Real(6), Real(5), Real(0x00FF80)}));
    Clear();
    Call("draw_background", {Real(flat), Real(3), Real(2)});
    Graphics_FlushBatch();
    for (int32_t y = 0; y < 10; y++)
        for (int32_t x = 0; x < 12; x++) {
            const bool inside = x >= 3 && x < 9 && y >= 2 && y < 7;
            // Red is the low byte of a colour: 0x00FF80 reads back as red 0x80, green 0xFF, blue
            // 0.
            const Rgba expected = inside ? Rgba{{0x80, 0xFF, 0, 255}} : Rgba{{0, 0, 0, 255}};
            ASSERT_TRUE(Near(ScreenPixel(x, y), expected, 0)) << x << ", " << y;
        }
}

} // namespace
