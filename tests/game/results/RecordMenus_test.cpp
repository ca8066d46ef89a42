// The records page, the trophy page and the trophy tracker through the real controller,
// driven by gamepad 0: the records drawn from a save file, where back and cancel lead,
// one action for a confirm and a cancel in the same step, the trophy count and paging,
// and the tracker's banner timing, order and save.
#include "game/ScriptWatch.h"
#include "game/menus/MenusFixture.h"

#include <algorithm>

extern std::vector<WatchedText> g_scrDrawBorderTextBlackTexts;

namespace record_menus_test {

using namespace game;

constexpr int32_t kMusic = 199;

class RecordMenusTest : public MenusFixture {
protected:
    void Pause()
    {
        GoToRoom(rmMenu);
        global.noControl = 0;
        global.pauseInput = 1;
        Frames();
        ASSERT_TRUE(global.isPaused);
    }
    // The records page as the pause menu opens it from its records item.
    int32_t OpenRecords()
    {
        Pause();
        for (int32_t taps = 0; taps < 8 && RealOf(of.cursorAt(Menu("objPauseMenu"))) != 4; taps++) Tap(kRight);
        Tap(kConfirm);
        EXPECT_EQ(Count("objPauseMenu"), 0u);
        return Menu("RecordMenu");
    }
    int32_t OpenTrophies(double mask)
    {
        global.g_trophyUnlocked = mask;
        Pause();
        WITH(objPauseMenu) instance_destroy();
        const int32_t menu = RealOf(instance_create(0, 0, TrophyMenu));
        Frames();
        return menu;
    }
    static void WriteSave(const std::string& text)
    {
        std::ofstream(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini", std::ios::binary) << text;
    }
};

TEST_F(RecordMenusTest, TheRecordsOfTheSaveFileAreDrawnBesideTheirLabels)
{
    WriteSave("[stats]\nrecordFurthestReached=\"122\"\nrecordRunGem=\"345\"\nrecordMaxCombo=\"27\"\n"
              "recordFastestGame=\"5000\"\nrecordFastestGameHard=\"-1\"\n");
    // The fixture names no language: keep the one the tests read.
    const Value language = global.globalLanguage;
    scrLoadSave();
    global.globalLanguage = language;
    EXPECT_EQ(RealOf(global.recordMaxGemsSingleRun), 345);
    const int32_t menu = OpenRecords();
    ASSERT_NE(menu, kNoMenu);
    EXPECT_EQ(TextOf(of.reachedString(menu)), "H 2-2");
    EXPECT_EQ(TextOf(of.fastestTimeString(menu)), "01:23:33");
    EXPECT_EQ(TextOf(of.fastestTimeStringHard(menu)), " ");
    Frames(4);
    g_scrDrawBorderTextBlackTexts.clear();
    Frames();
    const double vx = RealOf(__view_get(0, 0)), vy = RealOf(__view_get(1, 0));
    const std::vector<WatchedText> expected = {
        {vx + 80, vy + 48, "RECORDS", 1},       {vx + 12, vy + 72, "FURTHEST", 0},
        {vx + 12, vy + 104, "MOST GEMS", 0},    {vx + 12, vy + 136, "BEST COMBO", 0},
        {vx + 12, vy + 168, "FASTEST TIME", 0}, {vx + 148, vy + 82, "H 2-2", 2},
        {vx + 148, vy + 114, "", 2},            {vx + 148, vy + 146, "", 2},
        {vx + 148, vy + 168, " ", 2},           {vx + 148, vy + 178, "01:23:33", 2},
    }; // the gem and combo records go as the stored numbers, which the watch shows as no text
    ASSERT_EQ(g_scrDrawBorderTextBlackTexts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE(expected[i].text);
        if (!expected[i].text.empty()) {
            EXPECT_EQ(g_scrDrawBorderTextBlackTexts[i].text, expected[i].text);
        }
        EXPECT_EQ(g_scrDrawBorderTextBlackTexts[i].x, expected[i].x);
        EXPECT_EQ(g_scrDrawBorderTextBlackTexts[i].y, expected[i].y);
        EXPECT_EQ(g_scrDrawBorderTextBlackTexts[i].halign, expected[i].halign);
    }
    ExpectNoError();
}

// Back, cancel and both together each bring one pause menu back on its records item; only
// back's confirm sounds. Left and right on the one-entry list keep the cursor but sound.
TEST_F(RecordMenusTest, BackAndCancelReturnToThePauseMenuOnItsRecordsItem)
{
    struct Case {
        const char* name;
        uint16_t buttons;
        std::vector<double> sounds;
    };
    for (const Case& c : {Case{"confirm", kConfirm, {322}}, Case{"cancel", kCancel, {}},
                          Case{"both", uint16_t(kConfirm | kCancel), {322}}}) {
        SCOPED_TRACE(c.name);
        const int32_t menu = OpenRecords();
        ASSERT_NE(menu, kNoMenu);
        g_soundPlayOLCalls.clear();
        Tap(kLeft);
        Tap(kRight);
        EXPECT_EQ(RealOf(of.cursorAt(menu)), 0);
        EXPECT_EQ(Sounds(), (std::vector<double>{324, 324}));
        g_soundPlayOLCalls.clear();
        Tap(c.buttons);
        EXPECT_EQ(Count("RecordMenu"), 0u);
        ASSERT_EQ(Count("objPauseMenu"), 1u);
        EXPECT_EQ(RealOf(of.cursorAt(Menu("objPauseMenu"))), 4);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_TRUE(global.isPaused);
        Tap(kCancel);
        ASSERT_FALSE(global.isPaused);
    }
    ExpectNoError();
}

TEST_F(RecordMenusTest, TheEndOfThePauseClosesThePagesAndATimeStopKeepsTheMusicPaused)
{
    for (const char* page : {"RecordMenu", "TrophyMenu"}) {
        for (const bool timeStop : {false, true}) {
            SCOPED_TRACE(std::string(page) + (timeStop ? " time stop" : ""));
            if (std::string(page) == "RecordMenu") {
                ASSERT_NE(OpenRecords(), kNoMenu);
            } else {
                OpenTrophies(0);
            }
            const Value music = audio_play_sound(kMusic, 10, true);
            audio_pause_sound(music);
            global.bgm = kMusic;
            global.pTimeStop = timeStop;
            global.isPaused = 0;
            Frames();
            EXPECT_EQ(Count(page), 0u);
            EXPECT_EQ(Count("objPauseMenu") + Count("RecordMenu"), 0u) << "no menu follows";
            EXPECT_EQ(bool(audio_is_paused(music)), timeStop);
            global.pTimeStop = 0;
            audio_stop_all();
        }
    }
    ExpectNoError();
}

TEST_F(RecordMenusTest, TheCountLineCountsEveryBitAndTheFirstTrophyNeedsThemAll)
{
    struct Case {
        double mask;
        const char* count;
        double firstShown;
    };
    constexpr double kAll = (1 << 23) - 1;
    for (const Case& c : {Case{kAll, "(23/23)", 1}, Case{kAll - 1, "(22/23)", 0}, Case{1, "(1/23)", 0},
                          Case{0, "(0/23)", 0}}) {
        SCOPED_TRACE(c.count);
        const int32_t menu = OpenTrophies(c.mask);
        EXPECT_EQ(TextOf(of.trophyCountString(menu)), c.count);
        EXPECT_EQ(RealOf(of.trophyUnlocked(menu)[0]), c.firstShown);
        EXPECT_EQ(RealOf(of.trophyUnlocked(menu)[22]), c.mask == kAll || c.mask == kAll - 1 ? 1 : 0);
        EXPECT_EQ(TextOf(of.trophyNameText(menu)[1]), "UNTOUCHED");
        global.isPaused = 0;
        Frames();
    }
    ExpectNoError();
}

TEST_F(RecordMenusTest, TrophiesPageRoundBothEndsAndBackOpensTheRecordsOnBack)
{
    const int32_t menu = OpenTrophies(0);
    g_soundPlayOLCalls.clear();
    Tap(kLeft);
    EXPECT_EQ(RealOf(of.displayedTrophy(menu)), 22);
    Tap(kRight);
    EXPECT_EQ(RealOf(of.displayedTrophy(menu)), 0);
    Tap(kLeft | kRight);
    EXPECT_EQ(RealOf(of.displayedTrophy(menu)), 22) << "left alone is handled";
    EXPECT_EQ(Sounds(), (std::vector<double>{324, 324, 324}));
    g_soundPlayOLCalls.clear();
    Tap(kConfirm | kCancel);
    EXPECT_EQ(Count("TrophyMenu"), 0u);
    ASSERT_EQ(Count("RecordMenu"), 1u);
    EXPECT_EQ(RealOf(of.cursorAt(Menu("RecordMenu"))), 0);
    EXPECT_EQ(Count("objPauseMenu"), 0u) << "the records page did not see the cancel";
    EXPECT_EQ(Sounds(), std::vector<double>{322});
    ExpectNoError();
}

class TrophyTrackerTest : public RecordMenusTest {
protected:
    void SetUp() override
    {
        RecordMenusTest::SetUp();
        GoToRoom(rmMenu);
        // The controller's own tracker, which the room change kept.
        ASSERT_EQ(RealOf(instance_number(objTrophy)), 1);
        tracker = RealOf(instance_find(objTrophy, 0));
        EXPECT_EQ(Showing(), -1);
        EXPECT_EQ(RealOf(global.g_trophyUnlocked), 0) << "the start's";
        EXPECT_EQ(RealOf(global.g_trophyNotified), 0);
        EXPECT_EQ(RealOf(global.g_saveDuringGameplayThisFrame), 0);
        g_soundPlayOLCalls.clear();
    }
    double Showing() const { return RealOf(of.m_showingTrophy(tracker)); }
    double Y() const { return RealOf(of.m_notificationY(tracker)); }
    int32_t tracker = 0;
};

// One banner after the other, lowest trophy first: down by 2 then 3 to 24, the second sound
// 60 steps in, up after 180 steps by 2 then 6 to -20, and free 30 steps later.
TEST_F(TrophyTrackerTest, NewTrophiesAreAnnouncedOneAtATimeInOrder)
{
    global.g_trophyUnlocked = double((1 << 7) | (1 << 3));
    Frames();
    EXPECT_EQ(Showing(), 3);
    EXPECT_EQ(RealOf(global.g_trophyNotified), 1 << 3);
    EXPECT_EQ(Y(), -20);
    std::vector<double> ys;
    for (int32_t step = 0; step < 20; step++) {
        Frames();
        ys.push_back(Y());
    }
    EXPECT_EQ(ys, (std::vector<double>{-18, -16, -14, -12, -10, -8, -6, -4, -2, 0, 2, 5, 8, 11, 14, 17, 20, 23, 24, 24}));
    EXPECT_EQ(Sounds(), std::vector<double>{336});
    Frames(40);
    EXPECT_EQ(Sounds(), (std::vector<double>{336, 17}));
    std::vector<double> leaving;
    int32_t steps = 60;
    while (Showing() == 3 && steps < 400) {
        Frames();
        steps++;
        if (steps >= 180 && steps <= 191) leaving.push_back(Y());
    }
    EXPECT_EQ(leaving, (std::vector<double>{22, 20, 18, 16, 14, 12, 10, 4, -2, -8, -14, -20}));
    // The pause's alarm frees the tracker in the step whose search starts the next banner.
    EXPECT_EQ(steps, 180 + 11 + 30);
    EXPECT_EQ(Showing(), 7);
    EXPECT_EQ(Y(), -20);
    EXPECT_EQ(RealOf(global.g_trophyNotified), (1 << 7) | (1 << 3));
    ExpectNoError();
}

TEST_F(TrophyTrackerTest, BitsAboveTheLastTrophyStartNoBanner)
{
    global.g_trophyUnlocked = double(int64_t(1) << 30);
    Frames(3);
    EXPECT_EQ(Showing(), -1);
    EXPECT_TRUE(Sounds().empty());
    ExpectNoError();
}

TEST_F(TrophyTrackerTest, ASaveRequestIsServedInTheSameStepBannerOrNot)
{
    global.recordMaxCombo = 42;
    for (const double mask : {0.0, 2.0}) {
        SCOPED_TRACE(mask);
        global.g_trophyUnlocked = mask;
        Frames();
        global.g_saveDuringGameplayThisFrame = 1;
        Frames();
        EXPECT_EQ(RealOf(global.g_saveDuringGameplayThisFrame), 0);
        const std::string save = SaveText();
        EXPECT_NE(save.find("[trophy]"), std::string::npos) << save;
        EXPECT_NE(save.find(mask == 0 ? "trophyFlag=\"0" : "trophyFlag=\"2"), std::string::npos) << save;
        EXPECT_NE(save.find("recordMaxCombo=\"42"), std::string::npos) << save;
    }
    EXPECT_EQ(Showing(), 1);
    ExpectNoError();
}

// The feed: a combo of ten ends, its trophy's bit is set and a save asked for; the tracker
// announces it, the banner down to 24 and back to -20 over about 220 steps, and the mask
// lands in save.ini. A reset announces nothing again, and the same trophy asks no save.
TEST_F(TrophyTrackerTest, AComboOfTenEndingIsAnnouncedAndSaved)
{
    WITH(objPlayer_n)
    {
        global.comboCount = 10;
        comboDone();
    }
    EXPECT_EQ(RealOf(global.g_trophyUnlocked), 1 << 4);
    EXPECT_EQ(RealOf(global.g_saveDuringGameplayThisFrame), 1);
    double lowest = 0, highest = -100;
    int32_t steps = 0, shown = 0;
    for (; steps < 400 && (steps == 0 || Showing() >= 0); steps++) {
        Frames();
        if (Showing() == 4) shown++;
        lowest = std::min(lowest, Y());
        highest = std::max(highest, Y());
    }
    EXPECT_EQ(lowest, -20);
    EXPECT_EQ(highest, 24);
    EXPECT_NEAR(shown, 220, 5);
    EXPECT_EQ(RealOf(global.g_trophyNotified), 1 << 4);
    const std::string save = SaveText();
    EXPECT_NE(save.find("[trophy]"), std::string::npos) << save;
    EXPECT_NE(save.find("trophyFlag=\"16"), std::string::npos) << save;

    ResetPlayer();
    steamAchGet(4);
    EXPECT_EQ(RealOf(global.g_saveDuringGameplayThisFrame), 0) << "no new trophy";
    Frames(3);
    EXPECT_EQ(Showing(), -1);
    EXPECT_EQ(RealOf(global.g_trophyUnlocked), 1 << 4) << "kept through the reset";
    ExpectNoError();
}

} // namespace record_menus_test
