// The play menu in its room, driven by gamepad 0: the row scrolling to the saved style,
// locked styles, the hard-mode switch, the ends of the row, and the start of the run.
#include "game/menus/MenusFixture.h"
#include "game/player/DrawTrace.h"

#include <algorithm>

namespace play_menu_test {

using namespace game;

// Each test picks its globals, opens the menu through Enter, steps frames with pad 0 pressed or
// idle, then reads the menu instance back through `of`. The saved style is written before the room
// change, because the menu takes its cursor from it on entry. Sounds, style updates and level
// starts collect in shared recorders, so a test clears them just before the step it judges.
class PlayMenuTest : public MenusFixture {
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        global.styleUnlock = 4;
        global.hardUnlocked = -1;
        global.hardMode = -1;
    }
    void Enter(double savedStyle)
    {
        global.playStyle = savedStyle;
        GoToRoom(rmPlayMenu);
        menu = Menu("PlayMenu");
        ASSERT_NE(menu, kNoMenu);
        g_soundPlayOLCalls.clear();
        g_styleUpdateCalls.clear();
    }
    double Cursor() { return RealOf(of.cursorAt(menu)); }
    double Smooth() { return RealOf(of.smoothx(menu)); }

    int32_t menu = kNoMenu;
};

TEST_F(PlayMenuTest, TheRowGlidesToTheSavedStyleAsTheSceneSlidesIn)
{
    Enter(3);
    EXPECT_EQ(Cursor(), 3);
    std::vector<double> glide, slide;
    for (int32_t frame = 0; frame < 40; frame++) {
        // Sampled before the step, so glide[n] is the position after n frames and the last entry
        // is the one after 39.
        glide.push_back(Smooth());
        slide.push_back(RealOf(of.yall(menu)));
        Frames();
    }
    EXPECT_EQ(glide[0], 0) << "the room starts after the frame that asked for it";
    EXPECT_NEAR(glide[1], 144 / 5.0, 1e-9) << "a fifth of the way in the room's first Draw";
    EXPECT_TRUE(std::is_sorted(glide.begin(), glide.end()));
    // Easing by a fraction never lands exactly, so this equality rests on the snap. If each frame
    // covers a fifth of what is left, 144 * 0.8^n falls below 1 at n = 23, well inside the loop.
    EXPECT_EQ(glide.back(), 144) << "snapped once within a pixel";
    EXPECT_TRUE(std::is_sorted(slide.begin(), slide.end()));
    EXPECT_LT(slide.back(), 0);
    Frames(40);
    EXPECT_EQ(RealOf(of.yall(menu)), 0);
    const double tiley = RealOf(of.tiley(menu));
    EXPECT_TRUE(tiley > -16 && tiley <= 0) << tiley;
    ExpectNoError();
}

TEST_F(PlayMenuTest, ALockedStyleShowsTheLockAndRefusesTheConfirm)
{
    // The value is the highest open style, not a count: with 1, styles 0 and 1 draw their own
    // sprites and the other three draw 43.
    global.styleUnlock = 1;
    Enter(0);
    Tap(kRight);
    Tap(kRight);
    ASSERT_EQ(Cursor(), 2);
    StartDrawTrace();
    Frames();
    std::vector<double> row;
    for (const TracedCall& call : Named(TracedBy(menu), "draw_sprite"))
        if (call.args[0] == 27 || call.args[0] == 25 || call.args[0] == 43) row.push_back(call.args[0]);
    EXPECT_EQ(row, (std::vector<double>{27, 25, 43, 43, 43}));
    // The two taps above made the cursor move, so their sounds must not count against the refused
    // confirm.
    g_soundPlayOLCalls.clear();
    Tap(kConfirm);
    EXPECT_EQ(RealOf(of.selected(menu)), 0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(SaveText(), "");
    EXPECT_EQ(RealOf(global.playStyle), 0);
    ExpectNoError();
}

// Left past the first style switches hard mode when it is unlocked; otherwise it only
// nudges the row, or repeats the switch's sound when the saved mode is on.
TEST_F(PlayMenuTest, TheHardModeSwitchAndTheEndsOfTheRow)
{
    // The last two rows are the locked ones: the mode stays as it was, and only the sound tells a
    // saved mode that is on (320) from one that is off (333).
    const struct {
        double unlocked, modeBefore, modeAfter, sound;
    } cases[] = {{1, -1, 1, 320}, {1, 1, -1, 333}, {-1, -1, -1, 333}, {-1, 1, 1, 320}};
    Enter(0);
    for (const auto& c : cases) {
        // Gives each row its own number in a failure message: 9, 11, -11 and -9.
        SCOPED_TRACE(c.unlocked * 10 + c.modeBefore);
        global.hardUnlocked = c.unlocked;
        global.hardMode = c.modeBefore;
        const Value smokeBefore = instance_number(fxSmoke);
        const double smooth = Smooth();
        g_soundPlayOLCalls.clear();
        g_styleUpdateCalls.clear();
        pads.users[0].state.buttons = kLeft;
        Frames();
        pads.users[0].state.buttons = 0;
        EXPECT_EQ(Cursor(), 0);
        EXPECT_EQ(RealOf(global.hardMode), c.modeAfter);
        EXPECT_EQ(Sounds(), std::vector<double>{c.sound});
        EXPECT_EQ(instance_number(fxSmoke) > smokeBefore, c.sound == 320) << "smoke only as the mode goes on";
        EXPECT_EQ(g_styleUpdateCalls, std::vector<std::vector<double>>{{0}});
        EXPECT_LT(Smooth(), smooth + 1e-9) << "nudged right and easing back";
        // Lets the row settle, so the next row's nudge is measured from rest.
        Frames(30);
    }
    // The other end: the cursor stays on the last style.
    global.hardMode = -1;
    // Four taps go from style 0 to style 4; the fifth, below, is the one refused.
    for (int32_t press = 0; press < 4; press++) Tap(kRight);
    g_soundPlayOLCalls.clear();
    Tap(kRight);
    EXPECT_EQ(Cursor(), 4);
    EXPECT_EQ(Sounds(), std::vector<double>{333});
    EXPECT_EQ(RealOf(global.playerHpMax), 4) << "the highlighted style's start values";
    ExpectNoError();
}

TEST_F(PlayMenuTest, AConfirmSavesTheChoiceAndStartsTheRunSixtyFourFramesLater)
{
    global.hardUnlocked = 1;
    Enter(0);
    // The cursor goes 0, 1, 2, 1, ending on a style other than the saved 0, so the save checks
    // can't pass on the old value.
    Tap(kRight);
    Tap(kRight);
    Tap(kLeft);
    ASSERT_EQ(Cursor(), 1);
    global.hardMode = 1;
    g_soundPlayOLCalls.clear();
    g_scrNextLevelCalls.clear();

    pads.users[0].state.buttons = kConfirm;
    Frames();
    pads.users[0].state.buttons = 0;
    ASSERT_EQ(RealOf(of.selected(menu)), 1);
    EXPECT_EQ(RealOf(global.playStyle), 1);
    EXPECT_EQ(Sounds(), std::vector<double>{332});
    const std::string save = SaveText();
    EXPECT_NE(save.find("[stats]\r\nstyle=\"1.000000\""), std::string::npos) << save;
    EXPECT_NE(save.find("[option]\r\nhardMode=\"1.000000\""), std::string::npos) << save;
    EXPECT_EQ(RealOf(instance_number(parentMovingFx)), 1) << "the confirm's effect";

    for (int32_t frame = 1; frame < 64; frame++) {
        // Odd frames press left and confirm in turn (1 left, 3 confirm, 5 left) and even frames
        // release, making each a fresh press. The confirm of frame 63 is still held during the
        // last step.
        if (frame % 2) pads.users[0].state.buttons = frame % 4 == 1 ? kLeft : kConfirm;
        else pads.users[0].state.buttons = 0;
        Frames();
        ASSERT_TRUE(g_scrNextLevelCalls.empty()) << "frame N + " << frame;
    }
    EXPECT_EQ(Cursor(), 1) << "input is ignored once a style is chosen";
    EXPECT_EQ(RealOf(of.vdithy(menu)), 320);
    Frames();
    EXPECT_EQ(g_scrNextLevelCalls, std::vector<std::vector<double>>{{1}}) << "frame N + 64";
    EXPECT_EQ(harness->Room(), rmMain);
    EXPECT_EQ(RealOf(global.area), 1);
    EXPECT_EQ(Count("PlayMenu"), 0u);
    ExpectNoError();
}

} // namespace
