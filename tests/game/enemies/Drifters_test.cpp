// The ghosts and skulls, in the well room: the baby ghost's shield, its contact and its
// death and cull without a mother; the skull soul's turn to rise; the skull's two modes, its
// brake and its stomp; the falling skull's fall.
#include "game/enemies/EnemiesFixture.h"

#include <cmath>

using namespace game;

namespace drifters_test {

class DriftersTest : public WellTest {
protected:
    static constexpr double kX = 240, kY = 1100;
};

TEST_F(DriftersTest, BulletsPassTheBabyGhostForThirtySteps)
{
    const Value g = Put(enmBabyObake, kX, kY);
    Step(29);
    EXPECT_EQ(Var(of.bulletThrough(g)), 1);
    Step();
    EXPECT_EQ(Var(of.bulletThrough(g)), 0);
}

// A grounded player is hurt wherever it stands; an airborne one level with the ghost
// neither stomps it nor is hurt; a falling one above stomps it unhurt.
TEST_F(DriftersTest, TheBabyGhostsContactGoesByThePlayersMotion)
{
    ExpectTouches(enmBabyObake,
                  {{"standing higher up", 228, 1098, 0, true, false, true},
                   {"airborne level", 240, 1104, 2, false, false, false},
                   {"falling from above", 240, 1098, 2, false, true, false}},
                  [](const Value& g) {
                      of.active(g) = 0;
                      of.ehp(g) = 1000;
                  });
}

// Nothing links a baby to a mother: it dies and is culled, 320 pixels above the view and
// not 160, with the mother ghost beside it untouched.
TEST_F(DriftersTest, AMotherlessBabyGhostDiesAndIsCulledTouchingNoOther)
{
    const Value mother = Put(enmObake, 400, kY);
    of.active(mother) = 0;
    const Value dying = Put(enmBabyObake, kX, kY);
    const Value culled = Put(enmBabyObake, kX, kTop - 330);
    const Value kept = Put(enmBabyObake, kX, kTop - 200);
    EXPECT_EQ(Var(of.mother(dying)), 0);
    of.ehp(dying) = 0;
    Step();
    EXPECT_FALSE(Exists(dying));
    EXPECT_FALSE(Exists(culled));
    EXPECT_TRUE(Exists(kept));
    EXPECT_EQ(LastSound(), -1);
    EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 2);
    ASSERT_TRUE(Exists(mother));
    EXPECT_EQ(Var(of.avenge(mother)), 0);
}

// Straight above the player it heads 270 and turns 3 degrees a step through 180 to 90.
TEST_F(DriftersTest, ASkullSoulAboveThePlayerTurnsToRise)
{
    global.plx = kX;
    global.ply = kY + 200;
    const Value s = Put(enmSkullSoul, kX, kY);
    of.direction(s) = point_direction(kX, kY, global.plx, global.ply);
    ASSERT_EQ(Var(of.direction(s)), 270);
    Step();
    EXPECT_EQ(Var(of.direction(s)), 267);
    Step(29);
    EXPECT_EQ(Var(of.direction(s)), 180);
    Step(30);
    EXPECT_EQ(Var(of.direction(s)), 90);
    Step(10);
    EXPECT_EQ(Var(of.direction(s)), 90);
}

// At exactly 64 pixels it chases straight down at the slow animation; nearer it aims at the
// player, fast.
TEST_F(DriftersTest, TheSkullChasesVerticallyFrom64Pixels)
{
    global.plx = kX + 30;
    for (double apart : {64, 63}) {
        const Value s = Put(enmDskull, kX, kY);
        global.ply = kY + apart;
        Step();
        const bool chase = apart == 64;
        EXPECT_EQ(Var(of.playerDir(s)), chase ? 270 : RealOf(point_direction(kX, kY, global.plx, global.ply)))
            << apart;
        EXPECT_EQ(Var(of.imgSp(s)), chase ? 0.25 : 0.5) << apart;
        EXPECT_EQ(Var(of.sprite_index(s)), 226) << "above the player";
        instance_destroy(s);
    }
}

// Heading on its target, a start speed of 1.4 above a cap of 0.8 sheds 0.2 a step and holds.
TEST_F(DriftersTest, TheSkullBrakesFromItsStartSpeedAndHolds)
{
    global.ply = kY + 500;
    const Value s = Put(enmDskull, kX, kY);
    of.direction(s) = 270;
    of.movesp(s) = 1.4;
    of.maxsp(s) = 0.8;
    std::vector<double> speeds;
    for (int n = 0; n < 5; n++) {
        Step();
        speeds.push_back(Var(of.movesp(s)));
    }
    const std::vector<double> expected{1.2, 1.0, 0.8, 0.8, 0.8};
    for (size_t n = 0; n < expected.size(); n++) EXPECT_NEAR(speeds[n], expected[n], 1e-9) << n;
}

// A stomp kills each skull at its next step and hurts the stomper in the same contact.
TEST_F(DriftersTest, AStompKillsASkullAndHurtsThePlayer)
{
    for (int32_t skull : {enmDskull, enmDownSkull}) {
        EnemyCallsReset();
        const Value s = Put(skull, kX, kY);
        of.active(s) = 0;
        const Value player = PlayerAbove(s);
        global.ply = kY - 12;
        global.playerDamaged = 0;
        g_scrEnemyStompedCalls.clear();
        g_scrTypicalDamageCalls.clear();
        Step();
        EXPECT_EQ(g_scrEnemyStompedCalls.size(), 1u) << skull;
        EXPECT_FALSE(g_scrTypicalDamageCalls.empty()) << skull;
        instance_destroy(player);
        Step();
        EXPECT_FALSE(Exists(s)) << skull;
        EXPECT_EQ(Logged("scrDeadBody").args[0], 229) << skull;
        EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 10) << skull;
    }
}

// Straight down at its own speed, weaving within 15 degrees of 270.
TEST_F(DriftersTest, TheFallingSkullFallsWeaving)
{
    const Value s = Put(enmDownSkull, kX, kY);
    const double speed = Var(of.movesp(s));
    for (int n = 0; n < 40; n++) {
        Step();
        EXPECT_EQ(Var(of.direction(s)), 270);
        EXPECT_GE(Var(of.finalDir(s)), 255 - 1e-9);
        EXPECT_LE(Var(of.finalDir(s)), 285 + 1e-9);
        EXPECT_NEAR(std::hypot(Var(of.xsp(s)), Var(of.ysp(s))), speed, 1e-5);
        EXPECT_EQ(Var(of.sprite_index(s)), 226);
    }
    EXPECT_GT(Var(of.yy(s)), kY + 30);
}

} // namespace drifters_test
