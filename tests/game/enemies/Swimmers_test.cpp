// The pulse swimmers in the well room: the mohawk's chase above the player and circling
// below it, its stroke, wall bounces, the turn away from a shot and the cap on gas
// enemies; the tadpole's hanging below the player and its look by heading; the wandering
// red fish's strokes; the neon mohawk's stroke, look and turn apart.
#include "game/enemies/EnemiesFixture.h"

using namespace game;

namespace swimmers_test {

class SwimmersTest : public WellTest {
protected:
    static constexpr double kX = 240, kY = kTop + 152; // on the parent's 16-pixel grid

    // A swimmer at (kX, kY) going nowhere on its own: no turn rate, the player far above.
    static Value Swimmer(int32_t object)
    {
        const Value s = instance_create(kX, kY, object);
        of.rotAmt(s) = 0;
        return s;
    }
};

// 1 pixel above the player it turns towards it; 1 pixel below it goes on circling, and its
// next course change points it straight up, the step then adding its turn rate.
TEST_F(SwimmersTest, TheMohawkChasesFromAboveAndCirclesBelow)
{
    for (double below : {-1.0, 1.0}) {
        const Value m = Swimmer(enmMohawkmon);
        of.rotAmt(m) = 0.5;
        global.plx = global.eplx = kX + 100;
        global.ply = global.eply = kY - below;
        Step();
        if (below < 0) {
            EXPECT_NEAR(Var(of.playerDir(m)), 359.43, 0.01) << "the player to its right, 1 pixel lower";
            EXPECT_EQ(Var(of.direction(m)), 88) << "turned 2 degrees towards it";
        } else {
            EXPECT_EQ(Var(of.playerDir(m)), 90) << "no aim while circling";
            EXPECT_EQ(Var(of.direction(m)), 90.5);
            // Risen by its stroke; the player stays above it.
            global.ply = kY - 20;
            of.alarm(m)[2] = 1;
            Step();
            EXPECT_FLOAT_EQ(float(Var(of.direction(m))), float(90 + Var(of.rotAmt(m))));
        }
        instance_destroy(m);
    }
}

TEST_F(SwimmersTest, TheMohawksStrokeEbbsTo02AndStartsAgainAt17)
{
    const Value m = Swimmer(enmMohawkmon);
    global.ply = kY - 100;
    for (double speed : {0.22, 0.21}) {
        of.movesp(m) = speed;
        Step();
        EXPECT_NEAR(Var(of.movesp(m)), speed > 0.215 ? 0.21 : 1.7, 1e-9) << speed;
    }
}

// Right at 0 gives 180, right at 30 gives 150, right at 300 gives 240, below at 300 gives
// 420, which the heading stores as 60 at once.
TEST_F(SwimmersTest, TheMohawkBouncesOffWalls)
{
    struct Case {
        double heading;
        bool right, below;
        double leaves;
    };
    global.ply = kY - 100;
    for (Case c : {Case{0, true, false, 180}, Case{30, true, false, 150}, Case{300, true, false, 240},
                   Case{300, false, true, 60}}) {
        if (c.right) instance_create(kX + 8, kY - 8, TestObjects::Get().wall);
        if (c.below) instance_create(kX - 8, kY + 8, TestObjects::Get().wall);
        const Value m = Swimmer(enmMohawkmon);
        of.direction(m) = c.heading;
        Step();
        EXPECT_NEAR(Var(of.direction(m)), c.leaves, 1e-4) << c.heading;
        WITH(TestObjects::Get().wall) instance_destroy();
        instance_destroy(m);
    }
}

// A shot fired straight down turns it 45 degrees away from the player's side.
TEST_F(SwimmersTest, AShotTurnsTheMohawkAwayFromThePlayersSide)
{
    struct Case {
        double plx, heading;
    };
    global.ply = kY - 100;
    for (Case c : {Case{kX - 50, 315}, Case{kX + 50, 225}, Case{kX, 270}}) {
        const Value m = Swimmer(enmMohawkmon);
        global.plx = c.plx;
        of.hit(m) = 1;
        of.hitDir(m) = 270;
        Step();
        EXPECT_NEAR(Var(of.direction(m)), c.heading, 1e-4) << c.plx;
        EXPECT_EQ(Var(of.movesp(m)), 1);
        EXPECT_EQ(Var(of.alarm(m)[1]), 5);
        EXPECT_EQ(LastSound(), 154);
        instance_destroy(m);
    }
}

TEST_F(SwimmersTest, AMohawkMadeAmongNineGasEnemiesGoesAtOnce)
{
    for (int gases : {8, 9}) {
        for (int n = 0; n < gases; n++) instance_create(40, 40, subparentGas);
        const Value m = instance_create(kX, kY, enmMohawkmon);
        Step();
        EXPECT_EQ(Exists(m), gases < 9) << gases;
        WITH(subparentGas) instance_destroy();
        WITH(enmMohawkmon) instance_destroy();
    }
}

// Below the player it only spins; above it, it strokes after the player.
TEST_F(SwimmersTest, TheTadpoleHangsBelowThePlayerAndChasesFromAbove)
{
    const Value t = Swimmer(enmTadpole);
    of.rotAmt(t) = 1.5;
    global.plx = global.eplx = kX;
    global.ply = global.eply = kY - 50;
    Step(10);
    EXPECT_EQ(Var(of.xx(t)), kX);
    EXPECT_EQ(Var(of.yy(t)), kY);
    EXPECT_NEAR(Var(of.direction(t)), 105, 1e-4) << "spun 1.5 a step";
    global.ply = global.eply = kY + 50;
    of.direction(t) = 270;
    Step(10);
    EXPECT_GT(Var(of.yy(t)), kY + 5) << "gone down after the player";
}

// The look by heading, in sixteenths of a turn: a bound takes the sector it starts, and a
// heading below 0 or from 359 on keeps the look it had.
TEST_F(SwimmersTest, TheTadpolesLookFollowsItsHeading)
{
    struct Case {
        double heading, sprite, xscale;
    };
    const Case cases[] = {
        {0, 338, 1},      {22.5, 341, 1},    {67.5, 342, 1},  {112.5, 341, -1}, {157.5, 338, -1},
        {202.5, 339, -1}, {247.5, 340, -1}, {-45, 340, -1},  {292.5, 339, 1},  {359.5, 339, 1},
        {359, 339, 1},    {337.5, 338, 1},  {358.5, 338, 1}, {-0.5, 338, 1},
    };
    const Value t = Swimmer(enmTadpole);
    EXPECT_EQ(Var(of.eye(t)), 342) << "the look of its first heading, from its Create";
    global.pTimeStop = 1;
    for (const Case& c : cases) {
        of.direction(t) = c.heading;
        Step();
        EXPECT_EQ(Var(of.sprite_index(t)), c.sprite) << c.heading;
        EXPECT_EQ(Var(of.image_xscale(t)), c.xscale) << c.heading;
    }
    global.pTimeStop = 0;
}

// A stroke ebbs to 0 and starts again at 1; the push of a hit at 1.5 lasts 150 steps.
TEST_F(SwimmersTest, TheWanderingFishStrokesFromItsShotSpeedDownTo0)
{
    const Value f = Swimmer(enmFishredWander);
    of.movesp(f) = 0.01;
    Step();
    EXPECT_EQ(Var(of.movesp(f)), 1);
    of.hit(f) = 1;
    of.hitDir(f) = 0;
    Step();
    EXPECT_EQ(Var(of.movesp(f)), 1.5);
    EXPECT_EQ(Var(of.sprite_index(f)), 322);
    Step(149);
    EXPECT_NEAR(Var(of.movesp(f)), 0.01, 1e-9);
    Step();
    EXPECT_EQ(Var(of.movesp(f)), 1);
    EXPECT_EQ(Var(of.sprite_index(f)), 321);
}

// The neon mohawk's stroke: 1.7 ebbs to 0.2 in 150 steps and is 1.7 again in that step;
// homing off course above 1 it loses 0.26 a step (1.15 to 0.89); on course, 1.68 ends at
// 1.52 (1.67 after the ebb, 1.72 after the gain, less 0.2 above the cap). Level with the
// player it homes, on a target point to its left or above it.
TEST_F(SwimmersTest, TheNeonMohawksStroke)
{
    struct Case {
        double speed, ply, eplx, eply;
        int steps;
        double after;
    };
    for (Case c : {Case{1.7, kY - 1000, kX, kY - 1000, 149, 0.21}, Case{1.7, kY - 1000, kX, kY - 1000, 150, 1.7},
                   Case{1.15, kY, kX - 1000, kY, 1, 0.89}, Case{1.68, kY, kX, kY - 1000, 1, 1.52}}) {
        const Value m = Swimmer(neonMohawk);
        of.movesp(m) = c.speed;
        global.plx = kX;
        global.ply = c.ply;
        global.eplx = c.eplx;
        global.eply = c.eply;
        Step(c.steps);
        EXPECT_NEAR(Var(of.movesp(m)), c.after, 1e-9) << c.speed << " " << c.steps;
        instance_destroy(m);
    }
}

// The neon mohawk's look has a value from its Create and keeps it for a heading from 359
// on; touching a mohawk it turns away also in a time stop, which holds the mohawk.
TEST_F(SwimmersTest, TheNeonMohawksLookAndItsTurnApart)
{
    const Value m = Swimmer(neonMohawk);
    EXPECT_EQ(Var(of.eye(m)), 361) << "heading up from the start";
    global.pTimeStop = 1;
    of.direction(m) = 359.5;
    Step();
    EXPECT_EQ(Var(of.sprite_index(m)), 361) << "no sector from 359 on";
    EXPECT_EQ(Var(of.image_xscale(m)), 1);
    of.direction(m) = 270;
    Step();
    EXPECT_EQ(Var(of.sprite_index(m)), 359);
    global.pTimeStop = 0;
    EXPECT_EQ(Var(of.ehp(m)), 10);
    const Value mohawk = Swimmer(enmMohawkmon);
    of.direction(m) = 100;
    of.direction(mohawk) = 90;
    global.pTimeStop = 1;
    Step();
    global.pTimeStop = 0;
    EXPECT_EQ(Var(of.direction(m)), 102);
    EXPECT_EQ(Var(of.direction(mohawk)), 90);
}

} // namespace swimmers_test
