// The ground turtle and the frog: the turtle's walking and standing by turns and the shots
// that only knock on it; the frog's crouch and leap, the hit that cancels it, its landing
// on platforms from above and its fall under the player's water.
#include "game/enemies/EnemiesFixture.h"

using namespace game;

namespace {

class WalkersTest : public EnemiesTest {
protected:
    // On a floor whose top lies at 104, inside the view.
    static Value OnFloor(int32_t object, double px = 48)
    {
        Floor(0, 160, 104);
        return instance_create(px, 96, object);
    }
};

TEST_F(WalkersTest, TheTurtleWalksAndStandsByTurns)
{
    const Value t = OnFloor(enmGroundTurtle);
    EXPECT_GE(RealOf(of.alarm(t)[1]), 60);
    EXPECT_LE(RealOf(of.alarm(t)[1]), 120);
    of.walking(t) = 1;
    Step(2);
    EXPECT_EQ(RealOf(of.xx(t)), 48.5);
    EXPECT_EQ(RealOf(of.sprite_index(t)), 188);
    of.alarm(t)[1] = 1;
    Step();
    EXPECT_EQ(RealOf(of.walking(t)), -1);
    EXPECT_GE(RealOf(of.alarm(t)[1]), 120);
    EXPECT_LE(RealOf(of.alarm(t)[1]), 300);
    const double stoodAt = RealOf(of.xx(t));
    Step(10);
    EXPECT_EQ(RealOf(of.xx(t)), stoodAt);
    EXPECT_EQ(RealOf(of.sprite_index(t)), 186);
}

TEST_F(WalkersTest, ShotsOnlyKnockOnTheTurtleAndAStompKillsIt)
{
    const Value t = OnFloor(enmGroundTurtle);
    of.walking(t) = 1;
    global.pBulPierce = 0;
    const Value bullet = instance_create(48, 80, bulletStandard);
    of.bDir(bullet) = 270;
    Step(3);
    EXPECT_FALSE(Exists(bullet));
    EXPECT_EQ(RealOf(of.ehp(t)), 5);
    EXPECT_EQ(RealOf(of.hit(t)), 1) << "the turtle never reads its hit";
    EXPECT_GT(RealOf(of.xx(t)), 48);
    const Value player = instance_create(RealOf(of.x(t)), 84, objPlayer_n);
    of.sprite_index(player) = 31;
    Step(2);
    EXPECT_FALSE(Exists(t));
    EXPECT_EQ(Logged("scrDeadBody").args[0], 337);
    EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 14);
    EXPECT_EQ(LastSound(), 123);
}

// 60 steps of crouching facing the player, then a leap whose first step rises straight up.
TEST_F(WalkersTest, TheFrogCrouchesSixtyStepsThenLeapsAtThePlayer)
{
    const Value f = OnFloor(enmFrog, 96);
    global.plx = 20;
    Step();
    ASSERT_EQ(RealOf(of.grounded(f)), 1);
    of.alarm(f)[1] = 1;
    Step();
    EXPECT_EQ(RealOf(of.prepare(f)), 1);
    EXPECT_EQ(RealOf(of.sprite_index(f)), 170);
    EXPECT_EQ(RealOf(of.image_xscale(f)), -1);
    EXPECT_EQ(RealOf(of.nsp(f)), -2);
    Step(59);
    EXPECT_EQ(RealOf(of.y(f)), 96) << "still crouching";
    Step();
    EXPECT_EQ(RealOf(of.x(f)), 96) << "the first leap step only rises";
    EXPECT_LT(RealOf(of.y(f)), 96);
    Step();
    EXPECT_EQ(RealOf(of.xx(f)), 94);
    EXPECT_EQ(RealOf(of.sprite_index(f)), 168);
    EXPECT_EQ(RealOf(of.image_index(f)), 0) << "the rising frame";
}

TEST_F(WalkersTest, AHitCancelsTheFrogsLeap)
{
    const Value f = OnFloor(enmFrog, 96);
    Step();
    of.alarm(f)[1] = 1;
    Step(10);
    ASSERT_EQ(RealOf(of.prepare(f)), 1);
    of.hit(f) = 1;
    Step();
    EXPECT_EQ(RealOf(of.prepare(f)), 0);
    EXPECT_EQ(RealOf(of.sprite_index(f)), 173);
    EXPECT_EQ(RealOf(of.alarm(f)[1]), 60);
    Step(55);
    EXPECT_EQ(RealOf(of.y(f)), 96) << "the leap never comes";
    EXPECT_EQ(RealOf(of.grounded(f)), 1);
}

// A frog rising through a platform passes it; one falling onto it lands.
TEST_F(WalkersTest, TheFrogLandsOnPlatformsOnlyFromAbove)
{
    instance_create(32, 120, TestObjects::Get().platform);
    const Value rising = instance_create(48, 144, enmFrog);
    of.ysp(rising) = -4;
    Step(12);
    EXPECT_LT(RealOf(of.y(rising)), 113) << "up through the platform";
    instance_destroy(rising);
    const Value falling = instance_create(48, 96, enmFrog);
    Step(30);
    EXPECT_EQ(RealOf(of.y(falling)), 112);
    EXPECT_EQ(RealOf(of.grounded(falling)), 1);
}

TEST_F(WalkersTest, TheFrogFallsAtHalfGravityWhileThePlayerIsInWater)
{
    for (double inWater : {0, 1}) {
        global.gInWater = inWater;
        const Value f = instance_create(48, 48, enmFrog);
        Step();
        EXPECT_NEAR(RealOf(of.ysp(f)), inWater ? 0.075 : 0.15, 1e-9);
        instance_destroy(f);
    }
}

} // namespace
