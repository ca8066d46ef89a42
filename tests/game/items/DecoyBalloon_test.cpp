// The decoy balloon: the free rise stopped by walls, the hold on touching its string,
// the rest on its string above the player or under a ceiling, its swing, the burst, and
// letting go whenever it goes.
#include "game/items/ItemsFixture.h"

namespace {

using namespace game;

class DecoyBalloonTest : public ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        global.pugDecoy = 1;
        global.ballooning = 0;
        global.spinJumping = 0;
    }
    // The player, still at (px, py), holding a balloon made there.
    Value HeldBalloon(double px, double py)
    {
        Player(px, py);
        const Value balloon = instance_find(decoyBalloon, 0);
        EXPECT_TRUE(Exists(balloon)) << "the player's set-up makes it";
        Step();
        EXPECT_EQ(RealOf(of.held(balloon)), 1);
        EXPECT_EQ(RealOf(global.ballooning), RealOf(balloon));
        return balloon;
    }
};

TEST_F(DecoyBalloonTest, AFreeBalloonRisesUntilAWallStopsIt)
{
    const Value balloon = instance_create(40, 200, decoyBalloon);
    Step(40);
    EXPECT_NEAR(RealOf(of.ysp(balloon)), -0.8, 1e-9);
    const double y = RealOf(of.y(balloon));
    EXPECT_LT(y, 200);
    Floor(0, 160, y - 16 - 24);
    Step(30);
    EXPECT_EQ(RealOf(of.ysp(balloon)), 0) << "stopped dead under the wall";
    const double stopped = RealOf(of.yy(balloon));
    Step(5);
    EXPECT_EQ(RealOf(of.yy(balloon)), stopped);
    EXPECT_EQ(RealOf(of.x(balloon)), 40) << "never sideways while free";
    EXPECT_EQ(RealOf(global.ballooning), 0);
}

TEST_F(DecoyBalloonTest, HeldItRests21PixelsAboveAStillPlayerOrUnderACeiling)
{
    const Value balloon = HeldBalloon(80, 200);
    Step(200);
    EXPECT_EQ(RealOf(of.y(balloon)), 179);
    EXPECT_EQ(RealOf(of.x(balloon)), 80);
    EXPECT_EQ(RealOf(of.sprite_index(balloon)), 700);

    global.spinJumping = 1;
    Step(200);
    EXPECT_EQ(RealOf(of.y(balloon)), 189) << "the spin jump's string is 10";
    global.spinJumping = 0;

    // A ceiling whose bottom row is 189: the string's top stops 4 pixels below it.
    Floor(0, 160, 174);
    Step(200);
    EXPECT_EQ(RealOf(of.y(balloon)), 193);
}

TEST_F(DecoyBalloonTest, ASidewaysMoveSwingsIt)
{
    const Value balloon = HeldBalloon(80, 200);
    const Value player = instance_find(objPlayer_n, 0);
    Step(100);
    const struct {
        double px, sprite, frame;
    } cases[] = {{100, 699, 1}, {60, 699, 3}};
    for (const auto& c : cases) {
        of.napx(player) = c.px;
        // The player publishes its position before it moves.
        Step(2);
        EXPECT_EQ(RealOf(of.sprite_index(balloon)), c.sprite) << c.px;
        EXPECT_EQ(RealOf(of.image_index(balloon)), c.frame) << c.px;
        EXPECT_EQ(RealOf(of.image_speed(balloon)), 0);
    }
}

TEST_F(DecoyBalloonTest, AnEnemyBurstsItIntoSixExplosionsAndThePlayerLetsGo)
{
    const Value balloon = HeldBalloon(80, 200);
    Step(100);
    instance_create(RealOf(of.x(balloon)) - 8, RealOf(of.y(balloon)) - 8, TestObjects::Get().enemy);
    Step();
    EXPECT_FALSE(Exists(balloon));
    EXPECT_EQ(RealOf(global.ballooning), 0);
    EXPECT_EQ(Number(bulletExplosion1) + Number(explosionSmall), 6);
    EXPECT_EQ(Number(explosionSmall), 3);
}

TEST_F(DecoyBalloonTest, RemovedWithItsFlagItLetsGoOfThePlayer)
{
    const Value balloon = HeldBalloon(80, 200);
    const Value player = instance_find(objPlayer_n, 0);
    global.pugDecoy = 0;
    Step();
    EXPECT_FALSE(Exists(balloon));
    EXPECT_EQ(RealOf(global.ballooning), 0);
    // The player's fall cap is its own again.
    kit::g_Self = Instance_FindById(int32_t(RealOf(player)));
    scrGravity_n();
    EXPECT_EQ(RealOf(self.finalMaxgrav), RealOf(global.maxgrav));
}

TEST_F(DecoyBalloonTest, AHeldBalloonWritesItselfBackIntoAClearedFlag)
{
    const Value balloon = HeldBalloon(80, 200);
    Step(100);
    EXPECT_EQ(RealOf(global.eply), 179) << "the enemies chase the balloon";
    global.ballooning = 0;
    Step();
    EXPECT_EQ(RealOf(global.ballooning), RealOf(balloon));
    Step();
    EXPECT_EQ(RealOf(global.eply), 179);
}

} // namespace
