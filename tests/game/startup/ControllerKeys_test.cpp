// The controller's keys on the stand-in: the keyboard flags that the player's control
// script reads, one pause request per step, and the debug keys behind the debug switch.
#include "game/GameFixture.h"

#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Win32/MainWindow.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace game;

// The controller's keyboard flags.
struct Flags {
    // Held flags last as long as the key is down, while pressed and released are pulses that stay
    // set until cleared. Only up has a release pulse. The tests fill this struct by position, so
    // the field order must match Read and every expected value.
    double leftHeld, leftPressed, rightHeld, rightPressed, upHeld, upPressed, upReleased;
    // Comparing the whole struct makes a test fail on a flag that was set unexpectedly, not just
    // on the one under test.
    bool operator==(const Flags&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Flags.
void PrintTo(const Flags& f, std::ostream* out)
{
    *out << "left " << f.leftHeld << "/" << f.leftPressed << " right " << f.rightHeld << "/" << f.rightPressed
         << " up " << f.upHeld << "/" << f.upPressed << "/" << f.upReleased;
}

class ControllerKeysTest : public GameFixture {
protected:
    // A key injected between frames reaches the key events of the second frame after.
    void Down(uint8_t key)
    {
        harness->KeyDown(key);
        // A failed ASSERT returns from this helper only, and the calling test carries on. The
        // macro also requires the helper to return void.
        ASSERT_TRUE(harness->Step(2));
    }
    void Up(uint8_t key)
    {
        harness->KeyUp(key);
        ASSERT_TRUE(harness->Step(2));
    }
    void Press(uint8_t key)
    {
        // The full press and release takes four frames and leaves the key up, so the next Press of
        // the same key is a new press.
        Down(key);
        Up(key);
    }

    Flags Read()
    {
        return {RealOf(self.vkLeftHeld),  RealOf(self.vkLeftPressed), RealOf(self.vkRightHeld),
                RealOf(self.vkRightPressed), RealOf(self.vkUpHeld),   RealOf(self.vkUpPressed),
                RealOf(self.vkUpReleased)};
    }
    // What the control script does once it has read the pulses.
    void ReadPulses()
    {
        // The held flags are left alone because they follow the key itself and must survive the
        // read.
        self.vkLeftPressed = 0;
        self.vkRightPressed = 0;
        self.vkUpPressed = 0;
        self.vkUpReleased = 0;
    }

    static std::string SaveText()
    {
        // If save.ini does not exist the result is an empty string, so a search in it finds
        // nothing instead of failing.
        std::ifstream in(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ControllerKeysTest, TheKeysSetTheFlagsThatTheControlScriptReads)
{
    ASSERT_EQ(Read(), (Flags{0, 0, 0, 0, 0, 0, 0}));
    Down(vk_left);
    EXPECT_EQ(Read(), (Flags{1, 1, 0, 0, 0, 0, 0}));
    ReadPulses();
    // With the key still down, three more steps must not raise the cleared pulse again.
    ASSERT_TRUE(harness->Step(3));
    EXPECT_EQ(Read(), (Flags{1, 0, 0, 0, 0, 0, 0})) << "pressed only in the step of the press";
    Down(vk_right);
    EXPECT_EQ(Read(), (Flags{1, 0, 1, 1, 0, 0, 0})) << "both held";
    ReadPulses();
    Up(vk_right);
    EXPECT_EQ(Read(), (Flags{1, 0, 0, 0, 0, 0, 0})) << "left still held";
    Up(vk_left);
    Down(vk_shift);
    EXPECT_EQ(Read(), (Flags{0, 0, 0, 0, 1, 1, 0}));
    ReadPulses();
    Up(vk_shift);
    EXPECT_EQ(Read(), (Flags{0, 0, 0, 0, 0, 0, 1})) << "the release in the same step";
}

TEST_F(ControllerKeysTest, EscapeAndEnterTogetherToggleOnce)
{
    GoToRoom(rmMain);
    global.noControl = 0;
    global.dUpRel = 1;
    // Both keys go down before any step, so they arrive together. Two separate requests would
    // toggle the pause on and off again, and isPaused would end up false. The step after the first
    // check would expose a late second toggle.
    harness->KeyDown(vk_escape);
    harness->KeyDown(vk_enter);
    ASSERT_TRUE(harness->Step(3));
    EXPECT_TRUE(bool(global.isPaused));
    ASSERT_TRUE(harness->Step(1));
    EXPECT_TRUE(bool(global.isPaused)) << "one request";
    harness->KeyUp(vk_escape);
    harness->KeyUp(vk_enter);

    GoToRoom(rmMenu);
    global.isPaused = 0;
    global.noControl = 0;
    Press(vk_backspace);
    ASSERT_TRUE(harness->Step(1));
    EXPECT_FALSE(bool(global.isPaused)) << "backspace is Android's";
}

TEST_F(ControllerKeysTest, DebugKeysDoNothingWithoutTheDebugSwitch)
{
    GoToRoom(rmMenu);
    const double music = RealOf(global.OLchannel[5]);
    // Fixes the track in advance, so that the later check for playing music cannot pass on some
    // other sound.
    ASSERT_EQ(music, 193);
    const bool fullscreen = Window_GetFullscreen();
    const double fourThree = RealOf(global.disp4x3);
    // Zeroed so that a window size requested by L would show up as a nonzero width.
    g_DisplayRequestWidth = g_DisplayRequestHeight = 0;
    for (uint8_t key : {'Z', 'R', 'P', 'L', 'G'}) Press(key);
    EXPECT_EQ(RealOf(global.noBgm), -1);
    EXPECT_EQ(RealOf(audio_is_playing(music)), 1);
    EXPECT_EQ(SaveText().find("nobgm"), std::string::npos);
    EXPECT_EQ(harness->Room(), rmMenu);
    EXPECT_EQ(Window_GetFullscreen(), fullscreen);
    EXPECT_EQ(RealOf(global.disp4x3), fourThree);
    EXPECT_EQ(g_DisplayRequestWidth, 0);
    EXPECT_EQ(RealOf(global.toggleGuncut), 1);
}

class DebugKeysTest : public ControllerKeysTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because GoToRoom needs a running game. The debug switch is
        // set last, after the room change.
        ControllerKeysTest::SetUp();
        GoToRoom(rmMenu);
        global.debugMode = 1;
    }
};

TEST_F(DebugKeysTest, ZTurnsTheMusicOffAndOnAndSavesIt)
{
    ASSERT_EQ(RealOf(global.noBgm), -1);
    ASSERT_EQ(RealOf(audio_is_playing(193)), 1);
    // The switch flips between -1 and 1, never 0, and the ini file stores it as quoted text with
    // six decimals; the searches below match that exact form.
    Press('Z');
    EXPECT_EQ(RealOf(global.noBgm), 1);
    EXPECT_EQ(RealOf(audio_is_playing(193)), 0);
    EXPECT_NE(SaveText().find("nobgm=\"1.000000\""), std::string::npos) << SaveText();
    Press('Z');
    EXPECT_EQ(RealOf(global.noBgm), -1);
    EXPECT_EQ(RealOf(audio_is_playing(193)), 1) << "the same track again";
    EXPECT_NE(SaveText().find("nobgm=\"-1.000000\""), std::string::npos) << SaveText();
}

TEST_F(DebugKeysTest, RResetsToTheSurface)
{
    GoToRoom(rmMain);
    // Nonzero values make the reset to 0 visible.
    global.area = 2;
    global.level = 3;
    global.debugMode = 1;
    // Taken before the key press, since the count already includes earlier initialisations; R must
    // add exactly one.
    const double initialised = RealOf(global.initTimes);
    Press('R');
    EXPECT_EQ(harness->Room(), rmMenu);
    EXPECT_EQ(RealOf(global.area), 0);
    EXPECT_EQ(RealOf(global.level), 0);
    EXPECT_EQ(RealOf(global.initTimes), initialised + 1);
}

TEST_F(DebugKeysTest, PSwitchesFullScreen)
{
    // The starting state is read rather than assumed; the second press must bring it back.
    const bool before = Window_GetFullscreen();
    Press('P');
    EXPECT_NE(Window_GetFullscreen(), before);
    Press('P');
    EXPECT_EQ(Window_GetFullscreen(), before);
}

// The headless desktop is 1920 x 1080; view 0 shows 160 x 284 at the desktop's scale 2,
// so the window of the view alone is centred by subtracting its unscaled size.
TEST_F(DebugKeysTest, LSwitchesTheFourThreeWindow)
{
    ASSERT_EQ(RealOf(global.pcDispScale), 2);
    // At scale 2 the 4:3 window is 380 x 284 doubled, 760 x 568, with its corner at 580, 256. The
    // view alone is 320 x 568 at 800, 256. The last row starts from 0, which has no opposite sign:
    // it stays 0 and gets the window of the view alone.
    const struct {
        double before, after;
        int32_t width, height, x, y;
    } cases[] = {
        {-1, 1, 760, 568, 960 - 380, 540 - 284},
        {1, -1, 320, 568, 960 - 160, 540 - 284},
        {0, 0, 320, 568, 960 - 160, 540 - 284},
    };
    for (const auto& c : cases) {
        global.disp4x3 = c.before;
        // Marker values that no real window has: they become 760 and 568 when L switches to 4:3,
        // and remain 1 and 2 otherwise.
        global.windowWidth = 1;
        global.windowHeight = 2;
        Press('L');
        EXPECT_EQ(RealOf(global.disp4x3), c.after);
        EXPECT_EQ(g_DisplayRequestWidth, c.width) << c.before;
        EXPECT_EQ(g_DisplayRequestHeight, c.height) << c.before;
        EXPECT_EQ(Window_GetX(), c.x) << c.before;
        EXPECT_EQ(Window_GetY(), c.y) << c.before;
        EXPECT_EQ(RealOf(global.windowWidth), c.after == 1 ? 760 : 1) << "kept off the 4:3 window";
        EXPECT_EQ(RealOf(global.windowHeight), c.after == 1 ? 568 : 2);
    }
    // Off the desktop the key must leave the layout at -1, even with the debug switch on.
    global.isPC = 0;
    global.disp4x3 = -1;
    Press('L');
    EXPECT_EQ(RealOf(global.disp4x3), -1) << "the desktop's only";
}

TEST_F(DebugKeysTest, GSwitchesTheGunshotCutWithATone)
{
    ASSERT_EQ(RealOf(global.toggleGuncut), 1);
    Press('G');
    EXPECT_EQ(RealOf(global.toggleGuncut), -1);
    // Each direction has its own tone, 94 for off and 96 for on, so the channel's value also tells
    // which way the switch went.
    EXPECT_EQ(RealOf(global.OLchannel[8]), 94) << "the off tone on the UI channel";
    Press('G');
    EXPECT_EQ(RealOf(global.toggleGuncut), 1);
    EXPECT_EQ(RealOf(global.OLchannel[8]), 96);
}

} // namespace
