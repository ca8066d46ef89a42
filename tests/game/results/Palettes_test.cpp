// The palette list as the game's start builds it.
#include "game/GameFixture.h"

namespace {

using namespace game;

class PalettesTest : public GameFixture {};

TEST_F(PalettesTest, TheList)
{
    EXPECT_EQ(RealOf(global.shaderArMax), 37);
    EXPECT_EQ(RealOf(global.shaderArUnlocked), 0);
    const struct {
        int32_t row;
        double shader;
        const char* name;
    } rows[] = {{0, 0, "QUORVANE"}, {9, 45, "GRAYSCALE"}, {10, 28, "1BIT"}, {31, 30, "SEPIA"}, {37, 54, "HELL"}};
    for (const auto& r : rows) {
        EXPECT_EQ(RealOf(global.shaderAr(r.row, 0)), r.shader) << r.row;
        EXPECT_EQ(TextOf(global.shaderAr(r.row, 1)), r.name) << r.row;
    }
    global.shaderArUnlocked = 5;
    scrShaderListInit();
    EXPECT_EQ(RealOf(global.shaderArUnlocked), 0);
    EXPECT_EQ(RealOf(self.i), 37);
}

} // namespace
