// Surfaces on the GL ES device: ids, read-back into bitmaps (inside and partly outside
// a surface) and the screen's read-back.
#include "Files/Debug/Console.h"
#include "Files/Graphics/Surface.h"
#include "Files/Platform/TBitmap.h"
#include "Files/Run/Run.h"
#include "gpu/GpuFixture.h"
#include "support/CaptureConsole.h"

#include <memory>

namespace {

class Surfaces : public GpuTest {
protected:
    void SetUp() override
    {
        m_oldDebug = DebugConsole;
        DebugConsole = &debug;
        GpuTest::SetUp();
        debug.text.clear();
    }
    void TearDown() override
    {
        GpuTest::TearDown();
        DebugConsole = m_oldDebug;
    }

    // A surface of the size cleared to the colour.
    static int32_t FilledSurface(int32_t width, int32_t height, uint32_t colour)
    {
        const int32_t id = Surface_Create(width, height, -1);
        EXPECT_TRUE(Surface_SetTarget(0, id));
        GR_D3D_Clear(colour, 1.0f, CLEAR_COLOUR);
        EXPECT_TRUE(Direct_surface_reset_target());
        return id;
    }

    // Bytes blue, green, red, alpha of a 32-bit bitmap's pixel, as red-first.
    static Rgba BitmapPixel(TBitmap* bitmap, int32_t x, int32_t y)
    {
        uint8_t* row = nullptr;
        int32_t pitch = 0;
        bitmap->LockRow(y, &row, &pitch);
        const uint8_t* p = row + 4 * x;
        return {p[2], p[1], p[0], p[3]};
    }

    CaptureConsole debug;

private:
    tagIConsole* m_oldDebug = nullptr;
};

TEST_F(Surfaces, IdsStartAtZeroAndKeepRisingAfterFreeAll)
{
    EXPECT_EQ(Surface_Create(4, 4, -1), 0);
    EXPECT_EQ(Surface_Create(4, 4, -1), 1);
    Surface_Free(0, false);
    EXPECT_FALSE(Surface_Exists(0));
    EXPECT_EQ(Surface_Create(4, 4, -1), 2); // the counter does not go back to a freed id
    g_ApplicationSurface = 2;
    Surface_FreeAll();
    EXPECT_FALSE(Surface_Exists(1));
    EXPECT_FALSE(Surface_Exists(2));
    EXPECT_EQ(g_ApplicationSurface, APPLICATION_SURFACE_NONE);
    EXPECT_EQ(Surface_Create(4, 4, -1), 3);
    EXPECT_EQ(Surface_GetWidth(3), 4);
    EXPECT_EQ(Surface_GetWidth(7), -1);
    EXPECT_EQ(Surface_Create(4, 4, 7), -1); // re-use needs an existing record
}

TEST_F(Surfaces, PixelsInsideComeBackAsABitmap)
{
    const int32_t id = FilledSurface(8, 4, Colour(10, 20, 30));
    std::unique_ptr<TBitmap> bitmap(Surface_GetPixels(id, 2, 1, 3, 2));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetFormat(), BITMAP_32BIT);
    EXPECT_EQ(bitmap->GetWidth(), 3);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    EXPECT_TRUE(Near(BitmapPixel(bitmap.get(), 2, 1), {10, 20, 30, 255}));
    EXPECT_EQ(debug.text, "");
}

TEST_F(Surfaces, PixelsOutsideAreZeroAndLogged)
{
    const int32_t id = FilledSurface(8, 8, Colour(200, 100, 50));
    std::unique_ptr<TBitmap> bitmap(Surface_GetPixels(id, 4, -2, 8, 4));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(debug.text, "Trying to grab data from outside surface bounds: x = 4, y = -2, w = 8, h = 4\n");
    for (int32_t y = 0; y < 4; y++)
        for (int32_t x = 0; x < 8; x++) {
            const bool inside = x < 4 && y >= 2;
            EXPECT_TRUE(Near(BitmapPixel(bitmap.get(), x, y), inside ? Rgba{200, 100, 50, 255} : Rgba{0, 0, 0, 0}))
                << x << ", " << y;
        }

    // Wholly outside: a zero block all the same.
    bitmap.reset(Surface_GetPixels(id, 100, 100, 2, 2));
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(Near(BitmapPixel(bitmap.get(), 1, 1), {0, 0, 0, 0}));
}

TEST_F(Surfaces, ReadBackRefusesWhatCannotBeRead)
{
    const int32_t id = FilledSurface(4, 4, Colour(1, 2, 3));
    const int32_t largest = D3DTexture_GetMaxSize();
    EXPECT_EQ(Surface_GetPixels(id, 0, 0, largest + 1, 1), nullptr);
    EXPECT_EQ(Surface_GetPixels(id, 0, 0, 1, largest + 1), nullptr);
    EXPECT_EQ(Surface_GetPixels(id, 0, 0, 0, 4), nullptr);
    std::unique_ptr<TBitmap> far(Surface_GetPixels(id, INT32_MAX, INT32_MAX, 4, 4));
    EXPECT_TRUE(far); // zeros
    EXPECT_EQ(Surface_GetPixels(id + 1, 0, 0, 1, 1), nullptr);
}

TEST_F(Surfaces, ScreenRectIsClippedToTheViewArea)
{
    GR_D3D_Clear(Colour(40, 50, 60), 1.0f, CLEAR_COLOUR);
    std::unique_ptr<TBitmap> bitmap(Graphics_GrabScreenRect(-4, 14, 8, 8));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetWidth(), 4);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    EXPECT_TRUE(Near(BitmapPixel(bitmap.get(), 3, 1), {40, 50, 60, 255}));
    EXPECT_EQ(Graphics_GrabScreenRect(kSide, 0, 4, 4), nullptr);
    EXPECT_EQ(Graphics_GrabScreenRect(0, 0, 0, 4), nullptr);

    EXPECT_EQ(Graphics_GetPixel(5, 5), Colour(40, 50, 60));
    EXPECT_EQ(Graphics_GetPixel(-1, 5), 0u);
}

} // namespace
