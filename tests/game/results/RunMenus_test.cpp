// The death and end menus, frame by frame in the start-up room with the keys pressed as a
// player presses them: the reveal of the rows, the count-up with its stop at every goal,
// the choices and where they lead, the end menu's hard-mode notice and its wait, and the
// drawn layout of the gem block and the choices.
#include "game/ScriptWatch.h"
#include "game/player/DrawTrace.h"
#include "game/player/PlayerFixture.h"

#include <algorithm>

extern std::vector<WatchedText> g_scrDrawBorderTextBlackTexts;

namespace run_menus_test {

using namespace game;

constexpr uint8_t kConfirm = 32; // space
constexpr uint8_t kLeft = 'A';
constexpr uint8_t kRight = 'D';

class RunMenusTest : public SharedScriptsFixture {
protected:
    void SetUp() override
    {
        SharedScriptsFixture::SetUp();
        // The splash pages would take the game on to the surface.
        WITH(objInitRm) instance_destroy();
        scrShaderListInit();
        global.isPC = 1;
        global.totalGems = 0;
        global.gameGem = 0;
        global.gameGemSaved = 0;
        global.killCount = 3;
        global.highCombo = 5;
        global.gameTime = 600;
        global.area = 2;
        global.level = 1;
        global.unlockMax = 0;
        global.hardUnlocked = 1;
        global.deathMenuShow = 0;
        StartDrawTrace();
    }

    // A run that ends with `before` gems in the total and `run` gems gained.
    int32_t Open(int32_t object, double before, double run)
    {
        global.totalGems = before + (object == DeathMenu ? run : 0);
        global.gameGem = run;
        g_soundPlayOLCalls.clear();
        g_saveStatsCalls.clear();
        g_scrNextLevelCalls.clear();
        menu = RealOf(instance_create(0, 0, object));
        return menu;
    }
    void Step(int32_t frames = 1)
    {
        const int32_t controller = caller->m_id;
        for (int32_t i = 0; i < frames; i++) ASSERT_TRUE(harness->Step(1));
        // A room change brings the persistent controller as a new record.
        caller = Instance_FindById(controller);
        kit::g_Self = caller;
    }
    // Keys that go down together between two steps: the second step's controls see them.
    void Press(std::initializer_list<uint8_t> keys)
    {
        for (uint8_t key : keys) harness->KeyDown(key);
        Step(2);
        for (uint8_t key : keys) harness->KeyUp(key);
    }
    // Steps until `done`, at most `limit`; how many ran, or -1.
    int32_t StepUntil(const std::function<bool()>& done, int32_t limit = 400)
    {
        for (int32_t frames = 1; frames <= limit; frames++) {
            Step();
            if (done()) return frames;
        }
        return -1;
    }
    double Var(const kit::TargetVar& variable) const { return Value(variable(menu)).Real(); }
    static int32_t Played(double sound)
    {
        return int32_t(std::count_if(g_soundPlayOLCalls.begin(), g_soundPlayOLCalls.end(),
                                     [sound](const std::vector<double>& call) { return call[0] == sound; }));
    }
    // The rows shown and the count-up finished: the choices are up.
    void SkipToChoices()
    {
        Step(2);
        Press({kConfirm});
        ASSERT_GT(StepUntil([&] { return Var(of.sequenceOver) == 1; }), 0);
        Step(20); // the skip's lock
    }
    // The menu's own texts drawn in the next step with `text`.
    std::vector<TracedCall> DrawnTexts(const std::string& text)
    {
        draw_trace::g_calls.clear();
        Step();
        std::vector<TracedCall> calls;
        for (const TracedCall& call : Named(TracedBy(menu), "draw_text"))
            if (call.text == text) calls.push_back(call);
        return calls;
    }
    double Row(int32_t k) const { return Value(of.rs(menu)(k, 0)).Real(); }

    int32_t menu = -1;
};

TEST_F(RunMenusTest, TheDeathMenuRevealsItsRowsOnItsScheduleAndEndsAGemlessRunAtOnce)
{
    Open(DeathMenu, 500, 0);
    EXPECT_EQ(RealOf(global.deathMenuShow), 1);
    EXPECT_EQ(Played(319), 1);
    std::vector<int32_t> shownAt;
    int32_t finishedAt = -1;
    for (int32_t step = 1; step <= 200; step++) {
        Step();
        if (Var(of.resultShown) >= double(shownAt.size())) shownAt.push_back(step);
        if (finishedAt < 0 && Var(of.sequenceOver) == 1) finishedAt = step;
    }
    EXPECT_EQ(shownAt, (std::vector<int32_t>{45, 55, 67, 81, 97, 127, 147}));
    EXPECT_EQ(Played(325), 7);
    // The count starts in the draw after row 6 has been shown and has nothing to count.
    EXPECT_EQ(finishedAt, 148);
    EXPECT_EQ(Played(330), 1);
    EXPECT_EQ(Var(of.fakeTotalGems), 500);
}

TEST_F(RunMenusTest, TheCountStopsAtEachGoalPassedUntilItsNoticeIsDismissed)
{
    const double palettesBefore = RealOf(global.shaderArUnlocked);
    Open(DeathMenu, 600, 2000);
    EXPECT_EQ(Var(of.gr), 0);
    Step(2);
    Press({kConfirm}); // the skip: every row at once

    for (const auto& [goal, palette] : {std::pair{1000.0, "MATCHA"}, std::pair{2000.0, "AQUA"}}) {
        SCOPED_TRACE(goal);
        ASSERT_GT(StepUntil([&] { return Var(of.goalPassed) == 1; }), 0);
        EXPECT_EQ(Var(of.fakeTotalGems), goal) << "the count snaps back to the goal";
        EXPECT_EQ(Var(of.goalNotif), 1);
        EXPECT_EQ(Var(of.unlockType), 1);
        EXPECT_EQ(RealOf(global.shaderArUnlocked), palettesBefore + (goal == 1000 ? 1 : 2));
        const int32_t banners = Played(327);
        EXPECT_EQ(StepUntil([&] { return Var(of.goalNotif) == 2; }), 45);
        EXPECT_EQ(Played(327), banners + 1);
        // A press before the last phase dismisses nothing but locks the choice.
        Press({kConfirm});
        EXPECT_EQ(Var(of.goalPassed), 1);
        EXPECT_EQ(Var(of.inputDisable), 1);
        // 15 steps after phase 2, the press's two among them.
        EXPECT_EQ(StepUntil([&] { return Var(of.goalNotif) == 3; }), 13);
        g_scrDrawBorderTextBlackTexts.clear();
        Step();
        EXPECT_TRUE(std::any_of(g_scrDrawBorderTextBlackTexts.begin(), g_scrDrawBorderTextBlackTexts.end(),
                                [&](const WatchedText& t) { return t.text == palette; }));
        Step(30);
        EXPECT_EQ(Var(of.fakeTotalGems), goal) << "the count waits for the press";
        Press({kConfirm});
        EXPECT_EQ(Var(of.goalPassed), 0);
    }
    EXPECT_EQ(Played(329), 2);
    EXPECT_EQ(Var(of.gr), 2);
    EXPECT_GT(StepUntil([&] { return Var(of.sequenceOver) == 1; }), 0);
    EXPECT_EQ(Var(of.fakeTotalGems), 2600);
    EXPECT_EQ(Played(330), 1);
    EXPECT_EQ(RealOf(global.unlockMax), 0);
}

TEST_F(RunMenusTest, DismissingTheLastGoalMaxesTheUnlocksAndHidesTheBar)
{
    Open(DeathMenu, 499000, 1500);
    EXPECT_EQ(Var(of.gr), 40);
    Step(2);
    Press({kConfirm});
    ASSERT_GT(StepUntil([&] { return Var(of.goalNotif) == 3; }), 0);
    Press({kConfirm});
    EXPECT_EQ(RealOf(global.unlockMax), 1);
    draw_trace::g_calls.clear();
    Step();
    EXPECT_TRUE(Named(TracedBy(menu), "draw_sprite_stretched").empty()) << "no bar once everything is unlocked";
    EXPECT_EQ(DrawnTexts("MAXED OUT").size(), 2u) << "red under white";
}

// At the start of the count the fill ends at the mark of the total before the run; once a
// goal is passed the mark lies before the new span and is hidden.
TEST_F(RunMenusTest, TheBarFillsFromThePreviousGoalAndMarksTheTotalBeforeTheRun)
{
    Open(DeathMenu, 1500, 1000);
    Step(2);
    Press({kConfirm});
    Step();
    EXPECT_EQ(Var(of.sep), 96 * 500.0 / 1000);
    EXPECT_EQ(Var(of.progBarShow), Var(of.sep));
    ASSERT_GT(StepUntil([&] { return Var(of.goalNotif) == 3; }), 0);
    Press({kConfirm});
    Step();
    EXPECT_EQ(Var(of.sep), -1000);
    ASSERT_GT(StepUntil([&] { return Var(of.sequenceOver) == 1; }), 0);
    EXPECT_EQ(Var(of.progBarShow), 96 * 500.0 / 1000);
}

// Settled, both menus put their rows at view y 88 and on: labels at x 42, separators at 62;
// the gem icon 8 above the gem line, the bar's middle row 17 below it.
TEST_F(RunMenusTest, BothMenusLayTheirRowsAndGemBlockOutAlike)
{
    const struct {
        int32_t object;
        double gemLine;
    } menus[] = {{DeathMenu, 160}, {EndMenu, 165}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.object);
        Open(m.object, 1500, 0);
        Step(200);
        draw_trace::g_calls.clear();
        Step();
        const std::vector<TracedCall> sprites = Named(TracedBy(menu), "draw_sprite");
        std::vector<std::vector<double>> labels, separators;
        for (const TracedCall& call : sprites) {
            if (call.args[0] != 400) continue;
            (call.args[1] == 0 ? separators : labels).push_back({call.args[1], call.args[2], call.args[3]});
        }
        EXPECT_EQ(labels, (std::vector<std::vector<double>>{
                              {3, 42, 88}, {1, 42, 98}, {4, 42, 108}, {5, 42, 122}, {6, 42, 136}}));
        ASSERT_EQ(separators.size(), 5u);
        EXPECT_EQ(separators[4], (std::vector<double>{0, 62, 136}));
        const auto icon = std::find_if(sprites.begin(), sprites.end(), [](auto& c) { return c.args[0] == 401; });
        ASSERT_NE(icon, sprites.end());
        EXPECT_EQ(icon->args[3], m.gemLine - 8);
        const std::vector<TracedCall> bar = Named(TracedBy(menu), "draw_sprite_stretched");
        ASSERT_FALSE(bar.empty());
        EXPECT_EQ(bar[0].args, (std::vector<double>{422, 1, 32, m.gemLine + 17, 96, 1}));
        WITH(menu) instance_destroy();
    }
}

TEST_F(RunMenusTest, TheCursorWrapsBothWaysWithItsSound)
{
    Open(DeathMenu, 0, 0);
    SkipToChoices();
    const struct {
        std::initializer_list<uint8_t> keys;
        double cursor;
        int32_t sounds;
    } presses[] = {{{kLeft}, 2, 1}, {{kRight}, 0, 1}, {{kRight}, 1, 1}, {{kLeft, kRight}, 1, 2}};
    for (const auto& press : presses) {
        const int32_t before = Played(324);
        Press(press.keys);
        EXPECT_EQ(Var(of.cursorAt), press.cursor);
        EXPECT_EQ(Played(324) - before, press.sounds);
    }
}

TEST_F(RunMenusTest, EachChoiceResetsTheRunAndLeadsOn)
{
    const struct {
        int32_t rightPresses;
        int32_t room;
        bool newRun;
    } choices[] = {{0, rmMain, true}, {1, rmPlayMenu, false}, {2, rmMenu, false}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.room);
        if (harness->Room() != rmInit) {
            GoToRoom(rmInit);
            WITH(objInitRm) instance_destroy();
        }
        global.isPC = 1;
        Open(DeathMenu, 0, 0);
        SkipToChoices();
        for (int32_t i = 0; i < choice.rightPresses; i++) Press({kRight});
        g_soundPlayOLCalls.clear();
        Press({kConfirm});
        EXPECT_EQ(Played(321), 1) << "the run is reset once";
        EXPECT_EQ(g_scrNextLevelCalls.size(), choice.newRun ? 1u : 0u);
        if (choice.newRun) {
            EXPECT_EQ(g_scrNextLevelCalls[0], std::vector<double>{1});
        }
        Step();
        EXPECT_EQ(harness->Room(), choice.room);
    }
}

// A press during the reveal shows every row at once and locks the choice for 20 steps,
// counted from the press's own step: the alarm pass after the begin step that sets the
// lock counts it down at once, and the choice is free again 19 steps after the press.
TEST_F(RunMenusTest, TheSkipLocksTheChoiceForTwentySteps)
{
    Open(DeathMenu, 0, 0);
    Step(2);
    Press({kConfirm});
    Step();
    EXPECT_EQ(Row(6), 1);
    EXPECT_EQ(Var(of.sequenceOver), 1);
    Press({kConfirm});
    EXPECT_EQ(Played(321), 0) << "locked";
    EXPECT_EQ(StepUntil([&] { return Var(of.inputDisable) == 0; }), 19 - 3) << "three steps taken since";
    Press({kConfirm});
    EXPECT_EQ(Played(321), 1);
}

TEST_F(RunMenusTest, TheEndMenuSavesTheRunAndAnnouncesHardModeBeforeItsChoice)
{
    global.hardUnlocked = 0;
    Open(EndMenu, 1000, 100);
    EXPECT_EQ(g_saveStatsCalls.size(), 1u);
    EXPECT_EQ(RealOf(global.totalGems), 1100) << "the run folded in by the menu's own save";
    EXPECT_EQ(Played(336), 1);
    EXPECT_EQ(Var(of.hardUnlockNotif), 1);
    EXPECT_EQ(Var(of.gr), 1);

    // No skip: a press during the reveal does nothing.
    Step(2);
    Press({kConfirm});
    EXPECT_EQ(Var(of.resultShown), -1);

    ASSERT_GT(StepUntil([&] { return Var(of.hardUnlockNotif) == 2; }), 0);
    EXPECT_EQ(Played(320), 1);
    EXPECT_EQ(Var(of.sequenceOver), 0);
    EXPECT_TRUE(DrawnTexts("THE END").empty()) << "no choice under the notice";
    Press({kConfirm});
    EXPECT_EQ(Var(of.hardUnlockNotif), 0);
    EXPECT_EQ(Var(of.sequenceOver), 1);
    EXPECT_EQ(Played(330), 0);

    const std::vector<TracedCall> texts = DrawnTexts("THE END");
    ASSERT_EQ(texts.size(), 2u);
    // The selected choice at y 198 raised 2 as the cursor's, white over red, the white
    // lifted by its full pop.
    EXPECT_EQ(texts[0].args[1], 197);
    EXPECT_EQ(texts[1].args[1], 196);

    Press({kConfirm});
    EXPECT_EQ(Var(of.drawStuff), 0);
    draw_trace::g_calls.clear();
    Press({kConfirm}); // no second leave
    EXPECT_TRUE(TracedBy(menu).empty()) << "the hidden menu draws nothing";
    // 120 steps counted from the choice's own step (as the skip's lock), the second
    // press's two among them.
    EXPECT_EQ(StepUntil([] { return Played(321) == 1; }), 119 - 2);
    Step();
    EXPECT_EQ(harness->Room(), rmMenu);
}

TEST_F(RunMenusTest, WithHardModeUnlockedTheEndMenuShowsItsChoiceWhenTheCountArrives)
{
    Open(EndMenu, 1000, 0);
    EXPECT_EQ(Var(of.hardUnlockNotif), 0);
    ASSERT_GT(StepUntil([&] { return Var(of.sequenceOver) == 1; }), 0);
    EXPECT_EQ(Played(320) + Played(330), 0);
    EXPECT_EQ(Var(of.resultShown), 6);
}

} // namespace
