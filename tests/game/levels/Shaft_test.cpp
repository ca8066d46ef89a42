// The well as the game draws it: a Cavern level laid by the builder as the player falls,
// read back from the game image on the real device.
#include "game/levels/LevelsFixture.h"

#include "Files/Graphics/Surface.h"
#include "Platform/MemoryManager.h"

#include <cstring>

namespace {

using namespace game;

class ShaftTest : public GameFixture {};

uint32_t Pixel(int32_t px, int32_t py)
{
    uint8_t* pixels = Surface_ReadPixels(int32_t(RealOf(application_surface)), px, py, 1, 1);
    uint32_t rgba = 0;
    if (pixels) std::memcpy(&rgba, pixels, 4);
    Memory_Free(pixels);
    return rgba;
}

// The view stands over the well from the level's top (the cameras that follow the player
// are another subsystem's), where the lead-in lies open between the walls: on every row of
// the image both walls are drawn, and the shaft between them is open on most rows.
TEST_F(ShaftTest, TheGameImageShowsTheWellsWallsAndItsOpenShaft)
{
    global.area = 1;
    global.level = 1;
    global.firstBoot = 2;
    global.playStyle = 0;
    global.pugMember = 0;
    CallNamed("random_set_seed", {66});
    GoToRoom(rmMain);
    constexpr double kViewX = 168;
    CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), kViewX, 0});
    ASSERT_TRUE(harness->Step(30));
    kit::g_Self = caller;
    EXPECT_GT(RealOf(instance_number(objWall_n)), 20) << "the builder laid the level";
    const int32_t height = int32_t(RealOf(__view_get(3, 0)));
    // Screen columns of the left wall (x 160 to 175), the right one (320 to 335) and the middle.
    const int32_t left = int32_t(164 - kViewX), right = int32_t(324 - kViewX), middle = int32_t(240 - kViewX);
    const uint32_t open = Pixel(middle, 8);
    ASSERT_NE(Pixel(left, 8), open);
    int wallRows = 0, openRows = 0, rows = 0;
    for (int32_t py = 0; py < height; py += 4, ++rows) {
        wallRows += Pixel(left, py) != open && Pixel(right, py) != open;
        openRows += Pixel(middle, py) == open;
    }
    EXPECT_EQ(wallRows, rows);
    EXPECT_GT(openRows, rows / 2);
    EXPECT_LT(openRows, rows) << "the start chunk's blocks lie in the shaft";
}

} // namespace
