// The pause menu and the confirmation menu through the real controller, driven by gamepad
// 0: the panel's slide-in and cursor, the items' hand-overs, resume and cancel with the
// audio, one action for a confirm and a cancel in the same step, the header and the gem
// goal's progress bar.
#include "game/menus/MenusFixture.h"
#include "game/player/DrawTrace.h"

namespace pause_menu_test {

using namespace game;

// A music track outside the audio groups, so it plays without a group load.
constexpr int32_t kMusic = 199;

class PauseMenuTest : public MenusFixture {
protected:
    // The controller pauses on a request in its next Begin Step.
    void Pause()
    {
        global.noControl = 0;
        global.pauseInput = 1;
        Frames();
        ASSERT_TRUE(global.isPaused);
        ASSERT_NE(Menu("objPauseMenu"), kNoMenu);
    }
    double Cursor(const char* object) { return RealOf(of.cursorAt(Menu(object))); }
    void MoveTo(double item)
    {
        for (int32_t taps = 0; taps < 8 && Cursor("objPauseMenu") != item; taps++) Tap(kRight);
        ASSERT_EQ(Cursor("objPauseMenu"), item);
    }
};

TEST_F(PauseMenuTest, TheCursorWrapsPastTheLastItemOfEachPlatform)
{
    GoToRoom(rmMenu);
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop);
        global.isPC = desktop;
        Pause();
        const int32_t menu = Menu("objPauseMenu");
        const double last = desktop ? 6 : 5;
        EXPECT_EQ(RealOf(of.maxMenu(menu)), last);
        EXPECT_EQ(TextOf(of.pauseMenu(menu)[1]), "QUICK START") << "at the surface";
        if (desktop) {
            EXPECT_EQ(TextOf(of.pauseMenu(menu)[6]), "QUIT");
        }
        g_soundPlayOLCalls.clear();
        for (double item = 1; item <= last; item++) {
            Tap(kRight);
            EXPECT_EQ(Cursor("objPauseMenu"), item);
        }
        Tap(kRight);
        EXPECT_EQ(Cursor("objPauseMenu"), 0) << "back on resume";
        Tap(kLeft);
        EXPECT_EQ(Cursor("objPauseMenu"), last);
        EXPECT_EQ(Sounds(), std::vector<double>(size_t(last) + 2, 324));
        Tap(kCancel);
        ASSERT_FALSE(global.isPaused);
    }
    ExpectNoError();
}

// The title and items start 4 and 2 pixels low and settle a pixel a step; the highlight
// restarts at each move and settles at 1.2; left and right together keep the cursor.
TEST_F(PauseMenuTest, ThePanelSlidesInAndTheHighlightSettles)
{
    GoToRoom(rmMenu);
    Pause();
    const int32_t menu = Menu("objPauseMenu");
    const auto state = [menu] {
        return std::vector<double>{RealOf(of.wholePowan(menu)), RealOf(of.wholePowan2(menu)), RealOf(of.powan(menu)),
                                   RealOf(of.powanx(menu))};
    };
    EXPECT_EQ(state(), (std::vector<double>{4, 2, 0, 0})) << "made in the controller's Begin Step, not yet stepped";
    Frames(5);
    EXPECT_EQ(state(), (std::vector<double>{0, 0, 0.4 + 0.4 + 0.4, 0}));
    g_soundPlayOLCalls.clear();
    Tap(kLeft | kRight);
    EXPECT_EQ(Cursor("objPauseMenu"), 0);
    EXPECT_EQ(Sounds(), (std::vector<double>{324, 324}));
    EXPECT_EQ(state(), (std::vector<double>{0, 0, 0.4, 0})) << "reset, then one step of the highlight";
    ExpectNoError();
}

TEST_F(PauseMenuTest, CancelResumesAllAudioAndATimeStopKeepsTheMusicPaused)
{
    GoToRoom(rmMenu);
    for (const bool timeStop : {false, true}) {
        SCOPED_TRACE(timeStop);
        const Value music = audio_play_sound(kMusic, 10, true);
        const Value effect = audio_play_sound(3, 10, true);
        global.bgm = kMusic;
        Pause();
        EXPECT_TRUE(audio_is_paused(music));
        EXPECT_TRUE(audio_is_paused(effect));
        global.pTimeStop = timeStop;
        g_soundPlayOLCalls.clear();
        Tap(kCancel);
        EXPECT_FALSE(global.isPaused);
        EXPECT_EQ(Count("objPauseMenu"), 0u);
        EXPECT_TRUE(Sounds().empty()) << "cancel is silent";
        EXPECT_FALSE(audio_is_paused(effect));
        EXPECT_EQ(bool(audio_is_paused(music)), timeStop);
        global.pTimeStop = 0;
        audio_stop_all();
    }
    ExpectNoError();
}

TEST_F(PauseMenuTest, ResumeEndsThePauseWithItsSound)
{
    GoToRoom(rmMenu);
    Pause();
    g_soundPlayOLCalls.clear();
    Tap(kConfirm);
    EXPECT_FALSE(global.isPaused);
    EXPECT_EQ(Count("objPauseMenu"), 0u);
    EXPECT_EQ(Sounds(), std::vector<double>{322});
}

// Away from the surface each run-ending item asks first; no and cancel bring the pause
// menu back on the item that asked, no with its sound, cancel without.
TEST_F(PauseMenuTest, TheConfirmationMenuReturnsToTheItemThatAsked)
{
    GoToRoom(rmMain);
    const struct {
        double item, confirmType;
        const char* question;
    } asks[] = {{1, 0, "END THIS RUN?"}, {2, 1, "END THIS RUN?"}, {6, 4, "QUIT THE GAME?"}};
    for (const auto& ask : asks) {
        for (const uint16_t answer : {kConfirm, kCancel}) {
            SCOPED_TRACE(ask.item);
            SCOPED_TRACE(answer);
            Pause();
            MoveTo(ask.item);
            g_soundPlayOLCalls.clear();
            Tap(kConfirm);
            EXPECT_EQ(Count("objPauseMenu"), 0u);
            const int32_t confirm = Menu("ConfirmMenu");
            ASSERT_NE(confirm, kNoMenu);
            EXPECT_EQ(RealOf(of.confirmType(confirm)), ask.confirmType);
            EXPECT_EQ(TextOf(of.pauseText(confirm)), ask.question);
            EXPECT_EQ(TextOf(of.pauseMenu(confirm)[0]), "YES");
            EXPECT_EQ(Cursor("ConfirmMenu"), 0) << "yes first";
            if (answer == kConfirm) Tap(kRight);
            Tap(answer);
            EXPECT_EQ(Count("ConfirmMenu"), 0u);
            ASSERT_NE(Menu("objPauseMenu"), kNoMenu);
            EXPECT_EQ(Cursor("objPauseMenu"), ask.item);
            EXPECT_TRUE(global.isPaused);
            const std::vector<double> sounds =
                answer == kConfirm ? std::vector<double>{321, 324, 322} : std::vector<double>{321};
            EXPECT_EQ(Sounds(), sounds);
            Tap(kCancel);
            ASSERT_FALSE(global.isPaused);
        }
    }
    ExpectNoError();
}

TEST_F(PauseMenuTest, YesOnRetryStartsANewRunAndOnStyleSelectGoesToThePlayMenu)
{
    for (const double item : {1, 2}) {
        SCOPED_TRACE(item);
        GoToRoom(rmMain);
        global.area = 3;
        global.level = 2;
        Pause();
        MoveTo(item);
        Tap(kConfirm);
        g_scrNextLevelCalls.clear();
        pads.users[0].state.buttons = kConfirm;
        Frames();
        pads.users[0].state.buttons = 0;
        EXPECT_EQ(Count("ConfirmMenu"), 0u);
        EXPECT_FALSE(global.isPaused) << "the run's reset";
        Frames();
        EXPECT_EQ(harness->Room(), item == 1 ? rmMain : rmPlayMenu);
        EXPECT_EQ(g_scrNextLevelCalls, item == 1 ? std::vector<std::vector<double>>{{1}}
                                                 : std::vector<std::vector<double>>{});
        EXPECT_EQ(RealOf(global.area), item == 1 ? 1 : 0);
        EXPECT_EQ(Count("objPauseMenu") + Count("ConfirmMenu"), 0u);
    }
    ExpectNoError();
}

TEST_F(PauseMenuTest, AtTheSurfaceQuickStartAndStyleSelectActAtOnce)
{
    for (const double item : {1, 2}) {
        SCOPED_TRACE(item);
        GoToRoom(rmMenu);
        Pause();
        MoveTo(item);
        g_scrNextLevelCalls.clear();
        pads.users[0].state.buttons = kConfirm;
        Frames();
        pads.users[0].state.buttons = 0;
        EXPECT_EQ(Count("objPauseMenu") + Count("ConfirmMenu"), 0u);
        EXPECT_FALSE(global.isPaused);
        Frames();
        EXPECT_EQ(harness->Room(), item == 1 ? rmMain : rmPlayMenu);
        EXPECT_EQ(g_scrNextLevelCalls.size(), item == 1 ? 1u : 0u);
    }
    ExpectNoError();
}

// A cancel in the step of a confirm is dropped: one successor, the pause held.
TEST_F(PauseMenuTest, AConfirmAndACancelInOneStepActOnce)
{
    GoToRoom(rmMain);
    Pause();
    MoveTo(1);
    Tap(kConfirm | kCancel);
    EXPECT_EQ(Count("objPauseMenu"), 0u);
    EXPECT_EQ(Count("ConfirmMenu"), 1u);
    EXPECT_TRUE(global.isPaused);

    Tap(kRight);
    g_soundPlayOLCalls.clear();
    Tap(kConfirm | kCancel);
    EXPECT_EQ(Count("ConfirmMenu"), 0u);
    EXPECT_EQ(Count("objPauseMenu"), 1u) << "one pause menu, not one per press";
    EXPECT_EQ(Sounds(), std::vector<double>{322});
    EXPECT_TRUE(global.isPaused);
    ExpectNoError();
}

TEST_F(PauseMenuTest, APauseKeyClosesTheConfirmationMenuAndResumesTheMusic)
{
    GoToRoom(rmMain);
    Pause();
    MoveTo(1);
    Tap(kConfirm);
    ASSERT_EQ(Count("ConfirmMenu"), 1u);
    const Value music = audio_play_sound(kMusic, 10, true);
    audio_pause_sound(music);
    global.bgm = kMusic;
    global.pauseInput = 1;
    Frames();
    EXPECT_FALSE(global.isPaused);
    EXPECT_EQ(Count("ConfirmMenu") + Count("objPauseMenu"), 0u);
    EXPECT_FALSE(audio_is_paused(music));
    ExpectNoError();
}

// The confirmation panel's question 32 and its items 48 pixels lower than the shared
// panel's, the items 48 further right; the settled highlight is white a pixel above and
// 1.2 right of its red shadow.
TEST_F(PauseMenuTest, TheConfirmationPanelDrawsItsRowsDiagonallyWithTheHighlight)
{
    GoToRoom(rmMain);
    Pause();
    MoveTo(1);
    Tap(kConfirm);
    const int32_t confirm = Menu("ConfirmMenu");
    ASSERT_NE(confirm, kNoMenu);
    Frames(4);
    StartDrawTrace();
    Frames();
    const double vx = RealOf(of.vx(confirm)), vy = RealOf(of.vy(confirm));
    std::vector<std::vector<double>> rows, title;
    for (const TracedCall& call : Named(TracedBy(confirm), "draw_text")) {
        if (call.text == "YES" || call.text == "NO") rows.push_back({call.args[0] - vx, call.args[1] - vy});
        if (call.text == "END THIS RUN?") title.push_back({call.args[0] - vx, call.args[1] - vy});
    }
    const double powan = 0.4 + 0.4 + 0.4;
    EXPECT_EQ(rows, (std::vector<std::vector<double>>{{64 + powan - 1, 90 + 68 - 2 + 1},
                                                      {64 + powan, 90 + 68 - 2 + 1 - 1},
                                                      {72, 90 + 68 + 10}}));
    ASSERT_EQ(title.size(), 5u) << "a black outline and the white text";
    EXPECT_EQ(title.back(), (std::vector<double>{80, 104}));
    ExpectNoError();
}

TEST_F(PauseMenuTest, TheHeaderNamesTheAreaAndTheLevel)
{
    GoToRoom(rmMain);
    const struct {
        double area, level, hard;
        const char* line;
    } cases[] = {{2, 3, 1, "CATACOMBS-H3"}, {2, 3, -1, "CATACOMBS-3"}, {0, 0, 1, "SURFACE"}};
    for (const auto& c : cases) {
        global.area = c.area;
        global.level = c.level;
        global.hardMode = c.hard;
        Pause();
        Frames();
        EXPECT_EQ(TextOf(of.areaText(Menu("objPauseMenu"))), c.line);
        Tap(kCancel);
    }
    ExpectNoError();
}

// The bar's fill is the share of the way from the last goal passed (or 0) to the next.
TEST_F(PauseMenuTest, TheProgressBarShowsTheWayToTheNextGoal)
{
    GoToRoom(rmMenu);
    const struct {
        double gems, gr, nextGoal, length;
    } cases[] = {{0, 0, 1000, 0},       {250, 0, 1000, 24},      {1000, 1, 2000, 0},
                 {2999, 2, 3000, 95.904}, {7500, 6, 10000, 0},   {499999, 40, 500000, 96 * 49999.0 / 50000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gems);
        global.totalGems = c.gems;
        Pause();
        Frames();
        const int32_t menu = Menu("objPauseMenu");
        EXPECT_EQ(RealOf(of.gr(menu)), c.gr);
        EXPECT_EQ(RealOf(of.nextGoal(menu)), c.nextGoal);
        EXPECT_NEAR(RealOf(of.progBarLength(menu)), c.length, 1e-9);
        EXPECT_EQ(RealOf(of.progBarx(menu)), RealOf(of.vx(menu)) + 32);
        Tap(kCancel);
    }
    // Past the last goal the search stops at the sentinel and no bar is worked out.
    global.totalGems = 500000;
    global.unlockMax = 1;
    Pause();
    Frames();
    const int32_t menu = Menu("objPauseMenu");
    EXPECT_EQ(RealOf(of.gr(menu)), 41);
    EXPECT_EQ(Value(of.progBarLength(menu)).Kind(), uint32_t(VALUE_UNSET));
    ExpectNoError();
}

} // namespace
