// The face enemies in the well room: the mirror bounce off a wall, a floor and a corner;
// the angry face that a shot only makes flinch; the up-shooter that falls once emptied and
// leaves a spore only where it lands; the lunger's rest and dash; the stomp that bursts
// them.
#include "game/bullets/BulletWorld.h"
#include "game/enemies/EnemiesFixture.h"

using namespace game;

namespace faces_test {

class FacesTest : public WellTest {
protected:
    static constexpr double kX = 240, kY = kTop + 120; // on the grid the enemy parent snaps to
};

// The face's box spans 232 to 247 and 1112 to 1127; each block touches one side of it.
TEST_F(FacesTest, AFaceMirrorsItsHeadingOffWallsFloorsAndCorners)
{
    struct Case {
        const char* what;
        double heading;
        bool right, below, above;
        double bounced;
    };
    for (const Case& c : {Case{"a wall on its right", 45, true, false, false, 135},
                          Case{"a floor", -30, false, true, false, 30},
                          Case{"a corner", 45, true, false, true, 225}}) {
        if (c.right) Wall(kX + 8, kY - 8);
        if (c.below) Wall(kX - 8, kY + 8);
        if (c.above) Wall(kX - 8, kY - 24);
        const Value f = instance_create(kX, kY, enmAngryFace);
        of.direction(f) = c.heading;
        Step();
        EXPECT_NEAR(Var(of.direction(f)), c.bounced, 1e-4) << c.what;
        instance_destroy(f);
        WITH(TestObjects::Get().wall) instance_destroy();
        Step();
    }
}

TEST_F(FacesTest, AShotOnlyMakesTheAngryFaceFlinch)
{
    const Value f = instance_create(kX, kY, enmAngryFace);
    of.direction(f) = 90;
    of.movesp(f) = 0;
    Step(3);
    global.pBulPierce = 0;
    const Value bullet = instance_create(kX, kY - 20, bulletStandard);
    of.bDir(bullet) = 270;
    for (int n = 0; n < 10 && !Var(of.hitStun(f)); n++) Step();
    ASSERT_EQ(Var(of.hitStun(f)), 1);
    EXPECT_EQ(Var(of.ehp(f)), 30);
    EXPECT_LT(Var(of.image_index(f)), 0.5) << "the animation starts again";
    EXPECT_EQ(Var(of.sprite_index(f)), 619);
    Step(4);
    EXPECT_EQ(Var(of.hitStun(f)), 1);
    Step();
    EXPECT_EQ(Var(of.hitStun(f)), 0);
}

// Emptied in mid-air it keeps its sideways speed and falls; it bursts into a spore where
// it lands. One that never lands is culled far below the view with no death.
TEST_F(FacesTest, AnEmptiedUpShooterFallsAndLeavesASporeOnlyWhereItLands)
{
    for (bool floor : {true, false}) {
        if (floor) Floor(160, 320, kY + 64);
        const Value u = instance_create(kX, kY, enmUpshoot);
        Step();
        const double drift = Var(of.xsp(u));
        of.ehp(u) = 0;
        Step();
        EXPECT_EQ(Var(of.active(u)), 0);
        int steps = 0;
        while (Exists(u) && steps < 400) {
            EXPECT_EQ(Number(Spore), 0) << floor;
            EXPECT_NEAR(Var(of.xsp(u)), drift, 1e-9);
            Step();
            ++steps;
        }
        EXPECT_FALSE(Exists(u));
        EXPECT_EQ(Number(Spore), floor ? 1 : 0);
        EXPECT_EQ(FindLogged("scrEnemyDeath") != nullptr, floor);
        if (floor) {
            EXPECT_LT(steps, 40);
            const Value spore = instance_find(Spore, 0);
            EXPECT_NEAR(Var(of.y(spore)), kY + 56, 1);
            instance_destroy(spore);
        }
        WITH(TestObjects::Get().wall) instance_destroy();
        EnemyCallsReset();
    }
}

// Created beside the player, it rests 60 steps, dashes 20 at 2 and rests 60 again.
TEST_F(FacesTest, TheLungerRestsSixtyStepsThenDashesTwenty)
{
    global.plx = kX + 100;
    global.ply = kY;
    const Value l = instance_create(kX, kY, enmLunger);
    Step(59);
    EXPECT_EQ(Var(of.x(l)), kX);
    Step();
    EXPECT_EQ(Var(of.x(l)), kX + 2);
    Step(19);
    EXPECT_EQ(Var(of.x(l)), kX + 40);
    Step(60);
    EXPECT_EQ(Var(of.x(l)), kX + 40);
    EXPECT_EQ(Var(of.y(l)), kY);
    Step();
    EXPECT_EQ(Var(of.x(l)), kX + 42);
}

// A stomp's 100 against 30 hit points: after the stomp's blood and sound, the burst of
// four puffs, a flash and 10 in gems, with no body; the up-shooter only stops flying.
TEST_F(FacesTest, AStompBurstsTheFace)
{
    for (int32_t object : {enmAngryFace, enmLunger, enmUpshoot}) {
        const Value f = instance_create(kX, kY, object);
        of.movesp(f) = 0;
        const Value player = Player(kX, kY - 10);
        of.ysp(player) = 2;
        Step(2);
        instance_destroy(player);
        Step();
        if (object == enmUpshoot) {
            EXPECT_TRUE(Exists(f));
            EXPECT_EQ(Var(of.active(f)), 0);
            instance_destroy(f);
        } else {
            EXPECT_FALSE(Exists(f)) << object;
            EXPECT_EQ(CallNamesOf(object),
                      (std::vector<std::string>{"scrBloodfx", "soundPlayOL", "scrEnemyDeath", "emitMovingFx",
                                                "emitMovingFx", "emitMovingFx", "emitMovingFx", "scrFlashballfx",
                                                "scrCurrencySpawn"}))
                << object;
            EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 10);
        }
        EnemyCallsReset();
        Step();
    }
}

} // namespace faces_test
