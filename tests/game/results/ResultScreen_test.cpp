// The result screen between levels in its own room, frame by frame with the keys pressed as
// a player presses them: the challenges it awards, the walls and the whoosh of each area,
// the upgrade offer (seeded), the cursor, the picks, and the way on to the next level.
#include "game/ScriptWatch.h"
#include "game/player/DrawTrace.h"
#include "game/player/PlayerFixture.h"

#include <algorithm>
#include <set>

extern std::vector<WatchedText> g_scrDrawBorderTextJpTexts;

namespace result_screen_test {

using namespace game;

constexpr uint8_t kConfirm = 32; // space
constexpr uint8_t kLeft = 'A';
constexpr uint8_t kRight = 'D';
constexpr int32_t kUpgradeCount = 23;
constexpr int32_t kFiller = 100;

class ResultScreenTest : public SharedScriptsFixture {
protected:
    void SetUp() override
    {
        SharedScriptsFixture::SetUp();
        global.area = 2;
        global.level = 1;
        global.playStyle = 0;
        global.pugYouth = 0;
        global.ammo = 8;
        global.stammo = 2;
        global.playerSprite = 31;
        global.playerImageIndex = 0;
        global.playerImageSpeed = 0.2;
        global.plxDir = 1;
        for (const kit::Ref& flag : Challenges()) flag = 0;
        GoToRoom(rmResult);
        global.isPC = 1;
        StartDrawTrace();
    }

    // A fresh screen, as the room makes it, with the globals as the test set them.
    void Open()
    {
        WITH(Result) instance_destroy();
        CallNamed("random_set_seed", {42});
        g_soundPlayOLCalls.clear();
        g_steamAchGetCalls.clear();
        g_scrNextLevelCalls.clear();
        g_scrEffectSpawnCalls.clear();
        screen = RealOf(instance_create(0, 0, Result));
    }
    void Step(int32_t frames = 1)
    {
        const int32_t controller = caller->m_id;
        for (int32_t i = 0; i < frames; i++) ASSERT_TRUE(harness->Step(1));
        caller = Instance_FindById(controller);
        kit::g_Self = caller;
    }
    // A key that goes down between two steps: the second step's controls see it.
    void Press(uint8_t key)
    {
        harness->KeyDown(key);
        Step(2);
        harness->KeyUp(key);
    }
    int32_t StepUntil(const std::function<bool()>& done, int32_t limit = 400)
    {
        for (int32_t frames = 1; frames <= limit; frames++) {
            Step();
            if (done()) return frames;
        }
        return -1;
    }
    double Var(const kit::TargetVar& variable) const { return Value(variable(screen)).Real(); }
    double Slot(int32_t k) const { return Value(of.levelUg(screen)[k]).Real(); }
    static int32_t Played(double sound)
    {
        return int32_t(std::count_if(g_soundPlayOLCalls.begin(), g_soundPlayOLCalls.end(),
                                     [sound](const std::vector<double>& call) { return call[0] == sound; }));
    }
    // The offer drawn again on the screen, as the panel draws it.
    void Randomize()
    {
        WITH(screen) resultRandomizeUg();
    }
    // Steps until confirming is allowed: the panel is open.
    void OpenPanel() { ASSERT_GT(StepUntil([&] { return Var(of.inputWait) == 0; }), 0); }

    // The level's challenge flags in the order their achievements are given.
    static std::vector<kit::Ref> Challenges()
    {
        return {global.achNoDamage, global.achNoLand, global.achNoSideroom, global.achNoKill, global.achNoShot};
    }

    int32_t screen = -1;
};

TEST_F(ResultScreenTest, OffersHoldDistinctUpgradesThatCanStillBeGained)
{
    // Two upgrades at their maximum are never offered.
    global.ug(4, 1) = global.ug(4, 4);
    global.ug(7, 1) = global.ug(7, 4);
    const struct {
        double style, youth, slots, cursor;
    } rows[] = {{0, 0, 3, 1}, {0, 1, 4, 1}, {2, 0, 2, 0}, {2, 1, 3, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.slots);
        global.playStyle = row.style;
        global.pugYouth = row.youth;
        Open();
        ASSERT_EQ(Var(of.levelUgMax) + 1, row.slots);
        EXPECT_EQ(Var(of.cursorAt), row.cursor);
        for (int32_t offer = 0; offer < 4; offer++) {
            Randomize();
            std::set<double> ids;
            for (int32_t k = 0; k < row.slots; k++) {
                const double id = Slot(k);
                ids.insert(id);
                ASSERT_GE(id, 0);
                ASSERT_LT(id, kUpgradeCount);
                EXPECT_LT(RealOf(global.ug(id, 1)), RealOf(global.ug(id, 4))) << id;
                if (offer > 0) continue;
                EXPECT_EQ(TextOf(of.ugNameText(screen)[k]), TextOf(langString(Value("ugName") + string(id))));
                EXPECT_EQ(TextOf(of.ugDescText(screen)[k]), TextOf(langString(Value("ugDesc") + string(id))));
            }
            EXPECT_EQ(ids.size(), size_t(row.slots));
        }
    }
}

// With everything owned the first three slots fall back on the filler row; a fourth slot
// keeps what it held.
TEST_F(ResultScreenTest, FullOwnershipOffersTheFillerRow)
{
    global.pugYouth = 1;
    Open();
    of.levelUg(screen)[3] = 9;
    for (int32_t id = 0; id < kUpgradeCount; id++) global.ug(id, 1) = global.ug(id, 4);
    Randomize();
    EXPECT_EQ((std::vector<double>{Slot(0), Slot(1), Slot(2), Slot(3)}), (std::vector<double>{100, 100, 100, 9}));
    EXPECT_EQ(TextOf(of.ugNameText(screen)[0]), "RICE BALL");
}

TEST_F(ResultScreenTest, TheCursorStopsAtBothEndsAndThePickGainsTheUpgrade)
{
    Open();
    OpenPanel();
    EXPECT_EQ(Var(of.showLevelUp), 1);
    const struct {
        uint8_t key;
        double cursor;
        int32_t sounds;
    } presses[] = {{kLeft, 0, 1}, {kLeft, 0, 0}, {kRight, 1, 1}, {kRight, 2, 1}, {kRight, 2, 0}};
    for (const auto& press : presses) {
        const int32_t before = Played(338);
        Press(press.key);
        EXPECT_EQ(Var(of.cursorAt), press.cursor);
        EXPECT_EQ(Played(338) - before, press.sounds);
    }
    const double chosen = Slot(2);
    const double owned = RealOf(global.ug(chosen, 1));
    Press(kConfirm);
    EXPECT_EQ(RealOf(global.ug(chosen, 1)), owned + 1);
    EXPECT_EQ(Played(339), 1);
    ASSERT_EQ(g_scrEffectSpawnCalls.size(), 1u);
    std::vector<double> effect = g_scrEffectSpawnCalls[0];
    effect.erase(effect.begin() + 1); // the figure's y, which eases on in the same step
    EXPECT_EQ(effect, (std::vector<double>{80, 113, 0.5, 0, -50500}));
    EXPECT_EQ(Var(of.showLevelUp), 0);
    EXPECT_EQ(RealOf(global.levelUp), 0);
}

// Slid into place: the cursor's icon bobs at x 80, its neighbours rest 38 pixels away at
// y 354; the name, with the level the upgrade would reach, at y 320 and the description
// at y 382.
TEST_F(ResultScreenTest, ThePanelShowsTheCursorsUpgradeAndTheLevelItWouldReach)
{
    Open();
    OpenPanel();
    Step(60);
    const double id = Slot(1);
    global.ug(id, 1) = 2;
    g_scrDrawBorderTextJpTexts.clear();
    draw_trace::g_calls.clear();
    Step();
    std::vector<TracedCall> icons;
    for (const TracedCall& call : Named(TracedBy(screen), "draw_sprite"))
        if (call.args[1] == 0) icons.push_back(call);
    ASSERT_EQ(icons.size(), 3u);
    for (int32_t k = 0; k < 3; k++) {
        EXPECT_NEAR(icons[k].args[2], 42 + 38 * k, 0.01);
        if (k != 1) {
            EXPECT_EQ(icons[k].args[3], 354);
        }
    }
    EXPECT_GE(icons[1].args[3], 348);
    EXPECT_LE(icons[1].args[3], 354);
    ASSERT_EQ(g_scrDrawBorderTextJpTexts.size(), 2u);
    const WatchedText& name = g_scrDrawBorderTextJpTexts[0];
    EXPECT_EQ(name.text, TextOf(langString(Value("ugName") + string(id))) + " 3");
    EXPECT_EQ((std::vector<double>{name.x, name.y}), (std::vector<double>{80, 320}));
    const WatchedText& description = g_scrDrawBorderTextJpTexts[1];
    EXPECT_EQ(description.text, TextOf(langString(Value("ugDesc") + string(id))));
    EXPECT_EQ((std::vector<double>{description.x, description.y}), (std::vector<double>{80, 382}));
}

// Opening 60 steps, the lock 30, the pick, then leaving: 30 steps to the dither and 90
// more to the next level, less one: the dither's alarm sets the last alarm in the alarm
// pass, which counts it down in the same step.
TEST_F(ResultScreenTest, OnePickLeadsToTheNextLevelAndStyleFourSkipsTheOffer)
{
    for (double style : {0, 4}) {
        SCOPED_TRACE(style);
        if (harness->Room() != rmResult) GoToRoom(rmResult);
        global.isPC = 1;
        global.playStyle = style;
        Open();
        EXPECT_EQ(RealOf(global.stammo), 8) << "the ammunition refilled";
        int32_t steps = 0;
        if (style == 0) {
            // The press reaches step 91, the first that confirming is allowed in.
            Step(89);
            EXPECT_EQ(Var(of.inputWait), 1);
            Press(kConfirm);
            steps = 91;
            EXPECT_EQ(Played(339), 1);
        }
        steps += StepUntil([] { return !g_scrNextLevelCalls.empty(); });
        EXPECT_EQ(steps, style == 0 ? 211 : 179);
        EXPECT_EQ(g_scrNextLevelCalls[0], std::vector<double>{0});
        EXPECT_EQ(Played(339), style == 0 ? 1 : 0);
        Step();
    }
}

TEST_F(ResultScreenTest, ALockedPressIsSwallowedAndTheYKeyAddsAPick)
{
    Open();
    Press('Y');
    EXPECT_EQ(RealOf(global.levelUp), 2);
    ASSERT_GT(StepUntil([&] { return Var(of.showLevelUp) == 1; }), 0);
    Press(kConfirm);
    EXPECT_EQ(Played(339), 0) << "locked";
    OpenPanel();
    EXPECT_EQ(Played(339), 0) << "the locked press does not carry over";
    Press(kLeft);
    Press(kConfirm);
    EXPECT_EQ(Played(339), 1);
    EXPECT_EQ(Var(of.cursorAt), 1) << "a new offer with the cursor on slot 1";
    EXPECT_EQ(Var(of.showLevelUp), 1);
    Press(kConfirm);
    EXPECT_EQ(Played(339), 2);
    EXPECT_EQ(Var(of.showLevelUp), 0);
}

TEST_F(ResultScreenTest, EachAreaScrollsItsWallsAndTheAquiferHasNoWhoosh)
{
    const struct {
        double area, level;
        double scroll;
        bool whoosh, nextWallsRise;
    } areas[] = {{2, 1, 6, true, false}, {3, 1, 3, false, false}, {1, 3, 6, true, true}};
    for (const auto& a : areas) {
        SCOPED_TRACE(a.area);
        global.area = a.area;
        global.level = a.level;
        Open();
        EXPECT_EQ(Played(186), a.whoosh ? 1 : 0);
        if (!a.whoosh) {
            EXPECT_EQ(Var(of.whoosh), -1);
        }
        Step();
        EXPECT_EQ(Var(of.tiley), -a.scroll);
        Step(70);
        EXPECT_EQ(Var(of.bordery) < 36, a.nextWallsRise);
    }
}

TEST_F(ResultScreenTest, TheLevelsChallengesAndTheAreaBeatenAreAwarded)
{
    // Flags: no damage, no landing, no side room, no kill, no shot.
    const struct {
        double level, area, hard;
        std::vector<double> flags, achievements;
    } cases[] = {
        {1, 2, 0, {0, 0, 0, 0, 0}, {}},
        {2, 2, 1, {1, 1, 0, 0, 1}, {1, 13, 3}},
        {3, 1, 0, {0, 0, 1, 1, 0}, {2, 12, 7}},
        {3, 4, 1, {0, 0, 0, 0, 0}, {20}},
        {1, 2, 0, {2, 0, 0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area * 10 + c.level);
        global.level = c.level;
        global.area = c.area;
        global.hardMode = c.hard;
        for (size_t k = 0; k < c.flags.size(); k++) Challenges()[k] = c.flags[k];
        Open();
        std::vector<double> given;
        for (const std::vector<double>& call : g_steamAchGetCalls) given.push_back(call[0]);
        EXPECT_EQ(given, c.achievements);
    }
}

} // namespace
