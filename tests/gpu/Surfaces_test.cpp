// Surfaces on the GL ES device: ids, read-back into bitmaps (inside and partly outside
// a surface) and the screen's read-back.
#include "Files/Debug/Console.h"
#include "Files/Graphics/Surface.h"
#include "Files/Platform/TBitmap.h"
#include "Files/Run/Run.h"
#include "gpu/GpuFixture.h"
#include "support/CaptureConsole.h"
#include "support/ScriptValues.h"

#include <memory>

namespace {

// Fixture that calls the surface functions directly. Log output goes to a capturing console and
// raised errors are collected, so tests can compare both word for word.
class Surfaces : public GpuTest {
protected:
    void SetUp() override
    {
        // The console is swapped before the base set-up, so whatever that prints is captured too,
        // and then cleared away. Tests can therefore expect an empty text at their start.
        m_oldDebug = DebugConsole;
        DebugConsole = &debug;
        GpuTest::SetUp();
        debug.text.clear();
    }
    void TearDown() override
    {
        // Empties the surface stack while the device still exists, and gives up if a pop fails so
        // that the loop cannot hang.
        while (Surface_StackDepth() > 0 && Direct_surface_reset_target()) {
        }
        GpuTest::TearDown();
        // Has to happen before the fixture is destroyed: debug is a member, and the global would
        // be left pointing at it.
        DebugConsole = m_oldDebug;
    }

    // A surface of the size cleared to the colour.
    static int32_t FilledSurface(int32_t width, int32_t height, uint32_t colour)
    {
        // The -1 asks for a new id; passing an existing id re-makes that surface instead. Set and
        // reset are paired so that the caller's target and stack depth are unchanged.
        const int32_t id = Surface_Create(width, height, -1);
        EXPECT_TRUE(Surface_SetTarget(0, id));
        GR_D3D_Clear(colour, 1.0f, CLEAR_COLOUR);
        EXPECT_TRUE(Direct_surface_reset_target());
        return id;
    }

    // Bytes blue, green, red, alpha of a 32-bit bitmap's pixel, as red-first.
    static Rgba BitmapPixel(TBitmap* bitmap, int32_t x, int32_t y)
    {
        // The bitmap stores blue first, so bytes 2 and 0 change places to match the red-first Rgba
        // used elsewhere. A pixel takes 4 bytes, which makes this valid for 32-bit bitmaps only.
        uint8_t* row = nullptr;
        int32_t pitch = 0;
        bitmap->LockRow(y, &row, &pitch);
        const uint8_t* p = row + 4 * x;
        return {p[2], p[1], p[0], p[3]};
    }

    static std::array<int32_t, 4> Viewport()
    {
        const GraphicsState& g = g_GraphicsState;
        return {g.viewportX, g.viewportY, g.viewportWidth, g.viewportHeight};
    }

    CaptureConsole debug;
    RaisedErrors raised;

private:
    tagIConsole* m_oldDebug = nullptr;
};

// Ids count on from whatever the process made before: tests in one process share them.
TEST_F(Surfaces, IdsKeepRisingAfterAFreeAndAfterFreeAll)
{
    // Clears what earlier tests left, so that the counts below start from zero. The id counter is
    // not reset by this, which is why every id is checked relative to first.
    Surface_FreeAll();
    const int32_t first = Surface_Create(4, 4, -1);
    ASSERT_GE(first, 0);
    EXPECT_EQ(Surface_Create(4, 4, -1), first + 1);
    EXPECT_EQ(Surface_Count(), 2);
    Surface_Free(first, false);
    EXPECT_FALSE(Surface_Exists(first));
    EXPECT_EQ(Surface_Count(), 1);
    EXPECT_EQ(Surface_Create(4, 4, -1), first + 2); // the counter does not go back to a freed id
    // Makes a live surface the application surface, to show that Surface_FreeAll frees that one
    // too and sets the global back to none. A plain Surface_Free would leave it alone.
    g_ApplicationSurface = first + 2;
    Surface_FreeAll();
    EXPECT_FALSE(Surface_Exists(first + 1));
    EXPECT_FALSE(Surface_Exists(first + 2));
    EXPECT_EQ(g_ApplicationSurface, APPLICATION_SURFACE_NONE);
    EXPECT_EQ(Surface_Count(), 0);
    EXPECT_EQ(Surface_Create(4, 4, -1), first + 3);
    EXPECT_EQ(Surface_GetWidth(first + 3), 4);
    EXPECT_EQ(Surface_GetWidth(first + 7), -1);
    EXPECT_EQ(Surface_Create(4, 4, first + 7), -1); // re-use needs an existing record
}

TEST_F(Surfaces, PixelsInsideComeBackAsABitmap)
{
    const int32_t id = FilledSurface(8, 4, Colour(10, 20, 30));
    std::unique_ptr<TBitmap> bitmap(Surface_GetPixels(id, 2, 1, 3, 2));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetFormat(), BITMAP_32BIT);
    EXPECT_EQ(bitmap->GetWidth(), 3);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    // Pixel (2, 1) of the bitmap is the last of the 3 x 2 block and comes from (4, 2) on the
    // surface.
    EXPECT_TRUE(Near(BitmapPixel(bitmap.get(), 2, 1), {10, 20, 30, 255}));
    // A rectangle fully inside must not log the out-of-bounds message.
    EXPECT_EQ(debug.text, "");
}

TEST_F(Surfaces, PixelsOutsideAreZeroAndLogged)
{
    const int32_t id = FilledSurface(8, 8, Colour(200, 100, 50));
    // The rectangle covers x 4..11 and y -2..1 of an 8 x 8 surface. Only x 4..7 and y 0..1 exist,
    // which in the bitmap are columns 0..3 and rows 2..3.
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
    // The device's largest texture side is also the limit for a read-back, checked for width and
    // height separately. An empty width gives null as well.
    EXPECT_EQ(Surface_GetPixels(id, 0, 0, largest + 1, 1), nullptr);
    EXPECT_EQ(Surface_GetPixels(id, 0, 0, 1, largest + 1), nullptr);
    EXPECT_EQ(Surface_GetPixels(id, 0, 0, 0, 4), nullptr);
    // Adding the size to these positions would overflow a signed 32-bit integer. The call must
    // still see the block as lying outside and return zeros.
    std::unique_ptr<TBitmap> far(Surface_GetPixels(id, INT32_MAX, INT32_MAX, 4, 4));
    EXPECT_TRUE(far); // zeros
    EXPECT_EQ(Surface_GetPixels(id + 1, 0, 0, 1, 1), nullptr);
}

TEST_F(Surfaces, ScreenRectIsClippedToTheViewArea)
{
    GR_D3D_Clear(Colour(40, 50, 60), 1.0f, CLEAR_COLOUR);
    // Columns -4..3 lose four on the left, and of the rows from 14 only two are on the screen.
    // Unlike Surface_GetPixels, which pads with zeros, the screen read-back shrinks the bitmap,
    // and it returns null when nothing is left.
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

TEST_F(Surfaces, SettingOneSurfaceTwiceNeedsTwoResets)
{
    const int32_t id = Surface_Create(8, 4, -1);
    // Viewport and view area get different values, neither starting at 0, so that the final checks
    // can tell which of them was restored and from where.
    Graphics_SetViewport(1, 2, 10, 12);
    Graphics_SetViewArea(5, 6, 10, 12, 0);
    CD3DTexture* native = Texture_GetNative(Surface_GetTexture(id));
    CD3DTexture* screen = D3DTarget_Get(0);

    ASSERT_TRUE(Surface_SetTarget(0, id));
    EXPECT_EQ(D3DTarget_Get(0), native);
    EXPECT_EQ(Viewport(), (std::array<int32_t, 4>{0, 0, 8, 4}));
    EXPECT_EQ(g_GraphicsState.viewWidth, 8);
    // Setting the current surface again still adds an entry, which keeps each set matched by one
    // reset.
    ASSERT_TRUE(Surface_SetTarget(0, id));
    EXPECT_EQ(Surface_StackDepth(), 2);

    ASSERT_TRUE(Direct_surface_reset_target()); // the second set's entry: nothing changes
    EXPECT_EQ(D3DTarget_Get(0), native);
    EXPECT_EQ(Viewport(), (std::array<int32_t, 4>{0, 0, 8, 4}));
    EXPECT_EQ(Surface_GetTarget(), id);

    ASSERT_TRUE(Direct_surface_reset_target());
    EXPECT_EQ(D3DTarget_Get(0), screen);
    EXPECT_EQ(Viewport(), (std::array<int32_t, 4>{1, 2, 10, 12}));
    // The last reset brings back the view area as well as the viewport saved before the first set.
    EXPECT_EQ(g_GraphicsState.viewX, 5);
    EXPECT_EQ(g_GraphicsState.viewHeight, 12);
    EXPECT_EQ(Surface_GetTarget(), -1);

    // The stack is empty by now, so a further reset fails and raises an error.
    EXPECT_FALSE(Direct_surface_reset_target());
    EXPECT_EQ(raised.Take(), "Unbalanced surface stack. you are trying to pop a surface that has not been set.");
}

TEST_F(Surfaces, TheStacksHaveTheirLimits)
{
    // Seventeen entries of one surface use one device level.
    const int32_t id = Surface_Create(4, 4, -1);
    for (int32_t i = 0; i < SURFACE_STACK_SIZE; i++) ASSERT_TRUE(Surface_SetTarget(0, id));
    // One set beyond SURFACE_STACK_SIZE is refused. This message starts with a capital letter; the
    // one for the device's own levels, checked below, does not, which shows which limit was hit.
    EXPECT_FALSE(Surface_SetTarget(0, id));
    EXPECT_EQ(raised.Take(),
              "Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
    while (Surface_StackDepth() > 0) ASSERT_TRUE(Direct_surface_reset_target());

    // Different surfaces each take one of the device's levels above the first.
    for (int32_t i = 0; i < 8; i++) ASSERT_TRUE(Surface_SetTarget(0, Surface_Create(4, 4, -1))) << i;
    EXPECT_EQ(raised.Take(), "");
    // The eight sets above used up the device's levels. This ninth surface fails there, although
    // the surface stack itself has room.
    EXPECT_FALSE(Surface_SetTarget(0, Surface_Create(4, 4, -1)));
    EXPECT_EQ(raised.Take(),
              "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
    EXPECT_EQ(Surface_StackDepth(), 9); // the entry stays

    EXPECT_FALSE(Surface_SetTarget(0, 99));
    EXPECT_EQ(raised.Take(), "Trying to set a surface target that does not exist.");
    // Slot 4 is refused, and asking for its target gives -1.
    EXPECT_FALSE(Surface_SetTarget(4, id));
    EXPECT_EQ(Surface_GetTargetExt(4), -1);
}

TEST_F(Surfaces, ExtraTargetsComeBackFromTheLastSlotZeroEntry)
{
    const int32_t a = Surface_Create(4, 4, -1), b = Surface_Create(4, 4, -1), c = Surface_Create(4, 4, -1);
    ASSERT_TRUE(Surface_SetTarget(1, a)); // no entry
    EXPECT_EQ(Surface_StackDepth(), 0);
    // Entering slot 0 remembers the other targets too, at this moment a in slot 1. The change to c
    // afterwards is undone by the reset, both in the surface ids and on the device.
    ASSERT_TRUE(Surface_SetTarget(0, b));
    ASSERT_TRUE(Surface_SetTarget(1, c));
    EXPECT_EQ(Surface_GetTargetExt(1), c);
    EXPECT_EQ(D3DTarget_Get(1), Texture_GetNative(Surface_GetTexture(c)));
    ASSERT_TRUE(Direct_surface_reset_target());
    EXPECT_EQ(Surface_GetTargetExt(0), -1);
    EXPECT_EQ(Surface_GetTargetExt(1), a);
    EXPECT_EQ(D3DTarget_Get(1), Texture_GetNative(Surface_GetTexture(a)));
}

TEST_F(Surfaces, TargetsCannotBeResized)
{
    const int32_t saved = Surface_Create(4, 4, -1), current = Surface_Create(4, 4, -1), free = Surface_Create(4, 4, -1);
    ASSERT_TRUE(Surface_SetTarget(0, saved));
    ASSERT_TRUE(Surface_SetTarget(0, current));
    // Being anywhere on the stack blocks a resize: current is the target now, and saved will be
    // again after one reset. The old width must be intact after the refusal.
    for (int32_t id : {saved, current}) {
        EXPECT_FALSE(Surface_Resize(id, 8, 8));
        EXPECT_EQ(raised.Take(), "Surface in use via surface_set_target(). It can not be resized until it has been "
                                 "removed from the surface stack.");
        EXPECT_EQ(Surface_GetWidth(id), 4);
    }
    // A surface that is not on the stack can be resized and keeps its id.
    EXPECT_TRUE(Surface_Resize(free, 8, 2));
    EXPECT_EQ(Surface_GetWidth(free), 8);
    EXPECT_EQ(Surface_GetHeight(free), 2);
    EXPECT_TRUE(Surface_Exists(free));
}

TEST_F(Surfaces, TheApplicationSurfaceGivesItsCachedSize)
{
    const int32_t id = Surface_Create(2, 2, -1);
    g_ApplicationSurface = id;
    // With its texture dropped the surface still exists and reports a size of 1 x 1.
    ASSERT_TRUE(Surface_DropTexture(id));
    EXPECT_EQ(Surface_GetWidth(id), 1);
    EXPECT_EQ(Surface_GetHeight(id), 1);
    // Passing the existing id makes the surface again under that id, so holders of the id need not
    // be told.
    EXPECT_EQ(Surface_Create(6, 5, id), id);
    EXPECT_EQ(Surface_GetWidth(id), 6); // the cache takes the new size
    // Changes only the cached width. Surface_GetWidth follows it with 320 while the record keeps
    // 6, so the answer for the application surface comes from the cache.
    g_ApplicationSurfaceWidth = 320;
    EXPECT_EQ(Surface_GetWidth(id), 320);
    EXPECT_EQ(Surface_Get(id)->width, 6);
    Surface_Free(id, false); // only when forced
    EXPECT_TRUE(Surface_Exists(id));
    Surface_Free(id, true);
    EXPECT_FALSE(Surface_Exists(id));
    // The id was freed above, and the global lasts beyond this test.
    g_ApplicationSurface = APPLICATION_SURFACE_NONE;
}

TEST_F(Surfaces, FreeingACurrentTargetResetsItFirst)
{
    const int32_t id = Surface_Create(4, 4, -1);
    CD3DTexture* screen = D3DTarget_Get(0);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    // Here the surface is the current target and not one further down the stack. Freeing it pops
    // its entry first, so the screen is the target again and no entry refers to the freed id.
    Surface_Free(id, false);
    EXPECT_FALSE(Surface_Exists(id));
    EXPECT_EQ(Surface_StackDepth(), 0);
    EXPECT_EQ(D3DTarget_Get(0), screen);
}

} // namespace
