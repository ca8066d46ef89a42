// The palette list as the game's start builds it.
#include "game/GameFixture.h"

#include "Files/IO/Win32/SaveArea.h"

#include <filesystem>

namespace {

using namespace game;

class PalettesTest : public GameFixture {};

TEST_F(PalettesTest, TheList)
{
    // This is the index of the last row, not the number of rows: rows run from 0 to 37, and row 37
    // is read below.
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
    // A non-zero count goes in first, so the 0 expected afterwards can only come from building the
    // list again.
    global.shaderArUnlocked = 5;
    scrShaderListInit();
    EXPECT_EQ(RealOf(global.shaderArUnlocked), 0);
    EXPECT_EQ(RealOf(self.i), 37);
}

// The switch steps through the unlocked palettes, back to the first, and saves each step.
TEST_F(PalettesTest, TheToggleWrapsAtTheLastUnlockedPaletteAndSaves)
{
    const std::filesystem::path save = std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini";
    const struct {
        double unlocked, before, after;
    } cases[] = {{0, 0, 0}, {3, 2, 3}, {3, 3, 0}, {3, 9, 0}};
    // With 3 unlocked, 2 steps to 3, while 3 and the out-of-range 9 both return to 0. With none
    // unlocked, 0 wraps onto itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Without the file, a toggle that saved nothing reads back as the default -1. A file left
        // from the third case would already hold the 0 that the fourth expects.
        std::filesystem::remove(save);
        global.shaderArUnlocked = c.unlocked;
        global.shaderType = c.before;
        scrShaderToggle();
        EXPECT_EQ(RealOf(global.shaderType), c.after);
        ini_open("save.ini");
        EXPECT_EQ(RealOf(ini_read_real("stats", "shader", -1)), c.after);
        ini_close();
    }
}

} // namespace
