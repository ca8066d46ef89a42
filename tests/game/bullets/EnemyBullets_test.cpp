// The bullets that hurt the player: the keeper's attack area and the skeleton's bone.
#include "game/bullets/BulletsFixture.h"

using namespace game;

namespace bullets_enemy_bullets_test {

// Targets are placed by their top left corner, so one of 16 pixels made at kX - 8, kY - 8 is
// centred on this point.
constexpr double kX = 80, kY = 100;

TEST_F(BulletsTest, AttackAreaBreaksEachWallOnceAndHurtsThePlayerEveryFrame)
{
    const Value attack = instance_create(kX - 8, kY - 8, enemyBulletAni);
    // Holds the attack on one image, so its animation does not advance during the steps counted
    // below.
    of.image_speed(attack) = 0;
    const Value first = Breakable(kX - 8, kY - 8);
    of.wallHp(first) = 100;
    Step(3);
    // One hit of 50 in three steps; a hit per step would have left -50.
    EXPECT_EQ(RealOf(of.wallHp(first)), 50);
    // A second wall on the same spot, after the first was hit, shows that the attack remembers
    // walls one by one and not with a single flag.
    const Value second = Breakable(kX - 8, kY - 8);
    of.wallHp(second) = 100;
    Step(2);
    EXPECT_EQ(RealOf(of.wallHp(first)), 50);
    EXPECT_EQ(RealOf(of.wallHp(second)), 50);
    EXPECT_EQ(RealOf(of.memWallCount(attack)), 2);

    const Value player = instance_create(kX, kY, objPlayer_n);
    of.sprite_index(player) = 31;
    g_scrTypicalDamageCalls.clear();
    Step(3);
    // Three steps give three calls with the same arguments: unlike walls, the player is not
    // remembered here.
    EXPECT_EQ(g_scrTypicalDamageCalls, (std::vector<std::vector<double>>(3, {1, 3, 2})));
    EXPECT_TRUE(Exists(attack));
}

TEST_F(BulletsTest, BoneRisesFortyStepsAndFreezesInTheTimeStop)
{
    const Value bone = instance_create(kX, 200, bulletEnmBone);
    of.xsp(bone) = 0;
    of.ysp(bone) = -4;
    int rising = 0;
    double lastY = RealOf(of.yy(bone));
    for (int n = 0; n < 60; n++) {
        Step();
        const double yy = RealOf(of.yy(bone));
        // The margin keeps a rounding remainder near speed 0 from counting as a rise.
        if (yy < lastY - 1e-9) rising++;
        lastY = yy;
    }
    // At a constant gain, going from -4 to 0 in 40 steps means 0.1 a step, so step 39 still rises
    // by 0.1 and step 40 does not.
    EXPECT_EQ(rising, 39) << "the 40th step's speed is 0 within the tolerance";
    // The fractional height is kept in yy, and y is its rounded copy.
    EXPECT_EQ(RealOf(of.y(bone)), RealOf(game::round(of.yy(bone))));

    global.pTimeStop = 1;
    // The position is taken after the stop is set and before the next step, so even one pixel of
    // drift would show.
    const double heldX = RealOf(of.x(bone)), heldY = RealOf(of.y(bone));
    Step(5);
    EXPECT_EQ(RealOf(of.x(bone)), heldX);
    EXPECT_EQ(RealOf(of.y(bone)), heldY);
    EXPECT_EQ(RealOf(of.image_speed(bone)), 0);
}

TEST_F(BulletsTest, BoneBreaksOnWallsWhenShotAndLeavingTheView)
{
    const Value wallBone = instance_create(kX, kY, bulletEnmBone);
    Wall(kX - 8, kY - 8);
    Step();
    EXPECT_FALSE(Exists(wallBone));
    EXPECT_EQ(g_scrFxNolCalls, (std::vector<std::vector<double>>{{85, 0.3}}));

    g_scrFxNolCalls.clear();
    const Value shot = instance_create(kX, 200, bulletEnmBone);
    // Stands in for a shot by emptying the bone's health, with no bullet involved.
    of.objHp(shot) = 0;
    Step();
    EXPECT_FALSE(Exists(shot));
    EXPECT_EQ(g_scrFxNolCalls.size(), 1u);

    g_scrFxNolCalls.clear();
    // Placed 40 pixels below the room with no vertical speed, so it ends by where it is. The empty
    // call list then tells this silent removal from a break.
    const Value gone = instance_create(kX, RealOf(room_height) + 40, bulletEnmBone);
    of.ysp(gone) = 0;
    Step();
    EXPECT_FALSE(Exists(gone));
    EXPECT_TRUE(g_scrFxNolCalls.empty());
}

// The player's own Begin Step sets the time stop by where it stands, so the bone's
// time-stop case is left to the player's tests.
TEST_F(BulletsTest, BoneHurtsThePlayerAndBreaks)
{
    global.pTimeStop = 0;
    const Value player = instance_create(kX, 200, objPlayer_n);
    of.sprite_index(player) = 31;
    const Value bone = instance_create(kX, 200, bulletEnmBone);
    // Cleared after both instances are made, so the counts cover the one step in which they meet.
    g_scrTypicalDamageCalls.clear();
    g_scrFxNolCalls.clear();
    Step();
    EXPECT_FALSE(Exists(bone));
    EXPECT_EQ(g_scrTypicalDamageCalls, (std::vector<std::vector<double>>{{1, 3, 2}}));
    EXPECT_EQ(g_scrFxNolCalls.size(), 1u);
}

} // namespace
