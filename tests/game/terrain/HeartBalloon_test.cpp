// The heart balloon: rising free or stuck under a ceiling, taken by a touch of its string,
// following the player on it, and burst by an enemy.
#include "game/terrain/WellThingsFixture.h"

namespace heart_balloon_test {

using namespace game;

// The free-flight tests need no player: they watch the balloon's speed, or the step in which an
// enemy touches it. The player tests hold the player still, so every change in the balloon's place
// is its own doing. Catching a balloon writes its id to global.ballooning, and from then on it
// moves towards a point above the player that depends on the string's length and the sideways
// distance.
class HeartBalloonTest : public WellThingsFixture {};

TEST_F(HeartBalloonTest, AFreeBalloonRisesToEightTenthsAPixelAStepOrStaysUnderACeiling)
{
    const int32_t open = Put(objBigHeart, 40, 260);
    WallAt(6, 10);
    // The wall's cell ends at y 176, so this balloon starts 12 pixels below the ceiling and has to
    // stay there.
    const int32_t covered = Put(objBigHeart, 104, 16 * 11 + 12);
    // The speed grows by 0.02 a step: 39 steps give 0.78 and the 40th reaches the limit of 0.8.
    Step(39);
    EXPECT_NEAR(RealOf(of.ysp(open)), -0.78, 1e-9);
    Step();
    EXPECT_NEAR(RealOf(of.ysp(open)), -0.8, 1e-9);
    Step(5);
    EXPECT_NEAR(RealOf(of.ysp(open)), -0.8, 1e-9);
    EXPECT_EQ(RealOf(of.y(covered)), 16 * 11 + 12);
    EXPECT_EQ(RealOf(of.ysp(covered)), 0);
    ExpectNoError();
}

TEST_F(HeartBalloonTest, AnEnemyBurstsItIntoExplosionsAndTheFlagClears)
{
    global.ballooning = 12345;
    const int32_t balloon = Put(objBigHeart, 40, 100);
    Put(TestObjects::Get().enemy, 32, 92);
    const std::vector<Created> made = WatchedStep();
    EXPECT_FALSE(instance_exists(balloon));
    EXPECT_EQ(Of(made, bulletExplosion1).size(), 3u);
    EXPECT_EQ(Of(made, explosionSmall).size(), 3u);
    EXPECT_EQ(RealOf(global.ballooning), 0) << "even when another one was held";
}

class HeartBalloonPlayerTest : public WellPlayerFixture {
protected:
    void SetUp() override
    {
        WellPlayerFixture::SetUp();
        global.ballooning = 0;
        global.spinJumping = 0;
    }
};

TEST_F(HeartBalloonPlayerTest, TheStringsLowestPixelTakesHoldAndTheBalloonSettlesAboveThePlayer)
{
    HoldPlayer(0);
    Step();
    // The player's mask starts 6 pixels above its origin; the string ends 24 below the balloon.
    const int32_t missed = Put(objBigHeart, kPlayerX, kPlayerY - 6 - 25);
    Step();
    EXPECT_EQ(RealOf(of.held(missed)), 0);
    instance_destroy(missed);
    const int32_t balloon = Put(objBigHeart, kPlayerX, kPlayerY - 6 - 24);
    Step();
    EXPECT_EQ(RealOf(of.held(balloon)), 1);
    EXPECT_EQ(RealOf(global.ballooning), balloon);
    Step(120);
    EXPECT_NEAR(RealOf(of.yy(balloon)), kPlayerY - 21, 0.5) << "under open sky, 21 above";
    // The same balloon, still held, comes 10 pixels closer while the player is spin jumping.
    global.spinJumping = 1;
    Step(120);
    EXPECT_NEAR(RealOf(of.yy(balloon)), kPlayerY - 11, 0.5) << "on the short string";
    ExpectNoError();
}

TEST_F(HeartBalloonPlayerTest, ABalloonTrailingToTheSideHangsLowerAndLeans)
{
    HoldPlayer(0);
    const int32_t balloon = Put(objBigHeart, kPlayerX, kPlayerY - 30);
    Step(100);
    ASSERT_EQ(RealOf(of.held(balloon)), 1);
    // Moved by hand after it has settled, already at the height expected for this distance, 21 -
    // 10 = 11 above the player.
    of.xx(balloon) = kPlayerX - 20;
    of.yy(balloon) = kPlayerY - 21 + 10;
    Step();
    EXPECT_EQ(RealOf(of.pointy(balloon)), kPlayerY - 21 + 10) << "20 to the side: 10 lower";
    // Positive, so to the right, back towards the player.
    EXPECT_EQ(RealOf(of.xMove(balloon)), 2);
    EXPECT_EQ(RealOf(of.sprite_index(balloon)), 699);
    EXPECT_EQ(RealOf(of.image_index(balloon)), 1);
}

} // namespace
