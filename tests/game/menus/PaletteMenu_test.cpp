// The palette menu through the real controller, driven by gamepad 0: steps through the
// unlocked palettes with wrap and save, the auto-repeat of a held key, the neighbours drawn
// for short and long lists, and the way back to the pause menu.
#include "game/menus/MenusFixture.h"
#include "game/player/DrawTrace.h"

namespace palette_menu_test {

using namespace game;

class PaletteMenuTest : public MenusFixture {
protected:
    void OpenPalettes(double unlocked)
    {
        global.shaderArUnlocked = unlocked;
        global.shaderType = 0;
        global.noControl = 0;
        global.pauseInput = 1;
        Frames();
        ASSERT_TRUE(global.isPaused);
        for (int32_t taps = 0; taps < 8 && RealOf(of.cursorAt(Menu("objPauseMenu"))) != 3; taps++) Tap(kRight);
        Tap(kConfirm);
        ASSERT_NE(Menu("ShaderMenu"), kNoMenu);
        g_soundPlayOLCalls.clear();
    }
    static double Palette() { return RealOf(global.shaderType); }
};

// Right past the last unlocked palette gives the first, left from the first the last,
// each saved at once with sound 338; left and right together step there and back.
TEST_F(PaletteMenuTest, StepsWrapOverTheUnlockedPalettesAndSave)
{
    GoToRoom(rmMenu);
    OpenPalettes(2);
    const struct {
        uint16_t buttons;
        double palette, powanx;
    } steps[] = {{kRight, 1, 4}, {kRight, 2, 4}, {kRight, 0, 4}, {kLeft, 2, -4}, {kLeft | kRight, 2, -4}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.buttons);
        pads.users[0].state.buttons = step.buttons;
        Frames();
        pads.users[0].state.buttons = 0;
        EXPECT_EQ(Palette(), step.palette);
        EXPECT_EQ(RealOf(of.powanx(Menu("ShaderMenu"))), step.powanx);
        EXPECT_NE(SaveText().find("[stats]\r\nshader=\"" + std::to_string(int32_t(step.palette)) + ".000000\""),
                  std::string::npos);
        Frames();
    }
    EXPECT_EQ(Sounds(), std::vector<double>(6, 338)) << "twice for left and right together";
    EXPECT_EQ(RealOf(of.cursorAt(Menu("ShaderMenu"))), 0);
    ExpectNoError();
}

// A held key steps on its 1st, 30th, 38th and 46th frames; a frame let go restarts the
// count; a hold that turns from left to right keeps the count.
TEST_F(PaletteMenuTest, AHeldKeyRepeatsAfterThirtyFramesThenEveryEight)
{
    GoToRoom(rmMenu);
    OpenPalettes(37);
    const auto hold = [this](uint16_t buttons, int32_t frames) {
        std::vector<int32_t> stepped;
        pads.users[0].state.buttons = buttons;
        for (int32_t frame = 1; frame <= frames; frame++) {
            const double before = Palette();
            Frames();
            if (Palette() != before) stepped.push_back(frame);
        }
        pads.users[0].state.buttons = 0;
        Frames();
        return stepped;
    };
    EXPECT_EQ(hold(kRight, 46), (std::vector<int32_t>{1, 30, 38, 46}));
    EXPECT_EQ(Palette(), 4);
    EXPECT_EQ(hold(kLeft, 30), (std::vector<int32_t>{1, 30}));
    EXPECT_EQ(Palette(), 2);
    EXPECT_EQ(hold(kLeft | kRight, 40), (std::vector<int32_t>{})) << "both held: no repeat";

    pads.users[0].state.buttons = kLeft;
    Frames(20);
    EXPECT_EQ(RealOf(of.buttonHold(Menu("ShaderMenu"))), -20);
    pads.users[0].state.buttons = kRight;
    Frames();
    EXPECT_EQ(RealOf(of.buttonHold(Menu("ShaderMenu"))), -19) << "the press steps, the count climbs from -20";
    pads.users[0].state.buttons = 0;
    Frames();
    EXPECT_EQ(RealOf(of.buttonHold(Menu("ShaderMenu"))), 0);
    ExpectNoError();
}

// The chosen palette's neighbours: one each way while three or fewer are unlocked (its
// own label with one, the other palette both ways with two), two each way from four on.
TEST_F(PaletteMenuTest, TheNeighboursFollowTheUnlockedCount)
{
    GoToRoom(rmMenu);
    const struct {
        double unlocked;
        std::vector<std::string> labels; // next, second next, previous, second previous
    } lists[] = {
        {0, {"0.QUORVANE", "", "0.QUORVANE", ""}},
        {1, {"1.", "", "1.", ""}},
        {2, {"1.", "", "2.", ""}},
        {3, {"1.", "2.", "3.", "2."}},
        {4, {"1.", "2.", "4.", "3."}},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.unlocked);
        OpenPalettes(list.unlocked);
        const int32_t menu = Menu("ShaderMenu");
        Frames(5);
        StartDrawTrace();
        Frames();
        const double x = RealOf(of.shaderTextx(menu)), y = RealOf(of.shaderTexty(menu));
        const double offsets[][2] = {{10, 12}, {18, 20}, {-10, -12}, {-18, -20}};
        for (size_t n = 0; n < 4; n++) {
            std::string drawn;
            for (const TracedCall& call : Named(TracedBy(menu), "draw_text")) {
                if (call.args[0] == x + offsets[n][0] && call.args[1] == y + offsets[n][1]) drawn = call.text;
            }
            EXPECT_EQ(drawn.substr(0, list.labels[n].size()), list.labels[n]) << n;
            if (list.labels[n].empty()) {
                EXPECT_EQ(drawn, "") << n;
            }
        }
        Tap(kCancel);
        global.pauseInput = 1;
        Frames();
        ASSERT_FALSE(global.isPaused);
    }
    ExpectNoError();
}

// Confirm and cancel go back to the pause menu's palette item with sound 318; the pause
// key closes it silently.
TEST_F(PaletteMenuTest, TheWaysOut)
{
    GoToRoom(rmMenu);
    for (const uint16_t buttons : {kConfirm, kCancel, uint16_t(kConfirm | kCancel)}) {
        SCOPED_TRACE(buttons);
        OpenPalettes(3);
        Tap(buttons);
        EXPECT_EQ(Count("ShaderMenu"), 0u);
        ASSERT_EQ(Count("objPauseMenu"), 1u);
        EXPECT_EQ(RealOf(of.cursorAt(Menu("objPauseMenu"))), 3);
        EXPECT_EQ(Sounds(), std::vector<double>{318});
        Tap(kCancel);
        ASSERT_FALSE(global.isPaused);
    }
    OpenPalettes(3);
    global.pauseInput = 1;
    Frames();
    EXPECT_FALSE(global.isPaused);
    EXPECT_EQ(Count("ShaderMenu") + Count("objPauseMenu"), 0u);
    EXPECT_TRUE(Sounds().empty());
    ExpectNoError();
}

} // namespace palette_menu_test
