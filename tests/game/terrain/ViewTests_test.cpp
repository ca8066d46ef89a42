// scrInView against view 0 of the stand-in's start-up room, moved to (0, 40): 160 x 284.
#include "game/GameFixture.h"

namespace {

using namespace game;

class ViewTestsTest : public GameFixture {};

TEST_F(ViewTestsTest, InsideTheViewBoxWithItsMargins)
{
    CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 0, 40});
    const struct {
        double x, y, marginX, marginTop, marginBottom, inside;
    } cases[] = {
        {80, 100, 0, 0, 0, 1},      {0, 100, 0, 0, 0, 0},       {0.5, 100, 0, 0, 0, 1},
        {160, 100, 0, 0, 0, 0},     {80, 40, 0, 0, 0, 0},       {80, 324, 0, 0, 0, 0},
        {80, 344, 0, -32, 32, 1},   {80, 20, 0, -32, 32, 1},    {80, 7, 0, -32, 32, 0},
        {-20, 150, -32, -160, 160, 1}, {20, 100, 24, 0, 0, 0}, {80, 50, 0, 12, 0, 0},
    };
    for (const auto& c : cases) {
        x = c.x;
        y = c.y;
        EXPECT_EQ(RealOf(scrInView(c.marginX, c.marginTop, c.marginBottom)), c.inside)
            << c.x << ", " << c.y << " with " << c.marginX << ", " << c.marginTop << ", " << c.marginBottom;
        EXPECT_EQ(RealOf(self.marginx), c.marginX);
        EXPECT_EQ(RealOf(self.marginyTop), c.marginTop);
        EXPECT_EQ(RealOf(self.marginyBottom), c.marginBottom);
    }
}

} // namespace
