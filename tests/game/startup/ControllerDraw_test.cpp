// The controller's drawing on the real device (GL ES, headless): the game image in the
// 4:3 frame and turned by each rotation, a palette past the table, the screen surfaces
// across room changes and lost layers, the pause snapshot and the splash's dither.
#include "Files/Graphics/Surface.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Platform/MemoryManager.h"
#include "game/GameFixture.h"
#include "game/player/DrawTrace.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace game;

// A filled 128 x 64 block with its origin in the middle, placed below the splash pages'
// pictures: it spans x 16 to 144 and y 168 to 232 of the game image.
constexpr double kPicture = 694;
constexpr double kPictureX = 80, kPictureY = 200;

class ControllerDrawTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // No splash page comes over the picture: the start-up room's pages stop here.
        global.showSplash = 0;
        WITH(objInitRm) self.alarm[0] = -1;
        ShowPicture();
        ASSERT_TRUE(harness->Step(2));
        colour_ = SurfacePixel(application_surface, kPictureX, kPictureY);
        ASSERT_NE(colour_, SurfacePixel(application_surface, 2, 2)) << "the picture shows on the game image";
    }

    // A picture in the middle of the game image: an object without events of its own (the
    // depth meter, whose y only the player reads) draws its sprite.
    void ShowPicture()
    {
        const Value picture = instance_create(kPictureX, kPictureY, objDepthMeter);
        of.sprite_index(picture) = kPicture;
    }

    static uint32_t SurfacePixel(const Value& surface, int32_t x, int32_t y)
    {
        uint8_t* pixels = Surface_ReadPixels(surface.Int(), x, y, 1, 1);
        if (!pixels) return 0xDEADBEEF;
        uint32_t rgba;
        std::memcpy(&rgba, pixels, 4);
        Memory_Free(pixels);
        return rgba | 0xFF000000u;
    }

    // The presented frame's pixel at window coordinates, opaque.
    uint32_t WindowPixel(int32_t x, int32_t y)
    {
        if (screen_.empty()) screen_ = harness->Screenshot(&width_, &height_);
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
        uint32_t rgba;
        std::memcpy(&rgba, &screen_[(size_t(y) * size_t(width_) + size_t(x)) * 4], 4);
        return rgba | 0xFF000000u;
    }

    void Frame(int32_t frames = 1)
    {
        ASSERT_TRUE(harness->Step(frames));
        screen_.clear();
    }

    // GUI coordinates on the window: the GUI layer (half the port, 160 x 284) lies over the
    // game image, kept at its aspect in the middle of the window at the settings' scale.
    static double Scale() { return RealOf(global.windowHeight) / RealOf(global.g_cameraHeight); }
    static int32_t WindowX(double x)
    {
        return int32_t(std::floor((RealOf(global.windowWidth) - 160 * Scale()) / 2 + Scale() * x));
    }
    static int32_t WindowY(double y) { return int32_t(std::floor(Scale() * y)); }
    bool PictureAtGui(double x, double y) { return WindowPixel(WindowX(x), WindowY(y)) == colour_; }

    uint32_t colour_ = 0;
    std::vector<uint8_t> screen_;
    int32_t width_ = 0, height_ = 0;
};

TEST_F(ControllerDrawTest, TheGameImageLandsInsideTheFourThreeFrame)
{
    Frame();
    WindowPixel(0, 0);
    EXPECT_EQ(width_, RealOf(global.windowWidth));
    EXPECT_EQ(height_, RealOf(global.windowHeight));
    // The picture's fill spans x 17 to 143 of the game image (inside a one-pixel outline),
    // which spans 0 to 160 at the desktop's scale of 2.
    int32_t left = width_, right = -1;
    for (int32_t x = 0; x < width_; x++) {
        if (WindowPixel(x, WindowY(kPictureY)) != colour_) continue;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_EQ(left, WindowX(17));
    EXPECT_EQ(right, WindowX(143) - 1);
    // The frame sprite's mirror image stands right of the game image, over the border.
    const uint32_t edge = WindowPixel(WindowX(161), WindowY(kPictureY));
    EXPECT_NE(edge, WindowPixel(WindowX(159), WindowY(kPictureY)));
    EXPECT_NE(edge, WindowPixel(WindowX(200), WindowY(kPictureY)));
    EXPECT_EQ(WindowPixel(WindowX(161), WindowY(20)), edge);
}

// The border drawn from GUI x -110 to 270 reaches both edges of the window, at the default
// scale and at the scales that save.ini may hold.
TEST_F(ControllerDrawTest, TheFourThreeFrameFillsTheWindow)
{
    for (double scale : {2.0, 1.0, 3.0}) {
        SCOPED_TRACE(scale);
        if (scale != 2) {
            const auto save = std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini";
            std::filesystem::create_directories(save.parent_path());
            std::ofstream(save, std::ios::binary) << "[option]\r\nfullscreenreset=-1\r\npcDispScale=" << scale << "\r\n";
            global.initTimes = 0;
            scrInitialize();
            global.showSplash = 0;
        }
        Frame(2);
        WindowPixel(0, 0);
        ASSERT_EQ(width_, 380 * scale);
        ASSERT_EQ(height_, 284 * scale);
        const uint32_t border = WindowPixel(1, WindowY(kPictureY));
        EXPECT_EQ(WindowPixel(width_ - 2, WindowY(kPictureY)), border);
        EXPECT_NE(border, colour_);
        EXPECT_TRUE(PictureAtGui(kPictureX, kPictureY));
        EXPECT_EQ(WindowPixel(width_ / 2, WindowY(kPictureY)), colour_) << "the game image in the middle";
    }
}

TEST_F(ControllerDrawTest, EachRotationPlacesTheImage)
{
    // A point of the picture, (50, 190) of the game image, where each placement puts it:
    // turned by 90 degrees (x, y) goes to (ASx + y * scale, ASy - x * scale), by 270 to
    // (ASx - y * scale, ASy + x * scale).
    const double s = RealOf(global.windowWidth) / RealOf(global.windowHeight);
    const double px = 50, py = 190;
    struct Point {
        double x, y;
    };
    const Point plain = {px, py}, turned = {-172 + py * s, 284 - px * s}, back = {332 - py * s, px * s};
    const struct {
        double rotation;
        double angle, x, y, ys;
        Point at, notAt;
    } cases[] = {
        {1, 0, 0, 0, 1, plain, {80, 100}},
        {2, 90, -172, 284, s, turned, back},
        {3, 270, 332, 0, s, back, turned},
        {0, 0, 0, 0, 1, plain, {80, 100}},
    };
    ASSERT_EQ(SurfacePixel(application_surface, px, py), colour_);
    for (const auto& c : cases) {
        global.tateRotation = c.rotation;
        Frame();
        EXPECT_EQ(RealOf(self.ASAngle), c.angle) << c.rotation;
        EXPECT_EQ(RealOf(self.ASx), c.x) << c.rotation;
        EXPECT_EQ(RealOf(self.ASy), c.y) << c.rotation;
        EXPECT_DOUBLE_EQ(RealOf(self.ASys), c.ys) << c.rotation;
        EXPECT_TRUE(PictureAtGui(c.at.x, c.at.y)) << c.rotation;
        EXPECT_FALSE(PictureAtGui(c.notAt.x, c.notAt.y)) << c.rotation;
    }
}

TEST_F(ControllerDrawTest, APalettePastTheTableCostsOneFrame)
{
    global.shaderType = RealOf(global.shaderArMax) + 1;
    Frame();
    EXPECT_EQ(RealOf(global.shaderType), 0);
    EXPECT_FALSE(PictureAtGui(kPictureX, kPictureY)) << "no game image in that frame";
    Frame();
    EXPECT_TRUE(PictureAtGui(kPictureX, kPictureY));
    global.shaderType = global.shaderArMax;
    Frame();
    EXPECT_EQ(RealOf(global.shaderType), RealOf(global.shaderArMax)) << "the last palette is in range";
}

TEST_F(ControllerDrawTest, ARoomChangeFreesTheSurfacesAndTheDrawMakesTheLayersAgain)
{
    const Value pause = surface_create(160, global.g_cameraHeight);
    global.surfacePause = pause;
    const Value layers[] = {global.surfaceFx, global.surfaceShade, global.surfaceButton, global.surfaceDissipate};
    for (const Value& layer : layers) ASSERT_TRUE(bool(surface_exists(layer)));
    const int32_t count = Surface_Count();

    GoToRoom(rmPlayMenu);
    Frame();
    EXPECT_EQ(RealOf(self.prvRoom), rmPlayMenu);
    for (const Value& layer : layers) EXPECT_FALSE(bool(surface_exists(layer)));
    EXPECT_FALSE(bool(surface_exists(pause)));
    EXPECT_FALSE(bool(surface_exists(global.surfacePause))) << "until the next pause request";
    for (const kit::Ref& layer : {kit::Ref(global.surfaceFx), kit::Ref(global.surfaceShade),
                                  kit::Ref(global.surfaceButton), kit::Ref(global.surfaceDissipate)}) {
        EXPECT_TRUE(bool(surface_exists(layer))) << "made again in the same frame";
        EXPECT_EQ(RealOf(CallNamed("surface_get_width", {layer})), 160);
        EXPECT_EQ(RealOf(CallNamed("surface_get_height", {layer})), RealOf(global.g_cameraHeight));
    }
    EXPECT_EQ(Surface_Count(), count - 1);
}

TEST_F(ControllerDrawTest, OnlyALostLayerIsMadeAgain)
{
    const Value fx = global.surfaceFx, shade = global.surfaceShade, dissipate = global.surfaceDissipate;
    const int32_t count = Surface_Count();
    surface_free(global.surfaceButton);
    Frame();
    EXPECT_EQ(RealOf(global.surfaceFx), RealOf(fx));
    EXPECT_EQ(RealOf(global.surfaceShade), RealOf(shade));
    EXPECT_EQ(RealOf(global.surfaceDissipate), RealOf(dissipate));
    EXPECT_TRUE(bool(surface_exists(global.surfaceButton)));
    EXPECT_EQ(Surface_Count(), count) << "nothing leaks";

    global.lowSpec = 1;
    surface_free(global.surfaceButton);
    Frame();
    EXPECT_TRUE(bool(surface_exists(global.surfaceButton))) << "the low-spec option makes it in step 5";
    EXPECT_EQ(Surface_Count(), count);
}

TEST_F(ControllerDrawTest, LiveSurfacesStayFlatOverFramesAndRoomChanges)
{
    const int32_t count = Surface_Count();
    const int32_t rooms[] = {rmPlayMenu, rmMain, rmMenu, rmResult, rmGroundGrave};
    for (int32_t change = 0; change < 10; change++) {
        Frame(30);
        if (change == 4) surface_free(global.surfaceShade); // a layer lost in mid-room
        Frame(29);
        GoToRoom(rooms[change % 5]);
    }
    EXPECT_EQ(Surface_Count(), count);
}

TEST_F(ControllerDrawTest, ThePauseSnapshotHoldsTheGameImage)
{
    GoToRoom(rmMain);
    // The view stays on the picture: without the player's camera nothing moves it.
    WITH(camMain) instance_destroy();
    CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 0, 0});
    ShowPicture();
    // A view that is not cleared still holds the last frame when Draw Begin copies it.
    background_showcolour = false;
    Frame(2);
    ASSERT_FALSE(bool(surface_exists(global.surfacePause)));
    harness->KeyDown(vk_escape);
    Frame();
    ASSERT_FALSE(bool(surface_exists(global.surfacePause)));
    Frame();
    harness->KeyUp(vk_escape);
    ASSERT_TRUE(bool(surface_exists(global.surfacePause))) << "taken in the frame of the request";
    EXPECT_EQ(RealOf(CallNamed("surface_get_width", {global.surfacePause})), 160);
    EXPECT_EQ(RealOf(CallNamed("surface_get_height", {global.surfacePause})), RealOf(global.g_cameraHeight));
    EXPECT_EQ(SurfacePixel(global.surfacePause, kPictureX, kPictureY), colour_);
    EXPECT_EQ(SurfacePixel(global.surfacePause, 2, 2), SurfacePixel(application_surface, 2, 2));
    EXPECT_NE(SurfacePixel(global.surfacePause, kPictureX, kPictureY), SurfacePixel(global.surfacePause, 2, 2));

    const Value snapshot = global.surfacePause;
    Frame();
    ASSERT_TRUE(bool(global.isPaused));
    EXPECT_EQ(RealOf(global.surfacePause), RealOf(snapshot)) << "the Begin Step cleared the request";
}

TEST_F(ControllerDrawTest, TheSplashDitherRunsDownAndBackUp)
{
    global.showSplash = 4;
    Frame();
    EXPECT_EQ(RealOf(self.splashDithFrame), 11);
    EXPECT_FALSE(PictureAtGui(kPictureX, kPictureY)) << "the black backdrop";

    global.showSplash = 5;
    double want = 11;
    for (int32_t frame = 0; frame < 40; frame++) {
        Frame();
        if (want >= 1) want -= 0.3;
        EXPECT_NEAR(RealOf(self.splashDithFrame), want, 1e-9) << frame;
    }
    EXPECT_NEAR(want, 0.8, 1e-9);

    global.showSplash = 6;
    for (int32_t frame = 0; frame < 40; frame++) {
        Frame();
        if (want <= 11) want += 0.3;
        EXPECT_NEAR(RealOf(self.splashDithFrame), want, 1e-9) << frame;
    }
    EXPECT_NEAR(want, 11.3, 1e-9);
    EXPECT_TRUE(PictureAtGui(kPictureX, kPictureY)) << "no backdrop, and the last dither frame is clear";
    self.splashDithFrame = 0;
    Frame();
    EXPECT_FALSE(PictureAtGui(kPictureX, kPictureY)) << "the first dither frame covers everything";
}

TEST_F(ControllerDrawTest, TheCreditsPageByLayout)
{
    global.showSplash = 3;
    Frame();
    const double fourThree[] = {80, 130, 168, 200, -8, 200};
    const kit::Ref positions[] = {self.creditTextAx, self.creditTextAy, self.creditTextBx,
                                  self.creditTextBy, self.creditTextCx, self.creditTextCy};
    for (int32_t n = 0; n < 6; n++) EXPECT_EQ(RealOf(positions[n]), fourThree[n]) << n;
    EXPECT_EQ(RealOf(self.splashDithFrame), 11);
    global.disp4x3 = -1;
    StartDrawTrace();
    Frame();
    const double column[] = {80, 100, 80, 150, 80, 190};
    for (int32_t n = 0; n < 6; n++) EXPECT_EQ(RealOf(positions[n]), column[n]) << n;

    // The first credit's two lines end where its handle begins, 20 pixels down, in the font.
    double name[4] = {}, handle[4] = {};
    for (const TracedCall& call : Named(draw_trace::g_calls, "draw_text")) {
        if (call.args[0] != 80) continue;
        if (call.args[1] == 100) BoxOf(call, &name[0], &name[1], &name[2], &name[3]);
        if (call.args[1] == 120) BoxOf(call, &handle[0], &handle[1], &handle[2], &handle[3]);
    }
    EXPECT_GT(name[3], 100);
    EXPECT_LE(name[3], handle[1]) << "the name runs into its handle";
}

} // namespace
