// The player's debug keys pressed on the window: dead without the debug switch, and each
// shortcut with it (areas, levels, rooms, pickups, the refill and the hit).
#include "game/player/PlayerFixture.h"

namespace debug_keys_test {

using namespace game;
using Calls = std::vector<std::vector<double>>;

// The fixture starts with the debug switch on, and its helpers inject keys into the harness and
// step real frames, so a shortcut runs through the player's own key events. The tests then read
// the globals, the room, the instances and the recorded calls. Where the state right after a
// shortcut matters they use Down alone, because a full Press runs two more frames.
class PlayerDebugKeysTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        global.debugMode = 1;
        global.area = 2;
        global.level = 3;
        // Drops the calls recorded during setup, since the tests compare whole call lists and the
        // first entries by index.
        ClearCalls();
    }

    // A key injected between frames reaches the key events of the second frame after.
    void Down(uint8_t key)
    {
        harness->KeyDown(key);
        Step(2);
    }
    void Up(uint8_t key)
    {
        harness->KeyUp(key);
        Step(2);
    }
    // Takes four frames, two for the press and two for the release, so keys pressed in a loop do
    // not overlap.
    void Press(uint8_t key)
    {
        Down(key);
        Up(key);
    }
};

TEST_F(PlayerDebugKeysTest, WithoutTheSwitchNoKeyDoesAnything)
{
    global.debugMode = 0;
    // A level key below sets the language to "english", so the start must be another value for a
    // change to show.
    global.globalLanguage = "french";
    // These are all the keys the other tests use, pressed in one running game, so the checks after
    // the loop cover their summed effect.
    for (uint8_t key : {'0', '1', '2', '3', '4', '5', '7', 'C', 'M', 'T', 'U', 'Y'}) Press(key);
    EXPECT_TRUE(g_scrNextLevelCalls.empty());
    EXPECT_EQ(harness->Room(), rmMain);
    EXPECT_EQ(RealOf(global.playerHp), 4);
    EXPECT_EQ(RealOf(global.playerDamaged), 0);
    EXPECT_EQ(RealOf(global.ammo), 8);
    EXPECT_EQ(RealOf(global.currency), 0);
    EXPECT_EQ(TextOf(global.globalLanguage), "french");
    EXPECT_EQ(Count(boxFlash), 0);
    EXPECT_EQ(Count(GunModule), 0);
    ExpectNoError();
}

TEST_F(PlayerDebugKeysTest, TheLevelKeys)
{
    global.globalLanguage = "french";
    for (uint8_t key : {'1', '2', '3', '4', '5', 'M'}) Press(key);
    EXPECT_EQ(g_scrNextLevelCalls, (Calls{{1}, {2}, {3}, {4}, {5}, {0}}));
    EXPECT_EQ(TextOf(global.globalLanguage), "english");
    ExpectNoError();
}

TEST_F(PlayerDebugKeysTest, YGoesToTheResultScreenOutsideTheLastArea)
{
    // The area where Y does nothing comes first, because the second press leaves the room.
    global.area = 5;
    Press('Y');
    EXPECT_EQ(harness->Room(), rmMain);
    global.area = 0;
    Down('Y');
    // The room change shows one frame after the two that the key itself needs.
    Step();
    EXPECT_EQ(harness->Room(), rmResult);
    ExpectNoError();
}

TEST_F(PlayerDebugKeysTest, SevenGoesToTheEndOfTheDemo)
{
    Down('7');
    Step();
    EXPECT_EQ(harness->Room(), rmEndOfDemo);
    ExpectNoError();
}

TEST_F(PlayerDebugKeysTest, ThePickupKeys)
{
    Down('C');
    const std::vector<int32_t> flashes = harness->Instances("boxFlash");
    ASSERT_EQ(flashes.size(), 1u);
    // Made at (0, 0), the flash keeps to the middle of the view.
    EXPECT_EQ(harness->InstanceVariable(flashes[0], "x").real, RealOf(__view_get(0, 0)) + 80);
    EXPECT_EQ(harness->InstanceVariable(flashes[0], "y").real, 0);
    Up('C');
    Down('T');
    const std::vector<int32_t> modules = harness->Instances("GunModule");
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(harness->InstanceVariable(modules[0], "x").real, RealOf(x));
    EXPECT_EQ(harness->InstanceVariable(modules[0], "y").real, RealOf(y) - 16);
    ExpectNoError();
}

TEST_F(PlayerDebugKeysTest, URefillsEverythingAndHeals)
{
    // The odd starting values tell setting from adding: ammo goes from 8 to 10 and stammo from 3
    // to 10, while currency goes from 5 to 5 + 10000 = 10005.
    global.ammo = 8;
    global.stammo = 3;
    global.playerHp = 1;
    global.currency = 5;
    global.gameGem = 6;
    global.gemStreak = 7;
    of.gemStreakAscend(caller->m_id) = 9;
    Down('U');
    EXPECT_EQ(RealOf(global.oxygen), 200);
    EXPECT_EQ(RealOf(global.ammo), 10);
    EXPECT_EQ(RealOf(global.stammo), 10);
    EXPECT_EQ(RealOf(self.getAmount), 10000);
    EXPECT_EQ(RealOf(global.currency), 10005);
    EXPECT_EQ(RealOf(global.gameGem), 10006);
    EXPECT_EQ(RealOf(global.gemStreak), 10007);
    EXPECT_EQ(RealOf(global.gemStreakTimer), 300);
    EXPECT_EQ(RealOf(of.gemStreakAscend(caller->m_id)), 2) << "from 0, an eighth of the way up in the frame's draw";
    EXPECT_EQ(RealOf(global.playerHp), 3);
    ASSERT_GE(g_soundPlayCalls.size(), 2u);
    EXPECT_EQ(g_soundPlayCalls[0], (std::vector<double>{167, 10, 0, 1}));
    EXPECT_EQ(g_soundPlayCalls[1], (std::vector<double>{3, 90, 0, 1})) << "the heal's";
    EXPECT_EQ(g_scrFxNolCalls, (Calls{{105, 0.8}}));
    ExpectNoError();
}

TEST_F(PlayerDebugKeysTest, ZeroIsAHitThatTakesAllHealth)
{
    Down('0');
    // The hit of 100 is taken from the starting 4, and health is not held at zero: 4 - 100 = -96.
    EXPECT_EQ(RealOf(global.playerHp), -96);
    EXPECT_EQ(RealOf(global.playerDamaged), 1);
    EXPECT_EQ(RealOf(self.pdmg), 100);
    EXPECT_EQ(RealOf(self.ysp), -2.7) << "no vertical push: the default bounce";
    ExpectNoError();
}

} // namespace
