// The shooters, turrets and floaters of the Aquifer's lot: the shooter's and the guntle's
// timers through a time stop, the gate turret's aim, block and bursts, the mine's drift
// and blast, the cone floaters' turn, cone and caps (the air jelly, the red fish, the
// poofer), the laser above and the unichan's view bands.
#include "game/enemies/EnemiesFixture.h"

#include "Files/Object/Instance.h"

#include <algorithm>
#include <cmath>

using namespace game;

extern "C" void lum_Object_enmPoofer_Collision_4859914a_2f6a_451c_bb16_857a8b1bf8bf(CInstance* self, CInstance* other);

namespace turrets_test {

class TurretsTest : public EnemiesTest {
protected:
    void SetUp() override
    {
        EnemiesTest::SetUp();
        global.plx = global.eplx = 80;
        global.ply = global.eply = -1000;
    }
    static double Var(const kit::Ref& ref) { return RealOf(ref); }
    static double Count(int32_t object) { return RealOf(instance_number(object)); }
    // The target point 1000 pixels from (px, py) along `degrees`, for the player and the
    // homing point alike.
    static void TargetAlong(double px, double py, double degrees)
    {
        const double r = degrees * M_PI / 180;
        global.plx = global.eplx = px + 1000 * std::cos(r);
        global.ply = global.eply = py - 1000 * std::sin(r);
    }
};

// The first shot 90 steps after creation, to the right from 8 pixels right of it, then
// every 90 steps, also while time is stopped; a stomp ends it.
TEST_F(TurretsTest, TheShooterFiresEveryNinetyStepsAlsoInATimeStop)
{
    const Value s = instance_create(48, 96, enmShooter);
    Step(89);
    EXPECT_EQ(Count(enmBulRanged), 0);
    Step();
    ASSERT_EQ(Count(enmBulRanged), 1);
    const Value first = of.myBul(s);
    EXPECT_EQ(Var(of.xstart(first)), 56);
    EXPECT_EQ(Var(of.ebDir(first)), 0);
    global.pTimeStop = 1;
    Step(89);
    EXPECT_EQ(Var(of.myBul(s)), RealOf(first));
    Step();
    EXPECT_NE(Var(of.myBul(s)), RealOf(first)) << "the shot alarm is not held";
    global.pTimeStop = 0;
    PlayerAbove(s);
    Step(2);
    EXPECT_FALSE(Exists(s));
    EXPECT_EQ(Logged("scrDeadBody").args[0], 291);
}

// Two bubbles at its own point every 15 steps, a time stop or not; a stomp leaves it at 50
// with `stomped` kept.
TEST_F(TurretsTest, TheGuntleReleasesTwoBubblesAndOutlastsAStomp)
{
    const Value g = instance_create(48, 96, enmGuntle);
    global.pTimeStop = 1;
    Step(14);
    EXPECT_EQ(Count(guntleBubble), 0);
    Step();
    ASSERT_EQ(Count(guntleBubble), 2);
    for (Value b : InstancesOf(guntleBubble)) EXPECT_EQ(Var(of.xstart(b)), 48);
    Step(15);
    EXPECT_EQ(Count(guntleBubble), 4);
    global.pTimeStop = 0;
    WITH(guntleBubble) instance_destroy();
    const Value player = PlayerAbove(g);
    Step();
    instance_destroy(player);
    Step();
    EXPECT_TRUE(Exists(g));
    EXPECT_EQ(Var(of.ehp(g)), 50);
    EXPECT_EQ(Var(of.stomped(g)), 1);
}

// A hit shows 290 for 5 steps, also while time is stopped.
TEST_F(TurretsTest, TheFlameWispShowsItsStunLookForFiveSteps)
{
    const Value w = instance_create(48, 96, enmFlamewisp);
    global.pTimeStop = 1;
    Step();
    EXPECT_EQ(Var(of.sprite_index(w)), 289);
    of.hit(w) = 1;
    Step();
    EXPECT_EQ(Var(of.sprite_index(w)), 290);
    EXPECT_NEAR(Var(of.image_speed(w)), 0.1, 1e-6) << "no time stop";
    Step(4);
    EXPECT_EQ(Var(of.sprite_index(w)), 290);
    Step();
    EXPECT_EQ(Var(of.sprite_index(w)), 289);
    global.pTimeStop = 0;
}

// Straight up for a player below the horizon or within 45 degrees of up, the two bounds
// included; diagonally beyond them.
TEST_F(TurretsTest, TheGateTurretAimsUpOrAtFortyFiveDegrees)
{
    const struct {
        double bearing, shot;
    } cases[] = {{270, 90}, {200, 90}, {90, 90}, {45, 90}, {135, 90}, {30, 45}, {0, 45}, {150, 135}, {180, 135}};
    Floor(32, 80, 104);
    for (const auto& c : cases) {
        const Value t = instance_create(48, 96, enmGateTurret);
        TargetAlong(48, 96, c.bearing);
        of.alarm(t)[1] = 1;
        Step();
        ASSERT_TRUE(Exists(of.myPoof(t))) << c.bearing;
        EXPECT_EQ(Var(of.ebDir(of.myPoof(t))), c.shot) << c.bearing;
        EXPECT_NEAR(Var(of.ebSpeed(of.myPoof(t))), 1.8, 1e-9);
        instance_destroy(t);
        WITH(pooferBullet) instance_destroy();
    }
}

// Bursts of three shots 10 steps apart every 60 steps; a shot only flashes it; without its
// block it dies at its next Step with its gems and body.
TEST_F(TurretsTest, TheGateTurretFiresInBurstsAndFallsWithItsBlock)
{
    Floor(32, 80, 104);
    const Value t = instance_create(48, 96, enmGateTurret);
    std::vector<int> shots;
    for (int n = 1; n <= 150; n++) {
        const double count = Var(of.shotCount(t));
        Step();
        if (Var(of.shotCount(t)) != count) shots.push_back(n);
    }
    EXPECT_EQ(shots, (std::vector<int>{60, 70, 80, 140, 150}));
    EXPECT_EQ(Var(of.bulletImmune(t)), 1);
    of.hit(t) = 1;
    Step();
    EXPECT_EQ(Var(of.sprite_index(t)), 253);
    EXPECT_EQ(Var(of.ehp(t)), 15);
    WITH(TestObjects::Get().wall) instance_destroy();
    EnemyCallsReset();
    Step();
    EXPECT_FALSE(Exists(t));
    EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 6);
    EXPECT_EQ(Logged("scrDeadBody").args[0], 291);
}

// Never shot, it never moves; shot to 0 it drifts away from the shot and flashes for its
// stun, and blows up as the stun ends: the explosion, four bullets in a plus, four gems.
TEST_F(TurretsTest, TheMineDriftsWhenShotAndBlowsUpAsItsStunEnds)
{
    global.plx = 48;
    global.ply = 200;
    const Value m = instance_create(48, 96, Mine);
    Step(30);
    EXPECT_EQ(Var(of.xx(m)), 48);
    EXPECT_EQ(Var(of.yy(m)), 96);
    of.hit(m) = 1;
    of.hitAngle(m) = 0;
    of.ehp(m) = 0;
    Step();
    double drifted = 0;
    for (int n = 0; n < 5; n++) {
        ASSERT_TRUE(Exists(m)) << n;
        EXPECT_EQ(Var(of.image_index(m)), 1);
        drifted = Var(of.xx(m)) - 48;
        Step();
    }
    EXPECT_GT(drifted, 4) << "drifted right, away from the shot";
    EXPECT_FALSE(Exists(m));
    EXPECT_EQ(Count(bulletExplosion1), 1);
    std::vector<double> dirs;
    for (Value b : InstancesOf(enmbul1)) {
        dirs.push_back(Var(of.ebDir(b)));
        EXPECT_EQ(Var(of.sprite_index(b)), 579);
    }
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (std::vector<double>{0, 90, 180, 270}));
    EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 4);
}

// The blast sets off a mine beside it but does not hurt the player beside it; another
// enemy touching a mine changes neither.
TEST_F(TurretsTest, TheMinesBlastHurtsEnemiesNotThePlayer)
{
    global.playerDamaged = 0;
    const Value a = Put(Mine, 48, 96);
    const Value b = Put(Mine, 70, 96);
    const Value wisp = Put(enmFlamewisp, 48, 130);
    const Value touching = Put(Mine, 56, 130);
    Player(64, 80);
    of.ehp(a) = 0;
    Step(3);
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(b)) << "the blast set it off";
    EXPECT_TRUE(g_scrTypicalDamageCalls.empty());
    EXPECT_TRUE(Exists(touching));
    EXPECT_EQ(Var(of.xx(touching)), 56);
    EXPECT_EQ(Var(of.ehp(wisp)), 15);
}

// One step of the air jelly from a heading against the player's bearing: the turn by 3
// whatever is left (none on the bearing), speed gained only inside the cone (10 degrees is
// outside), and the cap by the signed heading.
TEST_F(TurretsTest, TheAirJellyTurnsThreeDegreesAndCapsByItsSignedHeading)
{
    const struct {
        double heading, bearing;
        double turned, movesp, cap;
    } cases[] = {
        {0, 0, 0, 0.25, 0.4},       {1, 0, -2, 0.25, 0.4},     {10, 0, 7, 0.2, 0.4},
        {9.5, 0, 6.5, 0.25, 0.4},   {-90, 270, -90, 0.25, 0.4}, {270, 270, 270, 0.25, 0.8},
    };
    for (const auto& c : cases) {
        const Value j = Put(enmJellyAir, 48, 96);
        TargetAlong(48, 96, c.bearing);
        of.direction(j) = c.heading;
        Step();
        EXPECT_NEAR(Var(of.direction(j)), c.turned, 1e-4) << c.heading << " " << c.bearing;
        EXPECT_NEAR(Var(of.movesp(j)), c.movesp, 1e-9) << c.heading << " " << c.bearing;
        EXPECT_NEAR(Var(of.maxsp(j)), c.cap, 1e-9) << c.heading << " " << c.bearing;
        instance_destroy(j);
    }
}

// Stomped before any shot it is flung to the right in its last step and leaves one air
// bubble where it bursts, with sound 117.
TEST_F(TurretsTest, AStompedAirJellyIsFlungRightAndLeavesABubble)
{
    TargetAlong(48, 96, 90);
    const Value j = Put(enmJellyAir, 48, 96);
    const Value player = PlayerAbove(j);
    Step();
    instance_destroy(player);
    EXPECT_TRUE(Exists(j));
    Step();
    EXPECT_FALSE(Exists(j));
    ASSERT_EQ(Count(airBubbleS), 1);
    EXPECT_GE(Var(of.x(instance_find(airBubbleS, 0))), 50);
    EXPECT_EQ(LastSound(), 117);
}

// Every touch hurts the player; almost straight up it keeps its facing; it dies with body
// 323.
TEST_F(TurretsTest, TheRedFishCannotBeStompedAndFacesAlongItsSpeed)
{
    TargetAlong(48, 96, 90);
    const Value f = Put(enmFishred, 48, 96);
    of.image_xscale(f) = -1;
    const Value player = PlayerAbove(f);
    Step();
    EXPECT_EQ(g_scrTypicalDamageCalls.size(), 1u);
    EXPECT_EQ(Var(of.stomped(f)), 0);
    EXPECT_EQ(Var(of.image_xscale(f)), -1) << "|xsp| at most 0.2";
    instance_destroy(player);
    of.direction(f) = 0;
    of.movesp(f) = 0.4;
    TargetAlong(48, 96, 0);
    Step();
    EXPECT_EQ(Var(of.image_xscale(f)), 1);
    of.ehp(f) = 0;
    Step();
    EXPECT_FALSE(Exists(f));
    EXPECT_EQ(Logged("scrDeadBody").args[0], 323);
}

// Volleys of four on the diagonals at 60 and every 60 steps after, a time stop holding the
// timer; a shot turns it along the shot at its speed.
TEST_F(TurretsTest, ThePooferPuffsOnTheDiagonalsAndTurnsAlongAShot)
{
    const Value p = Put(enmPoofer, 48, 96);
    Step(59);
    EXPECT_EQ(Count(enmBulRanged), 0);
    Step();
    std::vector<double> dirs;
    for (Value b : InstancesOf(enmBulRanged)) {
        dirs.push_back(Var(of.ebDir(b)));
        EXPECT_EQ(Var(of.sprite_index(b)), 320);
    }
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (std::vector<double>{45, 135, 225, 315}));
    WITH(enmBulRanged) instance_destroy();
    global.pTimeStop = 1;
    Step(30);
    global.pTimeStop = 0;
    Step(59);
    EXPECT_EQ(Count(enmBulRanged), 0) << "held for the time stop";
    Step();
    EXPECT_EQ(Count(enmBulRanged), 4);
    TargetAlong(48, 96, 0);
    of.hit(p) = 1;
    of.hitDir(p) = 270;
    Step();
    EXPECT_NEAR(Var(of.direction(p)), 273, 1e-4) << "270, then turned towards the player";
    EXPECT_NEAR(Var(of.movesp(p)), 0.2, 1e-9);
}

// Stomped only by a player strictly above, in the air and falling; a grounded player or
// one below is hurt; one level, or rising, is neither.
TEST_F(TurretsTest, ThePooferIsStompedOnlyByAFallingPlayerAbove)
{
    const struct {
        double above, grounded, ysp;
        size_t stomps, hurts;
    } cases[] = {
        {4, 0, 2, 1, 0}, {4, 0, -2, 0, 0}, {4, 1, 2, 0, 1}, {0, 0, 2, 0, 0}, {-4, 0, 2, 0, 1},
    };
    for (const auto& c : cases) {
        const Value p = Put(enmPoofer, 48, 96);
        const Value player = Player(48, 96 - c.above);
        global.ply = 96 - c.above;
        global.playerDamaged = 0;
        of.grounded(player) = c.grounded;
        of.ysp(player) = c.ysp;
        g_scrEnemyStompedCalls.clear();
        g_scrTypicalDamageCalls.clear();
        lum_Object_enmPoofer_Collision_4859914a_2f6a_451c_bb16_857a8b1bf8bf(Instance_FindById(p.Int()),
                                                                            Instance_FindById(player.Int()));
        EXPECT_EQ(g_scrEnemyStompedCalls.size(), c.stomps) << c.above << " " << c.grounded << " " << c.ysp;
        EXPECT_EQ(g_scrTypicalDamageCalls.size(), c.hurts) << c.above << " " << c.grounded << " " << c.ysp;
        instance_destroy(p);
        instance_destroy(player);
    }
}

// Away from the middle it slides by a fifteenth of the gap and snaps within a pixel; far
// above its body it drops by a fifteenth of the gap to 288 above, then sinks 0.25 a step;
// with no body it only centres and sinks.
TEST_F(TurretsTest, TheLaserCentresClosesInOnItsBodyAndSinks)
{
    const Value laser = instance_create(0, 0, aboveLaser);
    of.x(laser) = 90;
    of.y(laser) = -400;
    Step();
    ExpectNoError();
    EXPECT_NEAR(Var(of.x(laser)), 100, 1e-9);
    EXPECT_NEAR(Var(of.y(laser)), -399.75, 1e-9) << "no body: no pull";
    const Value body = instance_create(48, 600, TestObjects::Get().mover);
    of.body(laser) = body;
    Step();
    EXPECT_NEAR(Var(of.y(laser)), -399.75 + (312 + 399.75) / 15 + 0.25, 1e-4) << "x and y are single precision";
    for (int n = 0; n < 200 && Var(of.x(laser)) != 240; n++) {
        const double gap = 240 - Var(of.x(laser));
        Step();
        if (Var(of.x(laser)) != 240) EXPECT_NEAR(240 - Var(of.x(laser)), gap * 14 / 15, 1e-4);
        else EXPECT_LT(gap * 14 / 15, 1);
    }
    EXPECT_EQ(Var(of.x(laser)), 240);
    of.y(laser) = 312;
    Step();
    EXPECT_NEAR(Var(of.y(laser)), 312.25, 1e-9) << "within 288 pixels it only sinks";
    global.pTimeStop = 1;
    Step();
    EXPECT_NEAR(Var(of.y(laser)), 312.25, 1e-9);
    global.pTimeStop = 0;
    instance_destroy(body);
    Step();
    ExpectNoError();
}

// It breaks the solid walls it touches into two pieces of debris each, but not a pillar;
// a player in it is shoved down with the gun locked, also while still hurt.
TEST_F(TurretsTest, TheLaserBreaksWallsButPillarsAndShovesThePlayer)
{
    const Value laser = instance_create(0, 0, aboveLaser);
    of.x(laser) = 240;
    of.y(laser) = 96;
    Wall(224, 88);
    const Value pillar = instance_create(264, 96, objWall_n);
    of.isPillar(pillar) = 1;
    global.playerDamaged = 1;
    const Value player = Player(192, 96);
    Step();
    EXPECT_EQ(Count(TestObjects::Get().wall), 0);
    EXPECT_EQ(Count(breakablesDebris), 2);
    EXPECT_TRUE(Exists(pillar));
    EXPECT_EQ(Var(of.ysp(player)), 3);
    EXPECT_EQ(Var(of.jumpShootLock(player)), 1);
    EXPECT_TRUE(g_scrTypicalDamageCalls.size() == 1 && g_scrTypicalDamageCalls[0] == (std::vector<double>{1, 0, -2}));
}

// 8 pixels a step less than 64 below the view's bottom; 160 or more below it gains speed
// without moving until the pending fall meets a floor, which sets it down; a sideways speed
// comes back off a wall at 30 %.
TEST_F(TurretsTest, TheUnichanFallsByTheViewsBands)
{
    global.grav = 0.25;
    const double bottom = RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0));
    const Value near = Put(enmUnichan, 48, bottom + 16);
    Step();
    EXPECT_EQ(Var(of.yy(near)), bottom + 24);
    instance_destroy(near);

    const double far = bottom + 400;
    Floor(32, 80, far + 24);
    const Value u = Put(enmUnichan, 48, far);
    Step(10);
    EXPECT_EQ(Var(of.yy(u)), far) << "far below it does not move";
    EXPECT_NEAR(Var(of.ysp(u)), 2.5, 1e-9);
    Step(100);
    EXPECT_EQ(Var(of.yy(u)), far + 16) << "set down on the floor";
    EXPECT_EQ(Var(of.ysp(u)), 0);
    instance_destroy(u);
    WITH(TestObjects::Get().wall) instance_destroy();

    Wall(56, 88);
    const Value s = Put(enmUnichan, 48, 96);
    Floor(16, 64, 104);
    of.xsp(s) = 2;
    Step();
    EXPECT_NEAR(Var(of.xsp(s)), -0.6, 1e-9);
}

// The enemy test room shows the lot: after two seconds each stands, the turret on its
// pillar, the laser across the middle, and the smoke and the souls drift. The two rising
// gases have risen out of the view and gone rather than come back: the room holds more
// than eight gases.
TEST_F(TurretsTest, TheEnemyTestRoomShowsTheLot)
{
    GoToRoom(rmEnemyTest);
    WITH(objPlayer_n) instance_destroy();
    Step(120);
    ExpectNoError();
    for (int32_t object : {enmShooter, enmFlamewisp, enmGuntle, enmGateTurret, Mine, enmJellyAir, enmFishred, enmPoofer,
                           enmUnichan, aboveLaser}) {
        EXPECT_EQ(Count(object), 1) << object;
    }
    for (int32_t object : {gasChaserDodge, limboWander, testAscDesc, gasDescend, neonSkull, enmDarksoulW, testenm,
                           enmDarkWander, enmFirebat}) {
        EXPECT_EQ(Count(object), 1) << object;
    }
    EXPECT_GT(RealOf(instance_number(subparentGas)), 8);
    EXPECT_EQ(Count(gasWanderUp), 0);
    EXPECT_EQ(Count(gasAscend), 0);
}

} // namespace turrets_test
