/*
 * Checks the view, culling, blending, fog, sampler, clearing, frame and start-up calls of the
 * graphics front end without a real display. A test makes its calls and then compares three
 * places: g_GraphicsState for what the front end remembers, g_GPUState for the states it has set,
 * and Recording() for what reached the device. These are globals, so a test that counts device
 * calls depends on what was recorded before it and empties the recording where earlier calls would
 * disturb the count. The start-up tests shut graphics down first and then call GR_D3D_Init
 * themselves.
 */
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Runner/GameFile.h"
#include "Host/Dialog/Dialog.h"
#include "tests/support/RenderFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

using GraphicsFront = RenderTest;

// Returns a reference, so each call reads the current state and no copy goes stale between two
// steps of a test.
const GraphicsState& G() { return g_GraphicsState; }

TEST_F(GraphicsFront, CullBoundsGrowASquareViewAndTurnWithItsAngle)
{
    Graphics_SetViewArea(0, 0, 320, 240, 0);
    EXPECT_FLOAT_EQ(G().cullLeft, -0.999f);
    EXPECT_FLOAT_EQ(G().cullTop, -0.999f);
    EXPECT_FLOAT_EQ(G().cullRight, 320.999f);
    EXPECT_FLOAT_EQ(G().cullBottom, 240.999f);

    Graphics_SetViewArea(0, 0, 320, 240, 90);
    // Turned by 90 degrees, the sides swap about the centre (160, 120): x runs from 40 to 280 and
    // y from -40 to 280. The 0.999 margin of the unturned view is absent here; it would exceed the
    // tolerance.
    EXPECT_NEAR(G().cullRight - G().cullLeft, 240, 1e-3);
    EXPECT_NEAR(G().cullBottom - G().cullTop, 320, 1e-3);
    EXPECT_NEAR((G().cullLeft + G().cullRight) / 2, 160, 1e-3);
    EXPECT_NEAR((G().cullTop + G().cullBottom) / 2, 120, 1e-3);
}

TEST_F(GraphicsFront, TheCullRectangleIsTheBoundsSeenThroughTheWorldMatrix)
{
    Graphics_SetViewArea(0, 0, 320, 240, 0);
    Matrix44 world;
    Matrix_SetIdentity(&world);
    world.at(3, 0) = 100; // the world is moved 100 to the right
    Graphics_SetMatrix(MATRIX_WORLD, world);
    Graphics_InvalidateCullRect();
    Graphics_UpdateCullRect();
    // The bounds -0.999 to 320.999 move by -100 to -100.999 and 220.999, and are then cut towards
    // zero. Rounding down would give -101 on the left and -1 for cullMinY.
    EXPECT_EQ(G().cullMinX, -100);
    EXPECT_EQ(G().cullMaxX, 220);
    EXPECT_EQ(G().cullMinY, 0);
    EXPECT_EQ(G().cullMaxY, 240);
    EXPECT_FALSE(G().cullDirty);
}

TEST_F(GraphicsFront, AViewAreaIsSeenWithYGrowingDownwards)
{
    Graphics_SetViewArea(100, 50, 320, 240, 0);
    Matrix44 m;
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &m);
    // Multiplies the row vector (x, y, 0, 1) by the matrix, so the translation sits in row 3.
    // There is no division by w, which fits the orthographic view asserted below.
    auto clip = [&m](float x, float y, int axis) { return x * m.at(0, axis) + y * m.at(1, axis) + m.at(3, axis); };
    EXPECT_NEAR(clip(100, 50, 0), -1, 1e-4); // top-left corner of the area
    EXPECT_NEAR(clip(100, 50, 1), 1, 1e-4);
    EXPECT_NEAR(clip(420, 290, 0), 1, 1e-4); // bottom-right
    EXPECT_NEAR(clip(420, 290, 1), -1, 1e-4);
    EXPECT_TRUE(G().orthographic);
}

TEST_F(GraphicsFront, BlendModesSetTheColourAndAlphaFactors)
{
    struct Case {
        int32_t mode;
        uint32_t source, destination;
    };
    const Case cases[] = {{1, 5, 2}, {2, 5, 4}, {3, 1, 4}, {0, 5, 6}, {7, 5, 6}};
    for (const Case& c : cases) {
        Graphics_SetBlendMode(c.mode);
        EXPECT_EQ(g_GPUState.GetRenderState(RS_SRCBLEND), c.source) << c.mode;
        EXPECT_EQ(g_GPUState.GetRenderState(RS_SRCBLENDALPHA), c.source) << c.mode;
        EXPECT_EQ(g_GPUState.GetRenderState(RS_DESTBLEND), c.destination) << c.mode;
        EXPECT_EQ(g_GPUState.GetRenderState(RS_DESTBLENDALPHA), c.destination) << c.mode;
    }
}

TEST_F(GraphicsFront, FogDistancesAreWholeNumbersInThirtyTwoBits)
{
    Graphics_SetFog(true, 0x123456, 10.7, 99.2);
    EXPECT_EQ(G().fogStart, 10.0f);
    EXPECT_EQ(G().fogEnd, 99.0f);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_FOGENABLE), 1u);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_FOGTABLEMODE), 3u);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_FOGCOLOR), 0xFF123456u);
    // The render state is a 32-bit word holding the bits of the float, not its value converted to
    // an integer.
    EXPECT_EQ(g_GPUState.GetRenderState(RS_FOGSTART), std::bit_cast<uint32_t>(10.0f));
    // Beyond 16 bits nothing wraps.
    Graphics_SetFog(true, 0, 40000.5, 70000.9);
    // A 16-bit distance would have wrapped to 70000 - 65536 = 4464.
    EXPECT_EQ(g_GPUState.GetRenderState(RS_FOGEND), std::bit_cast<uint32_t>(70000.0f));
    Graphics_SetFog(false, 0, 0, 1);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_FOGENABLE), 0u);
}

TEST_F(GraphicsFront, SamplerSwitchesReachEveryStageOrOne)
{
    Graphics_SetInterpolation(true);
    Graphics_SetRepeat(true);
    for (int32_t stage = 0; stage < 8; stage++) {
        EXPECT_EQ(g_GPUState.GetSamplerState(stage, SS_MINFILTER), 1u);
        EXPECT_EQ(g_GPUState.GetSamplerState(stage, SS_ADDRESSV), 0u);
    }
    Graphics_SetRepeatExt(3, false);
    Graphics_SetInterpolationExt(8, false); // no stage 8
    EXPECT_EQ(g_GPUState.GetSamplerState(3, SS_ADDRESSU), 1u);
    // Changing stage 3 alone, or naming a stage that does not exist, leaves the general answers as
    // they were.
    EXPECT_TRUE(Graphics_GetRepeat());
    EXPECT_TRUE(Graphics_GetInterpolation());
}

TEST_F(GraphicsFront, AWholeTargetClearIsADeviceClearAndAPartialOneADrawnStrip)
{
    Graphics_SetViewport(0, 0, 640, 480);
    GR_D3D_Clear(0x80FF0000, 0.25f, CLEAR_COLOUR | CLEAR_DEPTH);
    ASSERT_EQ(Recording().clears.size(), 1u);
    const RecordedClear& clear = Recording().clears[0];
    EXPECT_TRUE(clear.colour && clear.depth);
    EXPECT_FLOAT_EQ(clear.rgba[2], 1.0f); // blue
    EXPECT_FLOAT_EQ(clear.rgba[3], 128.0f / 255);
    EXPECT_TRUE(Recording().draws.empty());

    // Taken before the partial clear, which replaces the matrices while it draws and has to bring
    // these back.
    Matrix44 before;
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &before);
    Recording_Clear();
    Graphics_SetViewport(10, 10, 100, 100);
    GR_D3D_Clear(0x80FF0000, 0.25f, CLEAR_COLOUR);
    EXPECT_TRUE(Recording().clears.empty());
    ASSERT_EQ(Recording().draws.size(), 1u);
    const RecordedDraw& quad = Recording().draws[0];
    EXPECT_EQ(quad.kind, PR_TRIANGLESTRIP);
    EXPECT_EQ(quad.count, 4);
    EXPECT_EQ(quad.format, uint32_t(VERTEX_FORMAT_COLOUR));
    Matrix44 identity;
    Matrix_SetIdentity(&identity);
    // With the identity matrix the vertices are already in clip space, so the quad's corners are
    // at -1 and 1 whatever view is set, and its z is the clear depth itself.
    EXPECT_EQ(std::memcmp(quad.worldViewProjection.m, identity.m, sizeof identity.m), 0);
    float corner[3];
    uint32_t colour;
    // A vertex is 16 bytes, 12 of position and 4 of colour, so the fourth starts at 3 * 16 = 48
    // and its colour at 60.
    std::memcpy(corner, quad.vertices.data() + 48, 12); // the last vertex
    std::memcpy(&colour, quad.vertices.data() + 60, 4);
    EXPECT_EQ(corner[0], 1.0f);
    EXPECT_EQ(corner[1], 1.0f);
    EXPECT_EQ(corner[2], 0.25f);
    EXPECT_EQ(colour, 0x80FF0000u);
    // The device states the quad needed are set aside and put back; so are the matrices.
    EXPECT_EQ(Recording().saves, 1);
    EXPECT_EQ(Recording().restores, 1);
    const std::pair<int32_t, uint32_t> noDepthTest = {RS_ZTESTENABLE, 0};
    // Searched for in the recorded list because the state is put back after the quad, so its
    // present value would not show that the test was off while drawing.
    EXPECT_NE(std::find(Recording().renderStates.begin(), Recording().renderStates.end(), noDepthTest),
              Recording().renderStates.end());
    Matrix44 after;
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &after);
    EXPECT_EQ(std::memcmp(after.m, before.m, sizeof before.m), 0);
}

TEST_F(GraphicsFront, TheSameDrawingSizeChangesNothing)
{
    // Acts as a marker: a size change resets the view to the origin, so a surviving 5 shows that
    // the repeated size did nothing.
    Graphics_SetViewArea(5, 5, 100, 100, 0);
    Graphics_SetDrawingSize(640, 480);
    EXPECT_EQ(G().viewX, 5.0f);
    EXPECT_TRUE(Recording().viewports.empty());
    Graphics_SetDrawingSize(320, 200);
    EXPECT_EQ(G().viewX, 0.0f);
    EXPECT_EQ(G().viewWidth, 320.0f);
    const std::array<int32_t, 4> viewport = {0, 0, 320, 200};
    ASSERT_EQ(Recording().viewports.size(), 1u);
    EXPECT_EQ(Recording().viewports[0], viewport);
    Graphics_SetDrawingSize(10000, 200); // the device allows 4096
    EXPECT_EQ(G().width, 4096);
}

TEST_F(GraphicsFront, TheTwoDimensionalDepthCountsWithVersionTwoDataOrIn3D)
{
    Graphics_SetDepth(50);
    EXPECT_EQ(G().depth, 0.0f);
    g_Version2 = true;
    Graphics_SetDepth(-20000);
    EXPECT_EQ(G().depth, -16000.0f);
    // Switched off again so that the depth of 12.5 can count for no other reason than the 3D mode.
    g_Version2 = false;
    Graphics_Set3DMode(true);
    Graphics_SetDepth(12.5f);
    EXPECT_EQ(G().depth, 12.5f);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_ZTESTENABLE), 1u);
    Graphics_Set3DMode(false);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_ZTESTENABLE), 0u);
}

TEST_F(GraphicsFront, AFrameThatIsNotShownIsOnlyPaced)
{
    Graphics_StartFrame();
    Textured(PR_TRIANGLELIST, nullptr, 3);
    Graphics_EndFrame(false);
    EXPECT_EQ(Recording().draws.size(), 1u); // its drawing still ends
    EXPECT_EQ(Recording().presents, 0);
    EXPECT_EQ(Recording().waits, 1);
    Graphics_StartFrame();
    Graphics_EndFrame(true);
    EXPECT_EQ(Recording().presents, 1);
    EXPECT_EQ(Recording().framesBegun, 2);
}

TEST_F(GraphicsFront, StartUpRefusesDesktopsOfOtherColourDepths)
{
    Graphics_Shutdown();
    Recording().colourDepth = 24;
    Host::Dialog_UseScripted({});
    // Counted after the scripted dialogs are installed, so the difference is the one box that the
    // refused start-up shows.
    int boxes = Host::Dialog_ScriptedCount();
    EXPECT_FALSE(GR_D3D_Init(nullptr, 640, 480, 0));
    EXPECT_EQ(Host::Dialog_ScriptedCount(), boxes + 1);
    EXPECT_NE(std::string(Host::Dialog_LastText()).find("16-bit (High Color) or 32-bit (Full Color)"),
              std::string::npos);
    Recording().colourDepth = 32;
}

TEST_F(GraphicsFront, StartUpMakesTheWhiteTextureAndSendsTheInitialStates)
{
    Graphics_Shutdown();
    // Emptied after the shutdown, so the single clear and the render states checked below come
    // from GR_D3D_Init.
    Recording_Clear();
    ASSERT_TRUE(GR_D3D_Init(nullptr, 320, 200, DISPLAY_INTERPOLATE));
    const CTextureSlot* white = Texture_GetSlot(G().whiteTexture);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width, 1);
    EXPECT_TRUE(Graphics_GetInterpolation());
    EXPECT_EQ(G().width, 320);
    EXPECT_EQ(Recording().clears.size(), 1u); // the whole back buffer
    // ForceApply sent every render state with blending on.
    const std::pair<int32_t, uint32_t> blendOn = {RS_ALPHABLENDENABLE, 1};
    EXPECT_NE(std::find(Recording().renderStates.begin(), Recording().renderStates.end(), blendOn),
              Recording().renderStates.end());
}

} // namespace
