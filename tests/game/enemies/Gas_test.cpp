// The gas body and its chasers and wanderer: their family, the puffs' first lives and their
// emission, the wall bounce, the dead body that lasts until its last puff is spent, the
// chasers' turn, knock-back and sounds, and the wanderer's lock-on and its dart away from
// the player's side.
#include "game/enemies/EnemiesFixture.h"

#include "Files/Object/Instance.h"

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
        if (!ceiling) EXPECT_EQ(RealOf(of.image_xscale(g)), -1) << "no sideways speed in the bounce step";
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

} // namespace
