// The GL ES device as a whole: its start-up line, the pacing fall-back of a platform
// without a blank wait, a lost device made again, display modes in full screen, and the
// screenshot at the end of a run.
#include "Files/Run/Run_Timing.h"
#include "Files/Debug/Console.h"
#include "Host/Window/Headless/HeadlessWindow.h"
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

// The headless window on a display that lists modes of its own beside the desktop's.
class DisplayModes : public GpuTest {
protected:
    void SetUp() override
    {
        window.SetDisplayModes({kDesktop, {1280, 720, 60, 32}, {800, 600, 75, 32}, {800, 600, 60, 16}});
        ASSERT_TRUE(window.Create({"modes", kSide, kSide, 0}));
        Start(&window);
    }
    // A mode change as the display builtins make it: the change, then the display reset.
    static bool Change(int32_t width, int32_t height, int32_t bits, int32_t frequency)
    {
        const bool changed = GR_D3D_ChangeDisplaySettings(width, height, bits, frequency, false);
        Graphics_EndFrame(false);
        EXPECT_TRUE(Graphics_ApplyDisplayChange());
        return changed;
    }
    static std::pair<int32_t, int32_t> BackBuffer()
    {
        int32_t width = 0, height = 0;
        GR_D3D_GetBackBufferSize(&width, &height);
        return {width, height};
    }

    static constexpr Host::DisplayInfo kDesktop = {1920, 1080, 60, 32};
    Host::HeadlessWindow window;
};

TEST_F(DisplayModes, FullScreenTakesTheListedModesAndAWindowOnlyTheDesktops)
{
    // A window keeps the desktop's mode: that one is taken as it is, no other.
    EXPECT_TRUE(Change(1920, 1080, 32, 60));
    EXPECT_FALSE(GR_D3D_ChangeDisplaySettings(800, 600, 0, 75, true));
    EXPECT_FALSE(Change(800, 600, 0, 75));
    EXPECT_EQ(BackBuffer(), std::pair(kSide, kSide));

    ASSERT_TRUE(window.SetFullscreen(true));
    Change(0, 0, 0, 0);
    EXPECT_EQ(BackBuffer(), std::pair(1920, 1080));
    EXPECT_TRUE(GR_D3D_ChangeDisplaySettings(800, 600, 0, 75, true));
    EXPECT_EQ(window.GetDisplay(), kDesktop) << "the test changes nothing";
    // Fields not given are the current mode's: 800 x 600 at 60 Hz and 32 bits is not listed.
    EXPECT_FALSE(Change(800, 600, 0, 0));
    EXPECT_TRUE(Change(800, 600, 0, 75));
    EXPECT_EQ(BackBuffer(), std::pair(800, 600));
    EXPECT_EQ(GR_D3D_GetDisplayFrequency(), 75);
    EXPECT_TRUE(Change(0, 0, 16, 60));
    EXPECT_EQ(GR_D3D_GetDisplayColourDepth(), 16);
    int32_t width = 0, height = 0;
    window.GetClientSize(&width, &height);
    EXPECT_EQ(std::pair(width, height), std::pair(800, 600));

    // Back in a window, the desktop's mode again; the mode set returns with full screen.
    ASSERT_TRUE(window.SetFullscreen(false));
    Change(0, 0, 0, 0);
    EXPECT_EQ(BackBuffer(), std::pair(kSide, kSide));
    EXPECT_EQ(GR_D3D_GetDisplayFrequency(), 60);
    ASSERT_TRUE(window.SetFullscreen(true));
    Change(0, 0, 0, 0);
    EXPECT_EQ(BackBuffer(), std::pair(800, 600));
    EXPECT_TRUE(Change(1920, 1080, 32, 60));
    EXPECT_EQ(BackBuffer(), std::pair(1920, 1080));
}

} // namespace
