// The GL ES device as a whole: its start-up line, the pacing fall-back of a platform
// without a blank wait, a lost device made again, and the screenshot at the end of a run.
#include "Files/Run/Run_Timing.h"
#include "Files/Debug/Console.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/support/CapturedConsole.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Device = GpuTest;

TEST_F(Device, WithoutAnOutputToWaitOnThePacingFallsBackOnce)
{
    CapturedConsole log(DebugConsole);
    g_FrameClock.syncInterval = 1;
    for (int frame = 0; frame < 3; frame++) {
        ASSERT_TRUE(Graphics_EndFrame(true));
        ASSERT_TRUE(Graphics_StartFrame());
    }
    EXPECT_EQ(log.Count("Vsync timing not supported in this output configuration - reverting to sleep-based timing\n"), 1);
    EXPECT_TRUE(GR_D3D_PacingFellBack());
    EXPECT_EQ(GR_D3D_PresentedFrames(), 3u);
    g_FrameClock = FrameClock();
}

TEST_F(Device, ALostDeviceIsMadeAgainAndDrawsAgain)
{
    Graphics_SetInterpolation(false);
    CD3DTexture* texture = MakeTexture(1, 1, {Colour(0, 255, 0)});
    TexturedQuad(0, 0, 16, 16, texture);
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {0, 255, 0, 255}, 0));
    ASSERT_TRUE(Graphics_EndFrame(true));

    Host::Gpu_Host()->InjectDeviceLoss();
    CapturedConsole log(DebugConsole);
    ASSERT_TRUE(Graphics_StartFrame());
    CD3DTexture* another = MakeTexture(1, 1, {Colour(0, 0, 255)});
    EXPECT_TRUE(Near(Pixel(another, 0, 0), {-1, -1, -1, -1}, 0)); // the lost device makes nothing
    Pixel(another, 0, 0);
    EXPECT_EQ(log.Count("Device lost - reason: 0x887a0007"), 1); // reported once
    ColourQuad(0, 0, 16, 16, Colour(255, 0, 0));
    ASSERT_TRUE(Graphics_EndFrame(true)); // the present finds the loss and makes everything again
    EXPECT_TRUE(GR_D3D_DeviceReady());
    EXPECT_EQ(Host::Gpu_Host()->GetDeviceRemovedReason(), Host::GPU_OK);

    ASSERT_TRUE(Graphics_StartFrame());
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    TexturedQuad(0, 0, 8, 16, texture); // remade from its kept pixels
    ColourQuad(8, 0, 16, 16, Colour(255, 0, 0));
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(12, 8), {255, 0, 0, 255}, 0));
    ASSERT_TRUE(Graphics_EndFrame(true));
    uint8_t* back = GR_D3D_ReadBackBuffer(12, 8, 1, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back[0], 255);
    Memory_Free(back);
    EXPECT_TRUE(Near(Pixel(another, 0, 0), {0, 0, 255, 255}, 0));
    ASSERT_TRUE(Graphics_StartFrame());
    // The remade device samples as the lost one did: point sampling keeps two texels apart,
    // where a texture without its sampler would blend them.
    CD3DTexture* pair = MakeTexture(2, 1, {Colour(0, 0, 0), Colour(255, 255, 255)});
    TexturedQuad(0, 0, 16, 16, pair);
    EXPECT_EQ(ScreenPixel(7, 8)[0], 0);
    EXPECT_EQ(ScreenPixel(8, 8)[0], 255);
    D3DTexture_Free(texture);
    D3DTexture_Free(another);
    D3DTexture_Free(pair);
}

} // namespace
