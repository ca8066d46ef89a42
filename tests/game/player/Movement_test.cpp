// The movement's position mirrors and the point the enemies chase, with the decoy held.
#include "game/player/PlayerFixture.h"

namespace {

using namespace game;

class MovementTest : public PlayerFixture {};

TEST_F(MovementTest, TheMirrorsHoldThePositionFromBeforeTheMove)
{
    PlacePlayer(250, 80, 1, 0);
    Step();
    EXPECT_EQ(RealOf(global.plx), 250);
    EXPECT_EQ(RealOf(global.ply), 80);
    EXPECT_EQ(RealOf(global.eplx), 250);
    EXPECT_EQ(RealOf(global.eply), 80);
}

// The balloons write 1 into the flag when they find it cleared while held: 1 names an
// object, not a decoy, and the enemies then chase the player.
TEST_F(MovementTest, TheEnemiesChaseAHeldDecoyOnlyWhenItExists)
{
    const int32_t balloon = Put(decoyBalloon, 300, 40);
    const int32_t gone = Put(decoyBalloon, 100, 100);
    instance_destroy(gone);
    const struct {
        double owned, held;
        double eplx, eply;
    } cases[] = {{1, double(balloon), 300, 40}, {0, double(balloon), 250, 80}, {1, 1, 250, 80},
                 {1, double(gone), 250, 80},    {1, 0, 250, 80}};
    for (const auto& c : cases) {
        global.pugDecoy = c.owned;
        global.ballooning = c.held;
        PlacePlayer(250, 80);
        Step();
        EXPECT_EQ(RealOf(global.eplx), c.eplx) << c.owned << ", " << c.held;
        EXPECT_EQ(RealOf(global.eply), c.eply) << c.owned << ", " << c.held;
        ExpectNoError();
    }
}

} // namespace
