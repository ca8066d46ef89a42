// The 4:3 heads-up display on the real device (GL ES, headless) in the well: the HP fill,
// the gem count's cells and the ammunition gauge change the presented frame where the
// golden lists place them, and nowhere else that is checked.
#include "game/GameFixture.h"

#include <cmath>
#include <cstring>

namespace {

using namespace game;

class HudScreenshotTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        global.showSplash = 0;
        WITH(objInitRm) self.alarm[0] = -1;
        GoToRoom(rmMain);
        ASSERT_TRUE(bool(global.isPC) && bool(global.disp4x3)) << "the desktop's 4:3 window";
        global.showTimer = 0;
        global.ugHave = 0;
    }

    // The frame presented with this state of the display, as opaque RGBA pixels.
    std::vector<uint8_t> Shot(double hp, double gems, double ammo)
    {
        global.playerHp = hp;
        global.playerHpMax = 4;
        global.heartPiece = 0;
        global.heartPieceMax = 4;
        global.currency = gems;
        global.currencyText = gems;
        global.ammo = 8;
        global.stammo = ammo;
        global.pFired = 0;
        // The gauge's cells animate towards their state over a few frames.
        EXPECT_TRUE(harness->Step(8));
        return harness->Screenshot(&width_, &height_);
    }
    // The pixel at GUI (x, y): the GUI layer (160 x 284) lies over the game image in the
    // middle of the window at the window's scale.
    uint32_t At(const std::vector<uint8_t>& shot, double x, double y) const
    {
        const double scale = RealOf(global.windowHeight) / RealOf(global.g_cameraHeight);
        const int32_t wx = int32_t(std::floor((width_ - 160 * scale) / 2 + scale * x));
        const int32_t wy = int32_t(std::floor(scale * y));
        if (wx < 0 || wy < 0 || wx >= width_ || wy >= height_) return 0;
        uint32_t rgba;
        std::memcpy(&rgba, &shot[(size_t(wy) * size_t(width_) + size_t(wx)) * 4], 4);
        return rgba | 0xFF000000u;
    }

    int32_t width_ = 0, height_ = 0;
};

TEST_F(HudScreenshotTest, TheHudDrawsWhereItsGoldenListsPutIt)
{
    const std::vector<uint8_t> full = Shot(4, 1234, 8);
    const std::vector<uint8_t> empty = Shot(0, 0, 0);
    ASSERT_EQ(full.size(), empty.size());
    const struct {
        const char* what;
        double x, y;
        bool changes;
    } points[] = {
        {"the health fill, 80 long from x -98, y 11 to 16", -80, 13, true},
        {"the health fill's end", -20, 13, true},
        {"below the HP gauge", -80, 40, false},
        {"the gem count's first cell, x 212 to 219 from y 13", 215, 17, true},
        {"the gem count's third cell, x 228 to 235", 231, 17, true},
        {"the ammunition cells, x 178 to 185, y 229 up to 46", 181, 120, true},
        {"the bottom cell", 181, 229, true},
        {"the left margin's middle", -60, 150, false},
        {"the right margin beyond the gauge", 240, 150, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(At(full, p.x, p.y) != At(empty, p.x, p.y), p.changes) << p.what;
}

} // namespace
