// The heading steerers in the well room: the dodger's dodge and cool-down, its dive and its
// unfolded ±180; the dodge-shooter's charge, shot and dive, its swerve on both steps of a
// shot's pulse, and the shot a hit cancels; the swarm's cloud, its floor speed, its knock and
// its frames by heading; the bug's circling, its dodge, its flight through walls and its death.
#include "game/enemies/EnemiesFixture.h"

#include <algorithm>

using namespace game;

namespace heading_flyers_test {

class HeadingFlyersTest : public WellTest {
protected:
    static constexpr double kX = 240, kY = kTop + 152; // on the parent's 16-pixel grid
};

// A shot from level or below starts the cool-down without a swerve, and a shot from above
// within it swerves nothing; from above the dodger swerves down and away from the player's
// side, to the right when the player is straight above. Without a turn rate the swerve
// stands after the step's steering.
TEST_F(HeadingFlyersTest, TheDodgerSwervesFromShotsFromAboveOnceIn120Steps)
{
    struct Case {
        double plx, ply, heading;
    };
    for (Case c : {Case{kX + 30, kY, 100}, Case{kX, kY + 20, 100}, Case{kX, kY - 20, 315}, Case{kX + 1, kY - 20, 225},
                   Case{kX - 1, kY - 20, 315}}) {
        const Value d = instance_create(kX, kY, enmDodger);
        of.rotsp(d) = 0;
        of.enmdir(d) = 100;
        global.plx = c.plx;
        global.ply = c.ply;
        global.pFired = 1;
        Step();
        EXPECT_EQ(Var(of.enmdir(d)), c.heading) << c.plx << ", " << c.ply;
        EXPECT_EQ(Var(of.dodgeStun(d)), 1);
        EXPECT_EQ(Var(of.alarm(d)[1]), 120);
        of.enmdir(d) = 100;
        global.ply = kY - 20;
        Step(119);
        EXPECT_EQ(Var(of.enmdir(d)), 100) << "no swerve in the cool-down";
        global.pFired = 0;
        Step();
        EXPECT_EQ(Var(of.dodgeStun(d)), 0);
        instance_destroy(d);
    }
}

// 48 pixels below, it homes at a point 8 above the player with a cap of 1.25; 49 below, it
// dives with a cap of 2. A difference of exactly ±180 is not folded, so the turn goes the
// way the sign gives.
TEST_F(HeadingFlyersTest, TheDodgerDivesAtAPlayerMoreThan48PixelsBelow)
{
    const Value d = instance_create(kX, kY, enmDodger);
    global.plx = kX + 10;
    global.ply = kY + 48;
    Step();
    EXPECT_EQ(Var(of.maxsp(d)), 1.25);
    EXPECT_FLOAT_EQ(float(Var(of.pldir(d))), float(RealOf(point_direction(kX, kY, kX + 10, kY + 40))));
    struct Case {
        double heading, dirdif, turned;
    };
    for (Case c : {Case{90, -180, 94}, Case{450, 180, 446}}) {
        of.x(d) = of.xx(d) = kX;
        of.y(d) = of.yy(d) = kY;
        of.enmdir(d) = c.heading;
        global.ply = kY + 49;
        Step();
        EXPECT_EQ(Var(of.pldir(d)), 270);
        EXPECT_EQ(Var(of.maxsp(d)), 2);
        EXPECT_EQ(Var(of.dirdif(d)), c.dirdif);
        EXPECT_EQ(Var(of.enmdir(d)), c.turned);
    }
}

TEST_F(HeadingFlyersTest, AStompKillsTheDodgerAtItsNextStep)
{
    const Value d = instance_create(kX, kY, enmDodger);
    PlayerAbove(d);
    Step();
    ASSERT_EQ(g_scrEnemyStompedCalls.size(), 1u);
    EXPECT_EQ(Var(of.ehp(d)), -50);
    EnemyCallsReset();
    Step();
    EXPECT_FALSE(Exists(d));
    EXPECT_EQ(CallNamesOf(enmDodger), (std::vector<std::string>{"scrEnemyDeath", "scrBloodfx", "scrSmokefx",
                                                                "scrFlashballfx", "scrCurrencySpawn", "scrDeadBody"}));
    EXPECT_EQ(Logged("scrDeadBody").args[0], 302);
    EXPECT_EQ(Logged("scrCurrencySpawn").args, (std::vector<double>{6}));
}

// The charge comes 60 steps after creation and lasts 29, standing: the alarm pass counts
// the shot's alarm, set by the charge's, in the step that sets it. The shot leaves straight
// up from the exact position, 8 pixels behind the last sideways motion when a time stop
// froze the whole charge, and the shooter dives at 2. A time stop over the shot's step
// keeps the steering from turning the dive.
TEST_F(HeadingFlyersTest, TheDodgeShooterChargesShootsUpAndDives)
{
    for (bool frozenCharge : {false, true}) {
        const Value d = instance_create(kX, kY, enmDodgeshot);
        Step(59);
        EXPECT_EQ(Var(of.charging(d)), 0);
        of.xsp(d) = -0.5;
        if (frozenCharge) global.pTimeStop = 1;
        Step();
        EXPECT_EQ(Var(of.charging(d)), 1);
        EXPECT_EQ(Var(of.enmsp(d)), 0);
        EXPECT_EQ(Var(of.alarm(d)[2]), 29);
        Step(28);
        EXPECT_EQ(RealOf(instance_number(pooferBullet)), 0);
        const double xx = Var(of.xx(d)), yy = Var(of.yy(d));
        if (!frozenCharge) {
            EXPECT_EQ(Var(of.xsp(d)), 0) << "stood through the charge";
        }
        global.pTimeStop = 1;
        Step();
        global.pTimeStop = 0;
        ASSERT_EQ(RealOf(instance_number(pooferBullet)), 1);
        const Value shot = instance_find(pooferBullet, 0);
        EXPECT_EQ(Var(of.ebDir(shot)), 90);
        EXPECT_NEAR(Var(of.xstart(shot)), frozenCharge ? xx + 8 : xx, 1e-4);
        EXPECT_NEAR(Var(of.ystart(shot)), yy, 1e-4);
        EXPECT_EQ(Var(of.enmdir(d)), 270);
        EXPECT_EQ(Var(of.enmsp(d)), 2);
        EXPECT_EQ(Var(of.charging(d)), 0);
        EXPECT_EQ(Var(of.alarm(d)[1]), 60);
        instance_destroy(d);
        instance_destroy(shot);
    }
}

// A hit in the charge knocks it off along the shot at 3 with no bullet; the next charge
// starts 60 steps after the shot would have come.
TEST_F(HeadingFlyersTest, AHitCancelsTheDodgeShootersShot)
{
    const Value d = instance_create(kX, kY, enmDodgeshot);
    Step(75);
    ASSERT_EQ(Var(of.charging(d)), 1) << "charging from step 60 to 89";
    of.hit(d) = 1;
    of.hitDir(d) = 270;
    Step();
    EXPECT_EQ(Var(of.charging(d)), 0);
    EXPECT_EQ(Var(of.enmdir(d)), 270);
    EXPECT_EQ(Var(of.enmsp(d)), 3);
    Step(13);
    EXPECT_EQ(RealOf(instance_number(pooferBullet)), 0);
    EXPECT_EQ(Var(of.alarm(d)[1]), 60);
    Step(59);
    EXPECT_EQ(Var(of.charging(d)), 0);
    Step();
    EXPECT_EQ(Var(of.charging(d)), 1);
}

// The shot's pulse holds for two steps, and each one swerves it: no cool-down. A charge
// ignores shots.
TEST_F(HeadingFlyersTest, TheDodgeShooterSwervesOnBothStepsOfAShot)
{
    const Value d = instance_create(kX, kY, enmDodgeshot);
    of.rotsp(d) = 0;
    global.plx = kX - 10;
    global.ply = kY - 40;
    for (double pulse : {1.0, 2.0}) {
        of.enmdir(d) = 100;
        global.pFired = pulse;
        Step();
        EXPECT_EQ(Var(of.enmdir(d)), 315) << pulse;
        EXPECT_NEAR(Var(of.enmsp(d)), 1.98, 1e-9) << "2, then outside the cone";
    }
    of.charging(d) = 1;
    of.enmdir(d) = 100;
    Step();
    EXPECT_EQ(Var(of.enmdir(d)), 100);
    global.pFired = 0;
}

// Each spawner's members (3 to 6) have their homes within 16 pixels either way of its point
// snapped to the grid.
TEST_F(HeadingFlyersTest, ASwarmGathersAroundItsSpawnersSnappedPoint)
{
    std::vector<double> counts;
    for (int n = 0; n < 8; n++) {
        instance_create(kX + 5, kY + 3, swarmSpawn);
        counts.push_back(RealOf(instance_number(swarm)));
        for (Value m : InstancesOf(swarm)) {
            EXPECT_LE(std::abs(Var(of.xtarget(m)) - kX), 16);
            EXPECT_LE(std::abs(Var(of.ytarget(m)) - kY), 16);
            EXPECT_EQ(Var(of.xx(m)), Var(of.xtarget(m)));
        }
        WITH(swarm) instance_destroy();
        Step();
    }
    EXPECT_EQ(RealOf(instance_number(swarmSpawn)), 0);
    EXPECT_GE(*std::min_element(counts.begin(), counts.end()), 3);
    EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 6);
    EXPECT_GT(*std::max_element(counts.begin(), counts.end()), *std::min_element(counts.begin(), counts.end()));
}

// Facing away from home it slows to 0.25 while it turns, and never stands; a hit sends it
// along the shot at 3. The player and another enemy on its spot do nothing to it.
TEST_F(HeadingFlyersTest, ASwarmMemberNeverStopsAndPassesThroughEverything)
{
    const Value m = instance_create(kX, kY, swarm);
    of.xtarget(m) = kX - 100;
    of.ytarget(m) = kY;
    of.enmdir(m) = 0;
    of.enmsp(m) = 0.3;
    double slowest = 1;
    for (int n = 0; n < 120; n++) {
        const double xx = Var(of.xx(m)), yy = Var(of.yy(m));
        Step();
        slowest = std::min(slowest, Var(of.enmsp(m)));
        EXPECT_TRUE(Var(of.xx(m)) != xx || Var(of.yy(m)) != yy) << "step " << n;
    }
    EXPECT_NEAR(slowest, 0.25, 0.01);
    EXPECT_GT(Var(of.enmsp(m)), 1) << "sped up again once facing home";

    Player(Var(of.x(m)), Var(of.y(m)));
    const Value enemy = instance_create(kX, kY, TestObjects::Get().enemy);
    of.x(enemy) = Var(of.x(m));
    of.y(enemy) = Var(of.y(m));
    of.rotsp(m) = 0;
    of.enmsp(m) = 0;
    of.enmdir(m) = 33;
    of.hit(m) = 1;
    of.hitDir(m) = 270;
    Step();
    EXPECT_TRUE(g_scrTypicalDamageCalls.empty());
    EXPECT_TRUE(g_scrEnemyStompedCalls.empty());
    EXPECT_EQ(Var(of.enmdir(m)), 270);
    EXPECT_EQ(Var(of.enmsp(m)), 3);
}

// Eighths of a turn centred on 0, 45, 90 and so on; a heading below 0 is wrapped first, one
// of exactly 360 keeps the frame it had.
TEST_F(HeadingFlyersTest, ASwarmMembersFrameFollowsItsHeading)
{
    struct Case {
        double heading, frame;
    };
    const Value m = instance_create(kX, kY, swarm);
    of.rotsp(m) = 0;
    for (Case c : {Case{0, 0}, Case{22.4, 0}, Case{22.5, 1}, Case{67.5, 2}, Case{200, 4}, Case{337.4, 7},
                   Case{337.5, 0}, Case{-100, 6}, Case{360, 6}, Case{365, 0}}) {
        of.enmsp(m) = 0;
        of.enmdir(m) = c.heading;
        Step();
        EXPECT_EQ(Var(of.image_index(m)), c.frame) << c.heading;
    }
}

// Inside the cone it speeds up by 0.05 to 1.25 and snaps a faster speed to it; outside it
// slows by 0.02 to 0.25. A lone bug keeps within a few dozen pixels of home.
TEST_F(HeadingFlyersTest, TheBugCirclesItsHome)
{
    struct Case {
        double heading, speed, after;
    };
    const Value b = instance_create(kX, kY, enmBug);
    of.alarm(b)[2] = -1;
    global.plx = kX;
    global.ply = kY - 400;
    for (Case c : {Case{0, 1, 1.05}, Case{0, 3, 1.25}, Case{90, 1, 0.98}, Case{90, 0.25, 0.25}}) {
        of.x(b) = of.xx(b) = kX - 50;
        of.y(b) = of.yy(b) = kY;
        of.enmdir(b) = c.heading;
        of.enmsp(b) = c.speed;
        Step();
        EXPECT_NEAR(Var(of.enmsp(b)), c.after, 1e-9) << c.heading << " at " << c.speed;
    }
    double farthest = 0;
    for (int n = 0; n < 400; n++) {
        Step();
        farthest = std::max(farthest, RealOf(point_distance(of.xx(b), of.yy(b), kX, kY)));
        EXPECT_LE(Var(of.enmsp(b)), 1.3);
    }
    EXPECT_LT(farthest, 60);
}

// A shot from above turns it to a random heading, from level none; either way 120 steps of
// cool-down follow. A hit throws it along the bullet at 3.
TEST_F(HeadingFlyersTest, TheBugDodgesOnceIn120StepsAndIsKnockedByHits)
{
    struct Case {
        double ply;
        bool swerves;
    };
    for (Case c : {Case{kY - 30, true}, Case{kY, false}}) {
        const Value b = instance_create(kX, kY, enmBug);
        of.alarm(b)[2] = -1;
        of.rotsp(b) = 0;
        of.enmdir(b) = 1000.5;
        global.ply = c.ply;
        global.pFired = 1;
        Step();
        const double heading = Var(of.enmdir(b));
        if (c.swerves) {
            EXPECT_GE(heading, 0);
            EXPECT_LT(heading, 359);
        } else {
            EXPECT_EQ(heading, 1000.5);
        }
        EXPECT_EQ(Var(of.alarm(b)[1]), 120);
        global.ply = kY - 30;
        of.enmdir(b) = 1000.5;
        Step();
        EXPECT_EQ(Var(of.enmdir(b)), 1000.5) << "a second shot does nothing";
        global.pFired = 0;
        of.hit(b) = 1;
        of.hitDir(b) = 270;
        Step();
        EXPECT_EQ(Var(of.enmdir(b)), 270);
        EXPECT_EQ(Var(of.enmsp(b)), 3);
        instance_destroy(b);
    }
}

// Straight through a wall; its death leaves one gem and a body of 313, with no sound.
TEST_F(HeadingFlyersTest, TheBugFliesThroughWallsAndDiesQuietly)
{
    const Value b = instance_create(kX, kY, enmBug);
    of.alarm(b)[2] = -1;
    of.x(b) = of.xx(b) = kX - 60;
    of.enmdir(b) = 0;
    of.enmsp(b) = 1.25;
    instance_create(kX - 40, kY - 8, TestObjects::Get().wall);
    Step(40);
    EXPECT_GT(Var(of.x(b)), kX - 20);
    EnemyCallsReset();
    of.ehp(b) = 0;
    Step();
    EXPECT_FALSE(Exists(b));
    EXPECT_EQ(Logged("scrCurrencySpawn").args, (std::vector<double>{1}));
    EXPECT_EQ(Logged("scrDeadBody").args[0], 313);
    EXPECT_EQ(LastSound(), -1);
}

// The stand-in's enemy room, its player gone so that it stays: the spawners have made their
// swarm, bugs and ascenders, the placed robots their partners, and all of them fly on
// without an error, beside the placed walkers, wall huggers, ghosts and skulls.
TEST_F(HeadingFlyersTest, TheEnemyRoomFliesItsFlyers)
{
    GoToRoom(rmEnemyTest);
    WITH(objPlayer_n) instance_destroy();
    Step(120);
    ExpectNoError();
    EXPECT_GE(RealOf(instance_number(swarm)), 3);
    EXPECT_EQ(RealOf(instance_number(enmBug)), 5);
    EXPECT_GE(RealOf(instance_number(enmAscend)), 4);
    EXPECT_EQ(RealOf(instance_number(enmTwinbot)), 2);
    EXPECT_GE(RealOf(instance_number(enmFriends)), 2);
    for (int32_t object : {enmDodger, enmDodgeshot, enmXchaser, enmSTG1}) {
        EXPECT_EQ(RealOf(instance_number(object)), 1) << object;
    }
}

} // namespace heading_flyers_test
