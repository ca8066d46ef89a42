// The shade, effect and surface scripts on the GL ES device: what lands on which surface
// and where, read back from the surfaces, and nothing drawn where a surface is missing.
// The screen surfaces are the controller's; the tests make them as it does.
#include "game/GameFixture.h"

#include <cstdint>

namespace {

using namespace game;

constexpr double kEffectSprite = 84; // 8 x 8, origin at its centre

class SurfaceDrawingTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        global.lowSpec = 0;
        global.noControl = 0;
        global.death = 0;
        global.surfaceShade = surface_create(160, 284);
        global.surfaceFx = surface_create(160, 284);
        global.surfaceButton = surface_create(160, 284);
        target_ = surface_create(320, 400);
        CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 0, 40});
        kit::g_Self = Instance_FindById(instance_create(101, 50, objDustFx).Int());
        sprite_index = kEffectSprite;
        image_speed = 0;
    }

    // The alpha of a pixel of a surface, 0 to 255.
    static int32_t Alpha(const Value& surface, double px, double py)
    {
        const Value word = CallNamed("surface_getpixel_ext", {surface, px, py});
        return int32_t(uint32_t(RealOf(word)) >> 24);
    }
    static bool Blank(const Value& surface)
    {
        for (int32_t py = 0; py < 284; py += 2)
            for (int32_t px = 0; px < 160; px += 2)
                if (Alpha(surface, px, py)) return false;
        return true;
    }
    // The script drawn with target_ as the current target, which is left current after.
    template <class Draw>
    void IntoTarget(Draw draw)
    {
        surface_set_target(target_);
        draw();
        EXPECT_EQ(RealOf(surface_get_target()), RealOf(target_)) << "the target stack is balanced";
        surface_reset_target();
    }

    Value target_;
};

TEST_F(SurfaceDrawingTest, ShadeLandsSnappedToEvenPixelsRelativeToTheView)
{
    drawShade();
    // x 101 snaps to 100, y 50 to 50, less the camera's (0, 40); the 16 x 8 shade has its
    // origin at the middle of its top edge.
    EXPECT_GT(Alpha(global.surfaceShade, 100, 14), 0);
    EXPECT_GT(Alpha(global.surfaceShade, 92, 14), 0) << "its left edge";
    EXPECT_EQ(Alpha(global.surfaceShade, 91, 14), 0);
    EXPECT_GT(Alpha(global.surfaceShade, 100, 10), 0) << "its top edge";
    EXPECT_EQ(Alpha(global.surfaceShade, 100, 9), 0);
    EXPECT_TRUE(Blank(global.surfaceFx));

    surfaceClear(global.surfaceShade);
    EXPECT_TRUE(Blank(global.surfaceShade)) << "surfaceClear empties it";
}

TEST_F(SurfaceDrawingTest, ShadeSkipsLowSpecOutOfViewAndNoControl)
{
    global.lowSpec = 1;
    drawShade();
    global.lowSpec = 0;
    global.noControl = 1;
    drawShade();
    global.noControl = 0;
    x = 0; // on the view's left edge: not inside it
    drawShade();
    EXPECT_TRUE(Blank(global.surfaceShade));
}

TEST_F(SurfaceDrawingTest, EffectLandsUnsnappedRelativeToTheView)
{
    drawFx();
    // Drawn at (101, 10), the 8 x 8 frame from 97 to 104 and from 6 to 13.
    EXPECT_GT(Alpha(global.surfaceFx, 101, 10), 0);
    EXPECT_EQ(Alpha(global.surfaceFx, 106, 10), 0);
    EXPECT_EQ(Alpha(global.surfaceFx, 101, 15), 0);
    EXPECT_TRUE(Blank(global.surfaceShade));
}

TEST_F(SurfaceDrawingTest, EffectDrawsItselfAfterDeathOrInLowSpec)
{
    for (const kit::Ref& flag : {kit::Ref(global.death), kit::Ref(global.lowSpec)}) {
        flag = 1;
        IntoTarget([] { drawFx(); });
        flag = 0;
        EXPECT_GT(Alpha(target_, 101, 50), 0) << "at its place in the room";
        CallNamed("surface_set_target", {target_});
        CallNamed("draw_clear_alpha", {0, 0});
        surface_reset_target();
    }
    EXPECT_TRUE(Blank(global.surfaceFx));
}

TEST_F(SurfaceDrawingTest, NothingIsDrawnOnAMissingSurface)
{
    CallNamed("surface_free", {global.surfaceShade});
    CallNamed("surface_free", {global.surfaceFx});
    IntoTarget([] {
        drawShade();
        drawFx();
        drawOnSurface(global.surfaceFx);
        surfaceClear(global.surfaceShade);
    });
    EXPECT_EQ(Alpha(target_, 101, 50), 0);
    EXPECT_EQ(Alpha(target_, 101, 10), 0);
}

TEST_F(SurfaceDrawingTest, DrawOnSurfaceIgnoresTheViewAndTheFlags)
{
    x = 0;
    global.lowSpec = 1;
    drawOnSurface(global.surfaceButton);
    EXPECT_GT(Alpha(global.surfaceButton, 0, 10), 0) << "drawn on the view's edge";
}

TEST_F(SurfaceDrawingTest, SurfaceSetAndResetPairWithoutUnderflow)
{
    // As in a Draw event: the application surface is the target.
    surface_set_target(application_surface);
    CallNamed("surface_free", {global.surfaceFx});
    surfaceSet(global.surfaceFx);
    EXPECT_EQ(RealOf(surface_get_target()), RealOf(application_surface)) << "a missing surface is not set";
    surfaceReset();
    EXPECT_EQ(RealOf(surface_get_target()), RealOf(application_surface));

    surfaceSet(global.surfaceButton);
    EXPECT_EQ(RealOf(surface_get_target()), RealOf(global.surfaceButton));
    surfaceReset();
    EXPECT_EQ(RealOf(surface_get_target()), RealOf(application_surface));
    surfaceReset();
    EXPECT_EQ(RealOf(surface_get_target()), RealOf(application_surface)) << "no reset below the application surface";
    surface_reset_target();
}

TEST_F(SurfaceDrawingTest, EarlyShadeSubtractsFromTheEffectAndButtonSurfaces)
{
    for (const kit::Ref& surface : {kit::Ref(global.surfaceFx), kit::Ref(global.surfaceButton)}) {
        surface_set_target(surface);
        CallNamed("draw_clear_alpha", {c_white, 1});
        surface_reset_target();
    }
    script126();
    for (const kit::Ref& surface : {kit::Ref(global.surfaceFx), kit::Ref(global.surfaceButton)}) {
        EXPECT_LT(RealOf(CallNamed("surface_getpixel", {surface, 100, 14})), c_white) << "the shade taken away";
        EXPECT_EQ(RealOf(CallNamed("surface_getpixel", {surface, 91, 14})), c_white);
    }
}

} // namespace
