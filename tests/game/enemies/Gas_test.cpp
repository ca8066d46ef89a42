// The gas body and its enemies: their family, the puffs' first lives and their emission,
// the wall bounce, the dead body that lasts until its last puff is spent, the chasers' turn,
// knock-back and sounds, and the wanderer's lock-on and its dart away from the player's side;
// the returning chaser, the limbo, upward and dark wanderers, and the dark and test souls.
#include "game/enemies/EnemiesFixture.h"

#include "Files/Object/Instance.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace game;

namespace {

class GasTest : public EnemiesTest {
protected:
    void SetUp() override
    {
        EnemiesTest::SetUp();
        global.plx = global.eplx = 80;
        global.ply = global.eply = -1000;
    }
    static double Puff(const Value& body, int puff, int column)
    {
        return RealOf(Value(of.fPart(body))(puff, column));
    }
    static double Age(const Value& body, int puff) { return Puff(body, puff, 2); }
    void SetAge(const Value& body, int puff, double age)
    {
        kit::g_Self = Instance_FindById(body.Int());
        self.fPart(puff, 2) = age;
        kit::g_Self = caller;
    }
    // An instance of `object` at (px, py), moved back there from where its Create put it.
    static Value At(int32_t object, double px = 80, double py = 144)
    {
        const Value g = instance_create(px, py, object);
        of.x(g) = of.xx(g) = px;
        of.y(g) = of.yy(g) = py;
        return g;
    }
};

// Puff i starts at age i / 2 and ages 0.2 a step: it is emitted anew, from age 0, on the
// step after 40 - 2.5 i steps.
TEST_F(GasTest, EachFirstPuffIsEmittedAgainWhenItsLifeRunsOut)
{
    const Value g = instance_create(80, 144, gasChaser);
    EXPECT_EQ(RealOf(of.fPartAmt(g)), 8);
    for (int puff : {8, 4, 2, 0}) {
        const int life = 40 - 5 * puff / 2;
        while (true) {
            Step();
            if (Age(g, puff) >= 7.99) break;
        }
        EXPECT_NEAR(Age(g, puff), 8, 1e-6) << puff;
        Step();
        EXPECT_EQ(Age(g, puff), 0) << puff << " after " << life << " steps";
        EXPECT_LE(Puff(g, puff, 4), -0.15) << "an emitted puff always rises";
    }
}

// The two gas bodies are plain enemies: the gas family, whose count caps the later gas
// enemies, does not hold them.
TEST_F(GasTest, TheChaserAndTheWandererAreEnemiesOutsideTheGasFamily)
{
    for (const Value& g : {instance_create(80, 144, gasChaser), instance_create(120, 144, gasWander)}) {
        EXPECT_EQ(RealOf(object_get_parent(RealOf(of.object_index(g)))), subparentEnemy);
        EXPECT_EQ(RealOf(of.alive(g)), 1) << "the parents' Create ran";
    }
    EXPECT_EQ(RealOf(instance_number(subparentGas)), 0);
    EXPECT_EQ(RealOf(instance_number(subparentEnemy)), 2);
}

TEST_F(GasTest, TheLowSpecBodyHasThreePuffs)
{
    global.lowSpec = 1;
    const Value g = instance_create(80, 144, gasWander);
    EXPECT_EQ(RealOf(of.fPartAmt(g)), 2);
    global.lowSpec = 0;
    Step(50);
    EXPECT_EQ(RealOf(of.fPartAmt(g)), 2);
}

// Dead, it runs its death at once and lingers while a single puff is not yet spent.
TEST_F(GasTest, TheDeadBodyDissolvesOnlyWhenEveryPuffIsSpent)
{
    const Value g = instance_create(80, 144, gasChaser);
    Step();
    of.ehp(g) = 0;
    Step();
    EXPECT_EQ(RealOf(of.active(g)), 0);
    EXPECT_EQ(RealOf(of.mask_index(g)), 582);
    EXPECT_EQ(Logged("soundPlayOL").args[0], 130);
    for (int puff = 0; puff <= 8; puff++) SetAge(g, puff, puff == 4 ? 7.9 : 9);
    Step();
    EXPECT_TRUE(Exists(g)) << "one puff at 8.1 is not spent";
    Step();
    EXPECT_FALSE(Exists(g));
}

TEST_F(GasTest, AShotKnocksTheChaserBackAlongItsPath)
{
    const Value g = instance_create(80, 144, gasChaser);
    Step();
    of.hit(g) = 1;
    of.hitDir(g) = 0;
    Step();
    EXPECT_EQ(RealOf(of.hitStun(g)), 1);
    EXPECT_NEAR(RealOf(of.movesp(g)), 4.55, 1e-9) << "5, less 0.25 heading away and 0.2 above the cap";
}

// At a course change a player closer than 96 pixels draws the wanderer straight at it.
TEST_F(GasTest, TheWandererLocksOnAPlayerWithin96Pixels)
{
    for (double distance : {95.0, 96.0}) {
        const Value g = instance_create(80, 144, gasWander);
        global.plx = 80;
        global.ply = 144 + distance;
        of.alarm(g)[2] = 1;
        Step();
        EXPECT_EQ(RealOf(of.rotAmt(g)) == 0, distance < 96) << distance;
        if (distance < 96) {
            EXPECT_NEAR(RealOf(of.direction(g)), 270, 1e-9);
        }
        instance_destroy(g);
    }
}

// Shot, it darts down tilted 20 degrees away from the player's side.
TEST_F(GasTest, AShotWandererDartsDownAwayFromThePlayer)
{
    struct Case {
        double plx, heading;
    };
    for (Case c : {Case{120, 250}, Case{80, 270}, Case{40, 290}}) {
        const Value g = instance_create(80, 144, gasWander);
        of.rotAmt(g) = 0;
        global.plx = c.plx;
        of.hit(g) = 1;
        Step();
        EXPECT_NEAR(RealOf(of.direction(g)), c.heading, 1e-9) << c.plx;
        EXPECT_NEAR(RealOf(of.movesp(g)), 1.95, 1e-9);
        EXPECT_EQ(RealOf(of.maxsp(g)), 1);
        instance_destroy(g);
    }
}

// Right at 30 gives 150, right at 300 gives 240, below at 300 gives 60, above at 60 keeps
// -60, a corner (right and above) at 45 gives 225.
TEST_F(GasTest, TheBodyBouncesOffWalls)
{
    struct Case {
        double heading;
        bool right, below, above;
        double leaves;
    };
    for (Case c : {Case{30, true, false, false, 150}, Case{300, true, false, false, 240},
                   Case{300, false, true, false, 60}, Case{60, false, false, true, -60},
                   Case{45, true, false, true, 225}}) {
        if (c.right) instance_create(88, 136, TestObjects::Get().wall);
        if (c.below) instance_create(72, 152, TestObjects::Get().wall);
        if (c.above) instance_create(72, 120, TestObjects::Get().wall);
        const Value g = instance_create(80, 144, gasWander);
        of.rotAmt(g) = 0;
        of.direction(g) = c.heading;
        Step();
        EXPECT_NEAR(RealOf(of.direction(g)), c.leaves, 1e-9) << c.heading;
        WITH(TestObjects::Get().wall) instance_destroy();
        WITH(gasWander) instance_destroy();
    }
}

// The limbo chaser's turn: an error of exactly +180 is not folded and turns it clockwise,
// -180 counter-clockwise; a start above 1 is cut in its first step, by 0.2 on course and
// by 0.25 off it.
TEST_F(GasTest, TheLimboChasersTurnAndItsStartingSpeed)
{
    struct Case {
        double heading, tx, ty, speed, turned, after;
    };
    for (Case c : {Case{270, 80, -856, 1.15, 268, 0.9}, Case{90, 80, 1144, 1.15, 92, 0.9},
                   Case{0, 1080, 144, 1.15, 0, 0.95}, Case{0, 1080, 144, 0.8, 0, 0.85}}) {
        const Value g = instance_create(80, 144, limboChaser);
        EXPECT_GE(RealOf(of.movesp(g)), 0.7);
        EXPECT_LT(RealOf(of.movesp(g)), 1.2);
        of.direction(g) = c.heading;
        of.movesp(g) = c.speed;
        global.eplx = c.tx;
        global.eply = c.ty;
        Step();
        EXPECT_NEAR(RealOf(of.direction(g)), c.turned, 1e-4) << c.heading << " to " << c.tx << "," << c.ty;
        EXPECT_NEAR(RealOf(of.movesp(g)), c.after, 1e-9) << c.heading << " at " << c.speed;
        instance_destroy(g);
    }
}

// 60 into a wall on its right leaves at 120, into a ceiling at -60; the face keeps its side.
TEST_F(GasTest, TheLimboChaserBouncesOffWalls)
{
    for (bool ceiling : {false, true}) {
        if (ceiling) instance_create(72, 120, TestObjects::Get().wall);
        else instance_create(88, 136, TestObjects::Get().wall);
        const Value g = instance_create(80, 144, limboChaser);
        of.direction(g) = 60;
        of.movesp(g) = 1;
        of.image_xscale(g) = -1;
        of.rotatesp(g) = 0;
        Step();
        EXPECT_NEAR(RealOf(of.direction(g)), ceiling ? -60 : 120, 1e-4) << ceiling;
        if (!ceiling) {
            EXPECT_EQ(RealOf(of.image_xscale(g)), -1) << "no sideways speed in the bounce step";
        }
        WITH(TestObjects::Get().wall) instance_destroy();
        instance_destroy(g);
    }
}

// More than 16 pixels above the view the returning chaser comes back 16 or 32 pixels below
// it in a column from 176 to 304, also in a time stop; with 9 gas chasers about it goes.
TEST_F(GasTest, TheReturningChaserComesBackBelowTheViewUnlessNineGasChasersAreAbout)
{
    global.pTimeStop = 1;
    std::set<double> rows, columns;
    for (int n = 0; n < 40; n++) {
        const Value g = At(gasChaserDodge);
        of.yy(g) = -16;
        Step();
        ASSERT_LT(RealOf(of.yy(g)), 0) << "exactly 16 above stays";
        of.yy(g) = -16.01;
        Step();
        rows.insert(RealOf(of.yy(g)));
        columns.insert(RealOf(of.xx(g)));
        instance_destroy(g);
    }
    EXPECT_EQ(rows, (std::set<double>{300, 316}));
    EXPECT_EQ(*columns.begin(), 176);
    EXPECT_EQ(*columns.rbegin(), 304);
    for (int chasers : {8, 9}) {
        for (int n = 0; n < chasers; n++) instance_create(80, 2000, gasChaser);
        const Value g = At(gasChaserDodge);
        of.yy(g) = -40;
        Step();
        EXPECT_EQ(Exists(g), chasers == 8) << chasers;
        WITH(gasChaser) instance_destroy();
        WITH(gasChaserDodge) instance_destroy();
    }
    global.pTimeStop = 0;
}

// Outside the view it moves only up and down; a shot throws it at 4 whatever its speed.
TEST_F(GasTest, TheReturningChaserMovesSidewaysOnlyInTheView)
{
    const Value g = At(gasChaserDodge, 80, 300);
    of.direction(g) = 45;
    Step();
    EXPECT_EQ(RealOf(of.xx(g)), 80);
    EXPECT_LT(RealOf(of.yy(g)), 300);
    of.x(g) = of.xx(g) = 80;
    of.y(g) = of.yy(g) = 144;
    Step();
    EXPECT_GT(RealOf(of.xx(g)), 80);
    of.movesp(g) = 4.8;
    of.hit(g) = 1;
    of.hitDir(g) = 90;
    of.direction(g) = 90;
    Step();
    EXPECT_NEAR(RealOf(of.movesp(g)), 3.8, 1e-9) << "4, less 0.2 above the cap";
    EXPECT_EQ(RealOf(of.hitStun(g)), 1);
}

// At a course change a player closer than 96 pixels draws the limbo wanderer and the dark
// wanderer straight at it, without a curve until the next change.
TEST_F(GasTest, TheWanderersLockOnAPlayerCloserThan96Pixels)
{
    for (int32_t object : {limboWander, enmDarkWander}) {
        for (double distance : {95.0, 96.0}) {
            const Value g = At(object);
            global.plx = 80;
            global.ply = 144 - distance;
            of.alarm(g)[2] = 1;
            Step();
            EXPECT_EQ(RealOf(of.rotAmt(g)) == 0, distance < 96) << object << " at " << distance;
            if (distance < 96) {
                EXPECT_NEAR(RealOf(of.direction(g)), 90, 1e-9);
                global.plx = 0;
                Step(20);
                EXPECT_NEAR(RealOf(of.direction(g)), 90, 1e-9) << "straight on";
            }
            instance_destroy(g);
        }
    }
}

// The limbo wanderer's, the dark soul's and the neon skull's bounce leaves the wall along
// the mirrored heading in the same step: right at 60 gives 120, left at 200 gives 340, a
// floor at 300 gives 60, a corner (right and above) at 45 gives 225; the angry soul's
// right at 300 gives 240, right at 30 150, a ceiling at 45 -45, a floor at 200 160.
TEST_F(GasTest, TheWanderersAndTheAngrySoulLeaveAWallAlongTheMirror)
{
    struct Case {
        int32_t object;
        double heading;
        bool right, left, below, above;
        double leaves;
    };
    for (Case c : {Case{limboWander, 60, true, false, false, false, 120},
                   Case{limboWander, 200, false, true, false, false, 340},
                   Case{limboWander, 300, false, false, true, false, 60},
                   Case{limboWander, 45, true, false, false, true, 225},
                   Case{enmDarksoulW, 300, true, false, false, false, 240},
                   Case{enmDarksoulW, 30, true, false, false, false, 150},
                   Case{enmDarksoulW, 45, false, false, false, true, -45},
                   Case{enmDarksoulW, 200, false, false, true, false, 160},
                   Case{neonSkull, 60, true, false, false, false, 120}}) {
        if (c.right) Wall(88, 136);
        if (c.left) Wall(56, 136);
        if (c.below) Wall(72, 152);
        if (c.above) Wall(72, 120);
        const Value g = At(c.object);
        of.rotAmt(g) = 0;
        of.angry(g) = 1;
        of.movesp(g) = of.maxsp(g) = 1;
        of.direction(g) = c.heading;
        if (c.object == enmDarksoulW) {
            global.plx = 80 + 100 * std::cos(c.heading * M_PI / 180);
            global.ply = 144 - 100 * std::sin(c.heading * M_PI / 180);
        }
        Step();
        EXPECT_NEAR(RealOf(of.direction(g)), c.leaves, 1e-4) << c.object << " at " << c.heading;
        EXPECT_NEAR(RealOf(of.xsp(g)), std::cos(RealOf(of.direction(g)) * M_PI / 180), 1e-4) << "at once";
        WITH(TestObjects::Get().wall) instance_destroy();
        instance_destroy(g);
    }
}

// Its hits are silent and its death sound is the plain one; dead, its smoke lingers
// harmless.
TEST_F(GasTest, TheLimboChaserDiesQuietlyAndItsSmokeDoesNoHarm)
{
    const Value g = instance_create(80, 144, limboChaser);
    EXPECT_EQ(RealOf(of.ehp(g)), 20);
    EXPECT_EQ(RealOf(of.fPartAmt(g)), 8);
    of.hit(g) = 1;
    of.hitDir(g) = 0;
    Step();
    EXPECT_EQ(RealOf(of.movesp(g)), 4.55);
    EXPECT_EQ(LastSound(), -1) << "no channel sound for a hit";
    of.ehp(g) = 0;
    Step();
    EXPECT_EQ(RealOf(of.alive(g)), 0);
    EXPECT_EQ(RealOf(of.mask_index(g)), 582);
    EXPECT_EQ(LastSound(), -1) << "its death sound is played plainly";
    ASSERT_TRUE(Exists(g));
    const Value player = Player(80, 144);
    g_scrTypicalDamageCalls.clear();
    Step();
    EXPECT_TRUE(g_scrTypicalDamageCalls.empty());
    instance_destroy(player);
}

// The neon gas chaser: 20 hit points, the chaser's cap and sounds on the enemies' channel.
TEST_F(GasTest, TheNeonGasChaserSoundsItsHitAndDeath)
{
    const Value g = instance_create(80, 144, neonGasChaser);
    EXPECT_EQ(RealOf(of.ehp(g)), 20);
    EXPECT_EQ(RealOf(of.movesp(g)), 1);
    EXPECT_EQ(RealOf(of.maxsp(g)), 1.25);
    of.hit(g) = 1;
    of.hitDir(g) = 0;
    Step();
    EXPECT_EQ(LastSound(), 131);
    EXPECT_EQ(RealOf(of.alarm(g)[1]), 5);
    of.ehp(g) = 0;
    Step();
    EXPECT_EQ(LastSound(), 130);
}

// The upward gas wanderer's turn rate drifts by 0.2 to 1 at each change and stays within 2
// either way; below the view it waits until the view is within 32 pixels.
TEST_F(GasTest, TheUpwardGasWanderersTurnDriftsWithinTwoAndItWaitsOutOfTheView)
{
    const Value g = At(gasWanderUp, 80, 284 + 40);
    std::set<double> rates;
    for (int n = 0; n < 200; n++) {
        const double before = RealOf(of.rotAmt(g));
        of.alarm(g)[2] = 1;
        Step();
        const double rate = RealOf(of.rotAmt(g));
        EXPECT_LE(std::abs(rate), 2 + 1e-5);
        EXPECT_LE(std::abs(rate - before), 1 + 1e-9);
        rates.insert(rate);
    }
    EXPECT_TRUE(rates.count(2) || rates.count(-2)) << "the bound is met";
    EXPECT_EQ(RealOf(of.xx(g)), 80);
    EXPECT_EQ(RealOf(of.yy(g)), 284 + 40);
    of.y(g) = of.yy(g) = 284 + 20;
    Step();
    EXPECT_NE(RealOf(of.yy(g)), 284 + 20);
}

// A ninth gas enemy made as an upward gas wanderer goes at once, without dying.
TEST_F(GasTest, TheNinthGasEnemyWandersNowhere)
{
    for (int n = 0; n < 8; n++) EXPECT_TRUE(Exists(At(gasWanderUp, 80, 1000))) << n;
    EXPECT_FALSE(Exists(instance_create(80, 1000, gasWanderUp)));
    EXPECT_EQ(RealOf(instance_number(gasWanderUp)), 8);
    EXPECT_EQ(FindLogged("scrEnemyDeath"), nullptr);
}

// Two gas enemies that meet while the upward gas wanderer is in the view both die; out of
// it they pass through each other.
TEST_F(GasTest, GasEnemiesThatMeetInTheViewBothDie)
{
    for (double py : {144.0, 400.0}) {
        const Value a = At(gasWanderUp, 80, py);
        const Value b = At(gasDescend, 80, py);
        Step();
        EXPECT_EQ(RealOf(of.alive(a)) == 0, py < 284) << py;
        EXPECT_EQ(RealOf(of.alive(b)) == 0, py < 284) << py;
        WITH(subparentGas) instance_destroy();
    }
}

// Calm, the dark soul rises 0.7 a step and sways; its first hit flings it at 5 along the
// shot, angry for good, braking towards 1.5 and turning 4 degrees a step.
TEST_F(GasTest, TheDarkSoulRisesCalmUntilAHitAngersIt)
{
    const Value g = At(enmDarksoulW);
    for (int n = 0; n < 3; n++) {
        const double y0 = RealOf(of.yy(g));
        const double wonder = RealOf(of.wonder(g)) + 3;
        Step();
        EXPECT_NEAR(y0 - RealOf(of.yy(g)), 0.7, 1e-4);
        EXPECT_NEAR(RealOf(of.xsp(g)), 0.5 * std::cos((wonder + 45) * M_PI / 180), 1e-4);
    }
    global.plx = 80;
    global.ply = 1000;
    of.hit(g) = 1;
    of.hitDir(g) = 270;
    Step();
    EXPECT_EQ(RealOf(of.angry(g)), 1);
    EXPECT_EQ(RealOf(of.sprite_index(g)), 236);
    EXPECT_NEAR(RealOf(of.movesp(g)), 4.8, 1e-9) << "inside the cone, 0.2 above 1.5";
    of.direction(g) = 200;
    Step();
    EXPECT_NEAR(RealOf(of.direction(g)), 204, 1e-4);
    EXPECT_NEAR(RealOf(of.movesp(g)), 4.55, 1e-9) << "outside the cone, 0.05 and 0.2";
}

// The test soul hunts from the start at 1; outside its cone a shot's 5 falls by 0.45 a step.
TEST_F(GasTest, TheTestSoulHuntsAndBrakesFromAShot)
{
    global.plx = 80;
    global.ply = 400;
    const Value g = At(testenm);
    EXPECT_EQ(RealOf(of.fPartAmt(g)), 8);
    EXPECT_NEAR(RealOf(of.direction(g)), 270, 1e-4);
    of.hit(g) = 1;
    of.hitDir(g) = 90;
    Step();
    EXPECT_NEAR(RealOf(of.movesp(g)), 4.55, 1e-9);
    Step();
    EXPECT_NEAR(RealOf(of.movesp(g)), 4.1, 1e-9);
}

// The dark wanderer circles at radius movesp * 180 / (pi * rotAmt), 14.3 pixels for 0.5 and
// 2; a shot leaves it at 0.3 along the bullet, which it regains from.
TEST_F(GasTest, TheDarkWandererCirclesAndAShotSlowsItToACrawl)
{
    const Value g = At(enmDarkWander, 80, 120);
    of.movesp(g) = of.maxsp(g) = 0.5;
    of.rotAmt(g) = 2;
    of.direction(g) = 0;
    of.alarm(g)[2] = -1;
    double far = 0;
    for (int n = 0; n < 180; n++) {
        Step();
        far = std::max(far, std::hypot(RealOf(of.xx(g)) - 80, RealOf(of.yy(g)) - 120));
    }
    EXPECT_NEAR(far, 2 * 0.5 * 180 / (M_PI * 2), 0.05);
    EXPECT_NEAR(std::hypot(RealOf(of.xx(g)) - 80, RealOf(of.yy(g)) - 120), 0, 0.05) << "back at its start";
    of.rotAmt(g) = 0;
    of.hit(g) = 1;
    of.hitDir(g) = 180;
    Step();
    EXPECT_NEAR(RealOf(of.direction(g)), 180, 1e-4);
    EXPECT_NEAR(RealOf(of.movesp(g)), 0.35, 1e-9);
}

} // namespace
