// The shop's keeper and cases: the reactions and their order, the idle cycle, the turn to
// hostility, the cases that make a criminal; and the hostile keeper's wait, jump, blow and
// death.
#include "game/items/ItemsFixture.h"

#include "game/ScriptWatch.h"

#include <cmath>

extern std::vector<std::vector<double>> g_soundPlayCalls, g_scrCurrencySpawnCalls;

namespace shop_keeper_test {

using namespace game;

// Starts from an innocent player and empty call lists, with helpers to run a single event on an
// instance and to count one sound.
class ShopKeeperTest : public ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        global.criminal = 0;
        g_scrCurrencySpawnCalls.clear();
        g_scrFjumpCalls.clear();
    }

    void Perform(const Value& id, double event, double number)
    {
        // Events act on the current self, so the instance takes that place for the call. The
        // caller is put back afterwards, since the test's own script calls and self fields rely on
        // it.
        kit::g_Self = Instance_FindById(id.Int());
        CallNamed("event_perform", {event, number});
        kit::g_Self = caller;
    }
    static std::vector<double> SoundsPlayed(double sound)
    {
        // Holds one entry per matching call, so its size is how often the sound was played since
        // the list was last cleared.
        std::vector<double> found;
        for (const auto& call : g_soundPlayCalls)
            if (call[0] == sound) found.push_back(sound);
        return found;
    }
};

// Thanks go first, then goodbye, then confusion; a finished reaction (2) takes no branch.
TEST_F(ShopKeeperTest, TheKeeperTakesOneReactionByPriority)
{
    // In the first row thanks run, goodbye waits at 1 and confusion is dropped. In the second,
    // goodbye goes straight to 2. In the last, the finished thanks give way to confusion and are
    // cleared.
    const struct {
        double thankful, goodbye, confused;
        double sprite, thankfulAfter, goodbyeAfter, confusedAfter;
    } cases[] = {
        {1, 1, 1, 486, 1, 1, 0},
        {0, 1, 1, 496, 0, 2, 0},
        {0, 0, 1, 497, 0, 0, 1},
        {2, 0, 1, 497, 0, 0, 1},
    };
    // Left of the keeper at 58, so the player has not passed it and reactions are allowed.
    global.plx = 10;
    for (const auto& c : cases) {
        const Value keeper = instance_create(58, 200, shopKeeper);
        of.thankful(keeper) = c.thankful;
        of.goodbye(keeper) = c.goodbye;
        of.confused(keeper) = c.confused;
        of.image_index(keeper) = 0;
        // One Step event and nothing else: the sprite and flags read below are the work of a
        // single pass.
        Perform(keeper, ev_step, ev_step_normal);
        EXPECT_EQ(RealOf(of.sprite_index(keeper)), c.sprite) << c.thankful << c.goodbye << c.confused;
        EXPECT_EQ(RealOf(of.thankful(keeper)), c.thankfulAfter);
        EXPECT_EQ(RealOf(of.goodbye(keeper)), c.goodbyeAfter);
        EXPECT_EQ(RealOf(of.confused(keeper)), c.confusedAfter);
        instance_destroy(keeper);
    }
}

TEST_F(ShopKeeperTest, ThanksHoldPastFrame4ThenSixtyStepsAndPassingTheKeeperDropsThem)
{
    global.plx = 10;
    const Value keeper = instance_create(58, 200, shopKeeper);
    of.thankful(keeper) = 1;
    int steps = 0;
    // The bound of 100 ends the loop if the thanks never finish. The count is 1 step at 0.09 and
    // 10 at 0.4, which brings the frame to 4.09; after 10 steps it is 3.69, still short of 4.
    while (RealOf(of.thankful(keeper)) == 1 && steps < 100) {
        Step();
        steps++;
    }
    EXPECT_EQ(RealOf(of.thankful(keeper)), 2);
    // The animation advances before the Step pass: its first step still runs at 0.09.
    EXPECT_EQ(steps, 11) << "frame 4 passed at 0.4 a step";
    // The finished thanks stay at 2 for 60 steps, seen here as 59 that change nothing and one that
    // clears them.
    Step(59);
    EXPECT_EQ(RealOf(of.thankful(keeper)), 2);
    Step();
    EXPECT_EQ(RealOf(of.thankful(keeper)), 0);

    // Possible now that the thanks are back at 0, as they would go first. Moving the player to 100
    // puts it beyond the keeper at 58.
    of.confused(keeper) = 1;
    global.plx = 100;
    Step();
    EXPECT_EQ(RealOf(of.confused(keeper)), 0) << "dropped on the step the player passes";
    Step();
    EXPECT_EQ(RealOf(of.sprite_index(keeper)), 487) << "idle, looking away";
    // The idle wait is drawn anew, so the test checks its range of 20 to 60 steps and no exact
    // value.
    const double wait = RealOf(of.alarm(keeper)[0]);
    EXPECT_TRUE(wait >= 20 && wait <= 60) << wait;
}

TEST_F(ShopKeeperTest, AnimationHalvesInTheAquifer)
{
    global.plx = 10;
    for (double area : {1, 3}) {
        global.area = area;
        const Value keeper = instance_create(58, 200, shopKeeper);
        Step();
        EXPECT_NEAR(RealOf(of.image_speed(keeper)), area == 3 ? 0.045 : 0.09, 1e-6);
        instance_destroy(keeper);
    }
}

TEST_F(ShopKeeperTest, ACriminalPastTheLineFacesAHostileKeeperOnceTheReactionEnds)
{
    global.criminal = 1;
    global.plx = 200;
    const Value keeper = instance_create(58, 196, shopKeeper);
    // A finished reaction still counts as reacting. It holds the change back for one step, and the
    // next step replaces the keeper.
    of.thankful(keeper) = 2;
    Step();
    EXPECT_TRUE(Exists(keeper)) << "not while reacting";
    EXPECT_EQ(Number(shopKeeperEnemy), 0);
    Step();
    EXPECT_FALSE(Exists(keeper));
    ASSERT_EQ(Number(shopKeeperEnemy), 1);
    const Value hostile = instance_find(shopKeeperEnemy, 0);
    // 58 goes up to 64 and 196 goes down to 192, so the position is rounded to the nearest point
    // and not always downwards.
    EXPECT_EQ(RealOf(of.x(hostile)), 64) << "on the grid point nearest the keeper";
    EXPECT_EQ(RealOf(of.y(hostile)), 192);
}

TEST_F(ShopKeeperTest, OnlyAStockedCaseThatBreaksMakesACriminal)
{
    // A case withstands 4 damage and breaks at 5. An empty one breaks without making a criminal,
    // and damage far beyond its strength has the same outcome as just enough.
    const struct {
        double stored, damage;
        bool breaks, criminal;
    } cases[] = {{1, 4, false, false}, {1, 5, true, true}, {0, 5, true, false}, {1, 1000000, true, true}};
    for (const auto& c : cases) {
        global.criminal = 0;
        g_soundPlayCalls.clear();
        const Value glass = instance_create(80, 100, shopCase);
        of.storedItem(glass) = c.stored;
        of.wallHp(glass) -= c.damage;
        // More steps than the break needs, so that a case breaking again would show as a second
        // sound 10.
        Step(3);
        EXPECT_EQ(RealOf(of.opened(glass)), c.breaks ? 1 : 0) << c.stored << " " << c.damage;
        EXPECT_EQ(RealOf(of.image_index(glass)), c.breaks ? 2 : 0);
        EXPECT_EQ(RealOf(global.criminal), c.criminal ? 1 : 0);
        EXPECT_EQ(SoundsPlayed(10).size(), c.breaks ? 1u : 0u) << "a broken case breaks once";
        instance_destroy(glass);
    }
}

TEST_F(ShopKeeperTest, TheHostileKeepersBlowBreaksACase)
{
    const Value glass = instance_create(80, 100, shopCase);
    const Value blow = instance_create(80, 100, enemyBulletAni);
    // An enemyBulletAni with sprite 107 is what the hostile keeper makes when it strikes. The case
    // keeps the stock its creation gave it, which is why breaking it makes a criminal.
    of.sprite_index(blow) = 107;
    Step(2);
    EXPECT_EQ(RealOf(of.opened(glass)), 1);
    EXPECT_EQ(RealOf(global.criminal), 1);
}

// Adds a long floor and puts the player's position at height 0, far enough above a keeper at 192
// to leave it inactive until a test lowers the player.
class HostileKeeperTest : public ShopKeeperTest {
protected:
    void SetUp() override
    {
        ShopKeeperTest::SetUp();
        // Wide enough for a jump from anywhere in the view.
        Floor(-80, 256, 200);
        global.plx = 80;
        global.ply = 0;
    }
};

TEST_F(HostileKeeperTest, ItHangsStillUntilThePlayerIsWithin96PixelsAbove)
{
    const Value keeper = instance_create(48, 192, shopKeeperEnemy);
    // Both speeds are set at creation but move nothing yet. The sideways one is positive because
    // the player's 80 is to the right of 48.
    EXPECT_EQ(RealOf(of.ysp(keeper)), -4) << "the hop waits for the activation";
    EXPECT_EQ(RealOf(of.xsp(keeper)), 0.375) << "towards the player";
    // Exactly 96 above the keeper's 192, which does not count as within reach; half a pixel lower
    // does.
    global.ply = 96;
    Step(3);
    EXPECT_EQ(RealOf(of.active(keeper)), 0);
    EXPECT_EQ(RealOf(of.y(keeper)), 192);
    global.ply = 96.5;
    Step();
    EXPECT_EQ(RealOf(of.active(keeper)), 1);
    EXPECT_EQ(RealOf(of.y(keeper)), 192) << "the activating step does nothing else";
    Step();
    EXPECT_LT(RealOf(of.y(keeper)), 192);
}

TEST_F(HostileKeeperTest, ItJumpsInViewAndStrikesOnLandingUntilFrame9)
{
    // Level with the keeper, so it activates on its first step and goes on to jump.
    global.ply = 192;
    const Value keeper = instance_create(48, 192, shopKeeperEnemy);
    int steps = 0;
    // Ends on the step that makes the blow, so the position and attack flag below are those of the
    // landing. The bound leads to the failed assertion rather than an endless loop.
    while (Number(enemyBulletAni) == 0 && steps < 200) {
        Step();
        steps++;
    }
    ASSERT_EQ(Number(enemyBulletAni), 1);
    EXPECT_EQ(RealOf(of.attacking(keeper)), 1);
    const Value blow = instance_find(enemyBulletAni, 0);
    EXPECT_EQ(RealOf(of.sprite_index(blow)), 107);
    EXPECT_EQ(RealOf(of.bdmg(blow)), 8);
    // Just the sum of the two impact values is checked, not how it is split between them.
    EXPECT_EQ(RealOf(of.bimpactx(blow)) + RealOf(of.bimpacty(blow)), 8);
    EXPECT_EQ(RealOf(of.depth(blow)), -500000);
    // The blow is 24 pixels in front: image_xscale gives the side the keeper faces.
    EXPECT_EQ(RealOf(of.x(blow)), RealOf(of.x(keeper)) + 24 * RealOf(of.image_xscale(keeper)));
    EXPECT_EQ(RealOf(of.y(blow)), RealOf(of.y(keeper)) + 10);
    EXPECT_EQ(SoundsPlayed(13).size(), 1u);
    const double standing = RealOf(of.x(keeper));
    int blowSteps = 0;
    while (RealOf(of.attacking(keeper)) == 1 && blowSteps < 100) {
        Step();
        blowSteps++;
        // The step that ends the attack also gives the keeper its speed back, so its position is
        // compared only while the attack lasts.
        if (RealOf(of.attacking(keeper)) == 1) {
            EXPECT_EQ(RealOf(of.x(keeper)), standing) << "still through the blow";
        }
    }
    EXPECT_EQ(blowSteps, 35) << "from frame 2 to frame 9 at 0.2";
    EXPECT_EQ(std::abs(RealOf(of.xsp(keeper))), 1.5);
}

TEST_F(HostileKeeperTest, ItDropsFiftyGemsAndOnlyBouncesAPlayerAboveIt)
{
    const Value keeper = instance_create(80, 192, shopKeeperEnemy);
    // The limit is 8 pixels above the keeper, at 184. A player at 183 bounces, and one at exactly
    // 184 is hurt.
    for (double ply : {183.0, 184.0}) {
        global.ply = ply;
        g_scrTypicalDamageCalls.clear();
        g_scrFjumpCalls.clear();
        // Runs the collision alone, without a step, so the keeper stays at 192 and the limit holds
        // for both heights.
        Perform(keeper, ev_collision, objPlayer_n);
        using Calls = std::vector<std::vector<double>>;
        if (ply < 192 - 8) {
            EXPECT_EQ(g_scrFjumpCalls, (Calls{{0, 3.5}}));
            EXPECT_TRUE(g_scrTypicalDamageCalls.empty());
        } else {
            EXPECT_EQ(g_scrTypicalDamageCalls, (Calls{{2, 4, 4}}));
        }
    }
    // Neither contact cost the keeper any health, the bounce included.
    EXPECT_EQ(RealOf(of.ehp(keeper)), 600);
    of.ehp(keeper) = 0;
    Step(2);
    EXPECT_FALSE(Exists(keeper));
    EXPECT_EQ(g_scrCurrencySpawnCalls, std::vector<std::vector<double>>{{50}});
    // The single payment of 50 comes out as five large gems of 10, with no small ones.
    EXPECT_EQ(Number(objCurrency), 5);
    EXPECT_EQ(Number(objDeadBody), 1);
}

} // namespace
