// The Aquifer's water enemies in the well room: the red jelly's band, stroke and turn, its
// stomp that hurts and its hidden jellofish; the jellofish's ebbing push and stomp; the
// squid's rise, turn, dive and ink, its kick's distance gain and its sounds kept silent
// outside the view; the ink cloud's drift; the turtle that bullets only push down; the neon
// squid's first kick, dive and cull, and the neon red jelly's pulse and push.
#include "game/bullets/BulletWorld.h"
#include "game/enemies/EnemiesFixture.h"

#include <algorithm>
#include <cmath>

using namespace game;

namespace water_enemies_test {

class WaterEnemiesTest : public WellTest {
protected:
    static constexpr double kX = 240, kY = kTop + 152; // on the parent's 16-pixel grid

    // The channel sounds of `sound` so far: the view rule's silence of each.
    static std::vector<double> SilenceOf(double sound)
    {
        EnemyCallsFlush();
        std::vector<double> silent;
        for (const LoggedCall& c : g_enemyCalls)
            if (c.name == "soundPlayOL" && c.args[0] == sound) silent.push_back(c.args[5]);
        return silent;
    }
};

// Left of the band it is pushed right at 0.7 a step, before the drag, held on frame 0;
// inside it, the animation runs, and frame 6 strokes it back the other way once.
TEST_F(WaterEnemiesTest, TheRedJellyKeepsToTheBandAndStrokesOncePerCycle)
{
    const Value j = instance_create(100, kY, enmRedJelly);
    const double drag = Var(of.decclRate(j));
    double lastX = Var(of.xx(j));
    while (Var(of.x(j)) < 160) {
        Step();
        EXPECT_NEAR(Var(of.xx(j)) - lastX, 0.7 * drag, 1e-9);
        EXPECT_EQ(std::floor(Var(of.image_index(j))), 0);
        lastX = Var(of.xx(j));
    }
    int strokes = 0, steps = 0;
    bool boosted = false;
    while (strokes < 1 || std::floor(Var(of.image_index(j))) != 1) {
        Step();
        ASSERT_LT(++steps, 400);
        const bool boost = Var(of.boost(j)) > 0.5;
        if (boost && !boosted) {
            ++strokes;
            EXPECT_NEAR(Var(of.xsp(j)), -0.7, 1e-9) << "back to the left";
            EXPECT_NEAR(Var(of.ysp(j)), -0.7, 1e-9) << "and up";
        }
        boosted = boost;
    }
    EXPECT_EQ(strokes, 1) << "frame 6 lasts several steps and strokes once";
}

TEST_F(WaterEnemiesTest, TheRedJellyTurnsOnceAboveTheView)
{
    const Value j = instance_create(kX, kTop - 40, enmRedJelly);
    Step();
    EXPECT_EQ(Var(of.image_yscale(j)), -1);
    EXPECT_GT(Var(of.ysp(j)), 0) << "downwards from now on";
    Step(3);
    EXPECT_EQ(Var(of.image_yscale(j)), -1) << "never turned back";
}

// A stomp deals 100 and the same contact hurts the player; the jelly dies next step.
TEST_F(WaterEnemiesTest, AStompKillsTheRedJellyAndStillHurts)
{
    const Value j = instance_create(kX, kY, enmRedJelly);
    global.playerDamaged = 0;
    PlayerAbove(j);
    Step();
    ASSERT_EQ(g_scrEnemyStompedCalls.size(), 1u);
    ASSERT_FALSE(g_scrTypicalDamageCalls.empty());
    EXPECT_EQ(g_scrTypicalDamageCalls[0], (std::vector<double>{1, 3, 2}));
    Step();
    EXPECT_FALSE(Exists(j));
    EXPECT_EQ(Logged("scrCurrencySpawn").stomped, 1);
}

TEST_F(WaterEnemiesTest, TheFirstRedJellyOfTheHiddenRunIsAJellofish)
{
    global.easter = 1;
    const Value first = instance_create(100, kY, enmRedJelly);
    EXPECT_FALSE(Exists(first));
    ASSERT_EQ(RealOf(instance_number(enmJellofish)), 1);
    const Value fish = instance_find(enmJellofish, 0);
    EXPECT_EQ(Var(of.x(fish)), 240);
    EXPECT_EQ(Var(of.y(fish)), kY);
    EXPECT_EQ(RealOf(global.easter), 2);
    const Value second = instance_create(100, kY, enmRedJelly);
    EXPECT_TRUE(Exists(second));
    EXPECT_EQ(RealOf(instance_number(enmJellofish)), 1);
}

// The push of a stroke ebbs by 3.5 % a step and is cut to 0 at its 104th decay; held on
// frame 1, no stroke comes to renew it.
TEST_F(WaterEnemiesTest, TheJellofishsPushEbbsTo0)
{
    const Value j = instance_create(kX, kY, enmJellofish);
    of.image_index(j) = 0;
    of.boost(j) = 0;
    Step();
    of.imgSp(j) = 0;
    of.image_index(j) = 1;
    double expected = 2;
    for (int decay = 1; decay <= 105; decay++) {
        expected *= 0.965;
        if (decay == 104) expected = 0;
        ASSERT_NEAR(Var(of.movesp(j)), expected, 1e-9) << decay;
        Step();
    }
    EXPECT_NEAR(Var(of.movesp(j)), 0, 1e-12);
}

TEST_F(WaterEnemiesTest, AStompKillsTheJellofishAt100HitPoints)
{
    const Value j = instance_create(kX, kY, enmJellofish);
    EXPECT_EQ(Var(of.ehp(j)), 100);
    PlayerAbove(j);
    Step();
    ASSERT_EQ(g_scrEnemyStompedCalls.size(), 1u);
    EXPECT_TRUE(g_scrTypicalDamageCalls.empty()) << "landing on it does not hurt";
    Step();
    EXPECT_FALSE(Exists(j));
}

// Up in kicks out of the view, turned in its first step above the view's top - 8, and five
// steps later diving at exactly 3 with a cloud every second step.
TEST_F(WaterEnemiesTest, TheSquidRisesTurnsAndDivesTrailingInk)
{
    const Value s = instance_create(kX, kTop + 48, enmSquid);
    int kicks = 0, steps = 0;
    while (Var(of.y(s)) >= kTop - 8) {
        Step();
        ASSERT_LT(++steps, 600);
        if (Var(of.ysp(s)) < -1.9) ++kicks;
    }
    EXPECT_GT(kicks, 0);
    EXPECT_EQ(Var(of.ascending(s)), 1);
    Step();
    EXPECT_EQ(Var(of.ascending(s)), 0);
    EXPECT_EQ(Var(of.image_yscale(s)), -1);
    EnemyCallsReset();
    Step(4);
    EXPECT_EQ(Var(of.ysp(s)), 0);
    Step();
    EXPECT_EQ(Var(of.ysp(s)), 3);
    int clouds = 0;
    for (const LoggedCall& c : g_enemyCalls) clouds += c.name == "emitSquidInk";
    EXPECT_GE(clouds, 2);
    EXPECT_LE(clouds, 3);
    EnemyCallsReset();
    Step(20);
    EXPECT_EQ(Var(of.ysp(s)), 3) << "nothing slows the dive";
    const std::vector<std::string> calls = CallNamesOf(enmSquid);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "emitSquidInk"), 10);
}

// The kick's gain: 1 at 160 pixels below the view's top, 0.2 at the top, 0 from 200 away.
TEST_F(WaterEnemiesTest, ARisingKickFadesWithItsDistanceFromTheViewsUpperMiddle)
{
    struct Case {
        double y, gain;
    };
    for (Case c : {Case{kTop + 160, 1}, Case{kTop, 0.2}, Case{kTop + 380, 0}}) {
        const Value s = instance_create(kX, kY, enmSquid);
        of.y(s) = of.yy(s) = c.y;
        of.image_index(s) = 4;
        Step();
        EXPECT_NEAR(Var(of.sndgain(s)), c.gain, 1e-9) << c.y;
        EXPECT_EQ(Var(of.swimKick(s)), 1);
        EXPECT_EQ(Var(of.ysp(s)), -2) << "kicked";
        instance_destroy(s);
    }
}

// The hit and death sounds on "waterEnemy" stay silent for a squid above the view's top.
TEST_F(WaterEnemiesTest, TheSquidsHitAndDeathSoundsAreSilentOutsideTheView)
{
    for (double y : {kY, kTop - 4}) {
        EnemyCallsReset();
        const Value s = instance_create(kX, kY, enmSquid);
        of.y(s) = of.yy(s) = y;
        of.hit(s) = 1;
        Step();
        of.ehp(s) = 0;
        Step();
        const double silent = y < kTop ? 1 : 0;
        EXPECT_EQ(SilenceOf(150), std::vector<double>{silent}) << y;
        EXPECT_EQ(SilenceOf(148), std::vector<double>{silent}) << y;
    }
}

// A cloud made at 2.2 drifts less than 44 pixels before its animation ends it; one made
// in a time stop waits with its first frame for time to run.
TEST_F(WaterEnemiesTest, AnInkCloudDriftsAndSlowsUntilItsAnimationEnds)
{
    emitSquidInk(kX, kY, 270, 2.2);
    const Value cloud = self.myInk;
    EXPECT_EQ(Var(of.mask_index(cloud)), 598);
    int steps = 0;
    double travelled = 0;
    while (Exists(cloud)) {
        travelled = Var(of.yy(cloud)) - kY;
        Step();
        ASSERT_LT(++steps, 200);
    }
    EXPECT_GT(travelled, 30);
    EXPECT_LT(travelled, 44);

    global.pTimeStop = 1;
    emitSquidInk(kX, kY, 0, 1);
    const Value held = self.myInk;
    Step(5);
    EXPECT_EQ(Var(of.allSet(held)), 0);
    EXPECT_EQ(Var(of.xx(held)), kX);
    EXPECT_EQ(Var(of.image_speed(held)), 0);
    global.pTimeStop = 0;
    Step();
    EXPECT_EQ(Var(of.allSet(held)), 1);
    EXPECT_EQ(Var(of.xx(held)), kX + 1);
}

// Bullets glance off: every hit sets its sink back to 1, and its hit points stay.
TEST_F(WaterEnemiesTest, BulletsOnlyPushTheTurtleDown)
{
    BulletWorld::ArmGun();
    global.pugLasersight = 0;
    global.pugLeak = 0;
    const Value t = instance_create(kX, kY, enmTurtle);
    for (int shot = 0; shot < 3; shot++) {
        const Value bullet = instance_create(Var(of.x(t)), Var(of.y(t)), bulletStandard);
        of.bDir(bullet) = 270;
        Step();
        EXPECT_EQ(Var(of.hit(t)), 1) << shot;
        Step();
        EXPECT_EQ(Var(of.ysp(t)), 1) << shot;
        EXPECT_EQ(Var(of.ehp(t)), 50) << shot;
    }
}

// Gliding into a wall on its right, it turns back at its stroke speed (less the step's drag).
TEST_F(WaterEnemiesTest, AWallTurnsTheTurtleBackAtStrokeSpeed)
{
    const Value t = instance_create(kX, kY, enmTurtle);
    of.image_index(t) = 0;
    of.xsp(t) = 0.1;
    instance_create(kX + 8, kY - 8, TestObjects::Get().wall);
    Step();
    EXPECT_NEAR(Var(of.xsp(t)), -Var(of.movesp(t)) * 0.95, 1e-9);
}

TEST_F(WaterEnemiesTest, AStompKillsTheTurtle)
{
    const Value t = instance_create(kX, kY, enmTurtle);
    PlayerAbove(t);
    Step();
    ASSERT_EQ(g_scrEnemyStompedCalls.size(), 1u);
    Step();
    EXPECT_FALSE(Exists(t));
    EXPECT_EQ(Logged("scrDeadBody").args[0], 337);
}

// The neon squid stands still until its first kick, after 18 advances of 0.2 to frame 4; a
// kick 160 pixels below the view's top has gain 1, 100 pixels from there 0.5.
TEST_F(WaterEnemiesTest, TheNeonSquidsFirstKickAndItsGain)
{
    const Value s = Put(neonSquid, kX, kTop + 160);
    EXPECT_EQ(Var(of.mask_index(s)), 324);
    EXPECT_EQ(Var(of.money(s)), 1);
    Step(17);
    EXPECT_EQ(Var(of.yy(s)), kTop + 160) << "no kick before frame 4";
    Step();
    EXPECT_EQ(Var(of.ysp(s)), -2);
    EXPECT_NEAR(Var(of.sndgain(s)), 1, 1e-9);
    EXPECT_EQ(Var(of.sprite_index(s)), 355);
    instance_destroy(s);
    const Value far = instance_create(kX, kTop + 64, neonSquid);
    Step();
    of.y(far) = of.yy(far) = kTop + 60;
    of.image_index(far) = 4;
    Step();
    EXPECT_NEAR(Var(of.sndgain(far)), 0.5, 1e-9);
}

// Turned above the view it dives at 3 through it and goes 160 pixels below it without
// dying: no gems, no ink burst.
TEST_F(WaterEnemiesTest, TheNeonSquidDivesAndIsCulledBelowTheView)
{
    const Value s = Put(neonSquid, kX, kTop - 16);
    Step();
    EXPECT_EQ(Var(of.ascending(s)), 0);
    Step(5);
    EXPECT_EQ(Var(of.ysp(s)), 3);
    EnemyCallsReset();
    int steps = 0;
    while (Exists(s)) {
        Step();
        ASSERT_LT(++steps, 400);
    }
    EXPECT_EQ(FindLogged("scrCurrencySpawn"), nullptr);
    EXPECT_TRUE(SilenceOf(148).empty());
}

// The neon red jelly is upright in the last area; a pulse comes on frame 3, reversing its
// glide; a hit pushes it down at 1.
TEST_F(WaterEnemiesTest, TheNeonRedJellyPulsesOnFrame3AndAHitPushesItDown)
{
    const Value area = global.area;
    global.area = 5;
    for (int n = 0; n < 8; n++) {
        const Value j = instance_create(kX, kY, neonRedJelly);
        EXPECT_EQ(Var(of.image_yscale(j)), 1);
        instance_destroy(j);
    }
    const Value j = instance_create(kX, kY, neonRedJelly);
    of.image_index(j) = 3;
    of.xsp(j) = 0.5;
    Step();
    EXPECT_EQ(Var(of.xsp(j)), -1);
    EXPECT_EQ(Var(of.ysp(j)), -1);
    EXPECT_EQ(Var(of.image_index(j)), 0);
    of.hit(j) = 1;
    Step();
    EXPECT_EQ(Var(of.ysp(j)), 1);
    EXPECT_EQ(Var(of.alarm(j)[0]), 5);
    EXPECT_EQ(Var(of.hitStun(j)), 0);
    EXPECT_EQ(LastSound(), -1) << "its hit is silent";
    global.area = area;
}

} // namespace water_enemies_test
