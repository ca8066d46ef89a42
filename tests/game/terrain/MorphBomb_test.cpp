// The morph bomb: a harmless fuse, then an explosion that hurts until its animation ends and
// throws jumping bodies up only in its first two steps.
#include "game/terrain/HazardsFixture.h"

namespace morph_bomb_test {

using namespace game;

class MorphBombTest : public HazardsFixture {};

TEST_F(MorphBombTest, TheFuseIsHarmlessTheBlastHurtsAndThrowsOnlyAtFirst)
{
    const double bx = 16 * 5 + 8, by = 16 * 8 + 8;
    Player(bx, by);
    global.playerDamaged = 1;
    const int32_t bomb = RealOf(instance_create(bx, by, morphBomb));
    // The ball the bomb throws, a tile wide, held still on the bomb's right edge, clear of
    // the player, whom it would hurt.
    const double ballX = bx + 14;
    const int32_t ball = RealOf(instance_create(ballX, by, enmSamball));
    of.jumpsp(ball) = -7.25;
    std::vector<int32_t> hurtSteps, thrownSteps;
    int32_t goneAt = -1;
    for (int32_t step = 1; step <= 90 && goneAt < 0; step++) {
        of.xsp(ball) = 0;
        of.ysp(ball) = 0;
        of.x(ball) = of.xx(ball) = ballX;
        of.y(ball) = of.yy(ball) = by;
        Hold(bx, by);
        ClearCalls();
        Step();
        if (!g_scrTypicalDamageCalls.empty()) {
            hurtSteps.push_back(step);
            EXPECT_EQ(g_scrTypicalDamageCalls[0], (std::vector<double>{1, 3, 2}));
        }
        if (RealOf(of.ysp(ball)) == -7.25) thrownSteps.push_back(step);
        if (!instance_exists(bomb)) goneAt = step;
        else if (step == 60) {
            EXPECT_EQ(RealOf(of.sprite_index(bomb)), 470);
        }
    }
    ASSERT_FALSE(hurtSteps.empty());
    EXPECT_EQ(hurtSteps.front(), 60) << "the fuse burns 60 steps";
    // Alarm 1, set in Alarm 0's event, counts down in the same alarm pass: the launching
    // window closes before the second step's collisions.
    EXPECT_EQ(thrownSteps, (std::vector<int32_t>{60}));
    // Six frames at 0.4 a step: 15 steps of blast.
    EXPECT_NEAR(goneAt - 60, 15, 1);
    EXPECT_EQ(hurtSteps.back(), goneAt - 1) << "it hurts until the animation ends";
    ExpectNoError();
}

} // namespace
