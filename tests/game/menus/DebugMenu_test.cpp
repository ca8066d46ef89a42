// The debug menu through the real controller, opened by the pause menu's shortcut in debug
// mode and driven by gamepad 0: its silent cursor and missing cancel, each shortcut's
// effect on the run, the pause and save.ini, and where it draws its rows.
#include "game/menus/MenusFixture.h"
#include "game/player/DrawTrace.h"

#include <algorithm>

// The watched effect sounds (tests/game/player/PlayerFixture.cpp).
extern std::vector<std::vector<double>> g_soundPlayCalls;

namespace debug_menu_test {

using namespace game;

const std::vector<double> kDebugSound{167, 10, 0, 1};
const std::vector<std::string> kItems{"back",       "heal 1",      "unlock hard", "next area",
                                      "upgrade",    "gain 10000",  "reset stats", "credit"};

class DebugMenuTest : public MenusFixture {
protected:
    // Paused in debug mode, then left and right held together.
    void OpenDebug()
    {
        global.debugMode = 1;
        global.noControl = 0;
        global.pauseInput = 1;
        Frames();
        ASSERT_TRUE(global.isPaused);
        Tap(kLeft | kRight);
        ASSERT_EQ(Count("objPauseMenu"), 0u);
        ASSERT_NE(Menu("DebugMenu"), kNoMenu);
        g_soundPlayOLCalls.clear();
        g_soundPlayCalls.clear();
    }
    double Cursor(const char* menu) { return RealOf(of.cursorAt(Menu(menu))); }
    void MoveTo(double item)
    {
        for (int32_t taps = 0; taps < 10 && Cursor("DebugMenu") != item; taps++) Tap(kRight);
        ASSERT_EQ(Cursor("DebugMenu"), item);
    }
    // The item chosen with the cursor already there.
    void Choose(double item)
    {
        MoveTo(item);
        g_soundPlayOLCalls.clear();
        g_soundPlayCalls.clear();
        Tap(kConfirm);
    }
    int32_t Controller() const { return harness->Instances("objControlerN")[0]; }
    // The controller plays its own gem-high sound once a streak is high.
    static int32_t DebugSounds()
    {
        return int32_t(std::count(g_soundPlayCalls.begin(), g_soundPlayCalls.end(), kDebugSound));
    }
    static std::string Saved(const std::string& key)
    {
        const std::string save = SaveText();
        const size_t at = save.find(key + "=");
        return at == std::string::npos ? "" : save.substr(at, save.find('\r', at) - at);
    }
    static void WriteSave(const std::string& text)
    {
        std::ofstream(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini", std::ios::binary) << text;
    }
};

// The cursor wraps without a sound; cancel does nothing; back returns to the pause menu
// on its records item, silently too.
TEST_F(DebugMenuTest, TheCursorIsSilentCancelDoesNothingAndBackReturns)
{
    GoToRoom(rmMain);
    OpenDebug();
    const int32_t menu = Menu("DebugMenu");
    EXPECT_EQ(TextOf(of.pauseText(menu)), "DEBUG");
    std::vector<std::string> items;
    for (double item = 0; item <= RealOf(of.maxMenu(menu)); item++) items.push_back(TextOf(of.pauseMenu(menu)[item]));
    EXPECT_EQ(items, kItems);
    EXPECT_EQ(Cursor("DebugMenu"), 0);
    Tap(kLeft);
    EXPECT_EQ(Cursor("DebugMenu"), 7);
    Tap(kRight);
    EXPECT_EQ(Cursor("DebugMenu"), 0);
    Tap(kRight);
    EXPECT_EQ(Cursor("DebugMenu"), 1);
    EXPECT_EQ(RealOf(of.powan(menu)), 0.4) << "the highlight restarts all the same";
    Tap(kCancel);
    EXPECT_EQ(Count("DebugMenu"), 1u);
    EXPECT_TRUE(global.isPaused);
    Choose(0);
    EXPECT_EQ(Count("DebugMenu"), 0u);
    ASSERT_NE(Menu("objPauseMenu"), kNoMenu);
    EXPECT_EQ(Cursor("objPauseMenu"), 4);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(g_soundPlayCalls.empty());
    ExpectNoError();
}

// Heal, unlock and gain act with the debug sound and leave the menu open and the game
// paused; unlock and each gain write save.ini at once.
TEST_F(DebugMenuTest, HealUnlockAndGainKeepTheMenuOpen)
{
    GoToRoom(rmMain);
    global.playerHpMax = 4;
    global.playerHp = 2;
    global.hardUnlocked = -1;
    OpenDebug();
    Choose(1);
    EXPECT_EQ(RealOf(global.playerHp), 3);
    ASSERT_FALSE(g_soundPlayCalls.empty());
    EXPECT_EQ(g_soundPlayCalls[0], kDebugSound) << "then the heal's own";
    Choose(2);
    EXPECT_EQ(RealOf(global.hardUnlocked), 1);
    EXPECT_EQ(Saved("hardUnlocked"), "hardUnlocked=\"1.000000\"");
    EXPECT_EQ(g_soundPlayCalls, std::vector<std::vector<double>>{kDebugSound});

    global.currency = 5;
    global.gameGem = 6;
    global.gemStreak = 7;
    global.gemStreakTimer = 0;
    global.gemStreakTimerStart = 90;
    global.totalGems = 100;
    Choose(5);
    EXPECT_EQ(Saved("gems"), "gems=\"10100.000000\"");
    Tap(kConfirm);
    EXPECT_EQ(DebugSounds(), 2);
    EXPECT_EQ(RealOf(global.currency), 20005);
    EXPECT_EQ(RealOf(global.gameGem), 20006);
    EXPECT_EQ(RealOf(global.gemStreak), 20007);
    EXPECT_EQ(RealOf(global.gemStreakTimer), 90);
    EXPECT_EQ(RealOf(global.totalGems), 20100);
    EXPECT_EQ(Saved("gems"), "gems=\"20100.000000\"");
    EXPECT_EQ(RealOf(of.getAmount(Menu("DebugMenu"))), 10000);
    EXPECT_EQ(Count("DebugMenu"), 1u);
    EXPECT_TRUE(global.isPaused);
    EXPECT_TRUE(Sounds().empty()) << "no menu sound";
    ExpectNoError();
}

// The gem action starts the controller's gem-high indicator from the bottom again.
TEST_F(DebugMenuTest, GainingGemsRestartsTheGemHighIndicator)
{
    GoToRoom(rmMain);
    global.gemStreak = 0;
    OpenDebug();
    MoveTo(5);
    of.gemStreakAscend(Controller()) = 12;
    pads.users[0].state.buttons = kConfirm;
    Frames();
    pads.users[0].state.buttons = 0;
    EXPECT_EQ(RealOf(of.gemStreakAscend(Controller())), 16 / 8.0) << "from 0, eased once by the frame's Draw";
    ExpectNoError();
}

// Next area ends the pause and starts the next area's first level; in the last area
// there is none, and the menu stays with the game paused.
TEST_F(DebugMenuTest, NextAreaGoesToTheNextAreaAndInTheLastStaysPut)
{
    const struct {
        double area, level;
        bool leaves;
    } cases[] = {{0, 0, true}, {2, 3, true}, {4, 1, true}, {5, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        GoToRoom(rmMain);
        global.area = c.area;
        global.level = c.level;
        OpenDebug();
        g_scrNextLevelCalls.clear();
        Choose(3);
        Frames();
        if (c.leaves) {
            EXPECT_EQ(g_scrNextLevelCalls, std::vector<std::vector<double>>{{c.area + 1}});
            EXPECT_EQ(RealOf(global.area), c.area + 1);
            EXPECT_EQ(RealOf(global.level), 1);
            EXPECT_EQ(Count("DebugMenu"), 0u);
            EXPECT_FALSE(global.isPaused);
        } else {
            EXPECT_TRUE(g_scrNextLevelCalls.empty());
            EXPECT_EQ(RealOf(global.area), 5);
            EXPECT_EQ(RealOf(global.level), 2);
            EXPECT_EQ(Count("DebugMenu"), 1u);
            EXPECT_TRUE(global.isPaused);
            global.pauseInput = 1;
            Frames();
            ASSERT_FALSE(global.isPaused);
        }
        EXPECT_EQ(harness->Room(), rmMain);
        EXPECT_TRUE(Sounds().empty());
        EXPECT_TRUE(g_soundPlayCalls.empty());
    }
    ExpectNoError();
}

TEST_F(DebugMenuTest, UpgradeLeavesForTheResultRoomUnpaused)
{
    GoToRoom(rmMain);
    OpenDebug();
    MoveTo(4);
    // One step: the stand-in's result screen needs a finished run's globals to draw.
    pads.users[0].state.buttons = kConfirm;
    Frames();
    pads.users[0].state.buttons = 0;
    EXPECT_EQ(harness->Room(), rmResult);
    EXPECT_FALSE(global.isPaused);
    EXPECT_EQ(Count("DebugMenu") + Count("objPauseMenu"), 0u);
    ExpectNoError();
}

// The reset writes its eight keys and nothing else, then the run starts over at the
// surface; the other settings in save.ini stay as they were.
TEST_F(DebugMenuTest, ResetStatsWritesOnlyItsEightKeys)
{
    GoToRoom(rmMain);
    WriteSave("[stats]\r\ngems=\"5000.000000\"\r\nrecordRunGem=\"300.000000\"\r\nrecordMaxCombo=\"40.000000\"\r\n"
              "recordFastestGame=\"1200.000000\"\r\nrecordFastestGameHard=\"1500.000000\"\r\n"
              "recordFurthestReached=\"9.000000\"\r\nhardUnlocked=\"1.000000\"\r\nstyle=\"2.000000\"\r\n"
              "shader=\"3.000000\"\r\nnobgm=\"1.000000\"\r\n"
              "[option]\r\nhardMode=\"1.000000\"\r\nglobalLanguage=\"english\"\r\nshowtimer=\"1.000000\"\r\n"
              "touchShow=\"-1.000000\"\r\n");
    global.totalGems = 5000;
    OpenDebug();
    Choose(6);
    const std::vector<std::string> expected{
        "gems=\"0.000000\"",           "recordRunGem=\"0.000000\"",
        "recordMaxCombo=\"0.000000\"", "recordFastestGame=\"-1.000000\"",
        "recordFastestGameHard=\"-1.000000\"", "recordFurthestReached=\"0.000000\"",
        "hardUnlocked=\"-1.000000\"",  "style=\"2.000000\"",
        "shader=\"3.000000\"",         "nobgm=\"1.000000\"",
        "hardMode=\"-1.000000\"",      "globalLanguage=\"english\"",
        "showtimer=\"1.000000\"",      "touchShow=\"-1.000000\""};
    std::vector<std::string> saved;
    for (const char* key : {"gems", "recordRunGem", "recordMaxCombo", "recordFastestGame", "recordFastestGameHard",
                            "recordFurthestReached", "hardUnlocked", "style", "shader", "nobgm", "hardMode",
                            "globalLanguage", "showtimer", "touchShow"})
        saved.push_back(Saved(key));
    EXPECT_EQ(saved, expected) << SaveText();
    EXPECT_EQ(RealOf(global.totalGems), 0);
    EXPECT_EQ(RealOf(global.hardUnlocked), -1) << "read back by the reset";
    EXPECT_EQ(g_soundPlayCalls, std::vector<std::vector<double>>{kDebugSound});
    EXPECT_EQ(Count("DebugMenu"), 0u);
    EXPECT_FALSE(global.isPaused);
    EXPECT_EQ(harness->Room(), rmMenu);
    ExpectNoError();
}

// Credit ends the pause and sets the controller's alarm 5, which starts the ending.
TEST_F(DebugMenuTest, CreditEndsThePauseAndSetsTheEndingAlarm)
{
    GoToRoom(rmMain);
    OpenDebug();
    MoveTo(7);
    pads.users[0].state.buttons = kConfirm;
    Frames();
    pads.users[0].state.buttons = 0;
    EXPECT_EQ(Count("DebugMenu"), 0u);
    EXPECT_EQ(RealOf(of.alarm(Controller())[5]), 20 - 1) << "set in the Begin Step, counted in the step's alarm pass";
    Frames();
    EXPECT_FALSE(global.isPaused);
    EXPECT_EQ(Count("objPauseMenu"), 0u);
    ExpectNoError();
}

// The pause key closes the menu and resumes the paused music unless time stands still.
TEST_F(DebugMenuTest, ThePauseKeyClosesTheMenu)
{
    GoToRoom(rmMain);
    for (const bool timeStop : {false, true}) {
        SCOPED_TRACE(timeStop);
        OpenDebug();
        const Value music = audio_play_sound(199, 10, true);
        audio_pause_sound(music);
        global.bgm = 199;
        global.pTimeStop = timeStop;
        global.pauseInput = 1;
        Frames();
        EXPECT_FALSE(global.isPaused);
        EXPECT_EQ(Count("DebugMenu") + Count("objPauseMenu"), 0u);
        EXPECT_EQ(bool(audio_is_paused(music)), timeStop);
        global.pTimeStop = 0;
        audio_stop_all();
    }
    ExpectNoError();
}

// The rows start 12 pixels further left than the shared panel's.
TEST_F(DebugMenuTest, TheRowsStartTwelvePixelsFurtherLeft)
{
    GoToRoom(rmMain);
    OpenDebug();
    const int32_t menu = Menu("DebugMenu");
    Frames(4);
    StartDrawTrace();
    Frames();
    const double vx = RealOf(of.vx(menu)), vy = RealOf(of.vy(menu));
    std::vector<std::vector<double>> rows;
    for (const TracedCall& call : Named(TracedBy(menu), "draw_text"))
        if (call.text != "DEBUG") rows.push_back({call.args[0] - vx, call.args[1] - vy});
    const double powan = 0.4 + 0.4 + 0.4, top = 90 + 20;
    std::vector<std::vector<double>> expected{{4 + powan - 1, top - 2 + 1}, {4 + powan, top - 2}};
    for (double item = 1; item <= 7; item++) expected.push_back({4 + 8 * item, top + 10 * item});
    EXPECT_EQ(rows, expected);
    ExpectNoError();
}

} // namespace debug_menu_test
