// The battery, heart and tomato pickups: the wait before they can be taken, the battery's
// queued item and its drift within reach of the view, the heart's homing, the tomato's
// gain, and the heart or tomato born in a wall.
#include "game/items/ItemsFixture.h"

namespace {

using namespace game;

// Places each pickup under or away from a still player and counts steps until it is taken, moves
// or goes. The battery does not act at once: it raises an owned count in the upgrade table, and
// the following step's begin event turns that into health or charge. The heart and the tomato
// change the globals directly. Expected values build on the fixture's 3 of 4 HP and 8 charges
// unless a test sets others.
class HealthPickupsTest : public ItemsTest {};

TEST_F(HealthPickupsTest, ABatteryQueuesItsItemForTheNextBeginStep)
{
    for (double type : {1, 0}) {
        const Value pickup = instance_create(40, 80, BatteryCharge);
        of.itemType(pickup) = type;
        const Value player = Player(40, 80);
        const double ammo = RealOf(global.ammo), hp = RealOf(global.playerHp);
        Step(9);
        ASSERT_TRUE(Exists(pickup)) << "not takeable in its first 10 steps";
        Step();
        EXPECT_FALSE(Exists(pickup));
        // Item type 1 queues entry 101, the charge, and type 0 queues entry 100, the health.
        EXPECT_EQ(Owned(type == 1 ? 101 : 100), 1) << type;
        EXPECT_EQ(RealOf(global.ammo), ammo) << "nothing changes before the begin step";
        EXPECT_EQ(RealOf(global.playerHp), hp);
        instance_destroy(player);
        // The begin step of this step uses the queued item up, so both counts are back at 0.
        Step();
        EXPECT_EQ(Owned(101) + Owned(100), 0);
    }
    // Totals of both rounds: the charge battery took 8 to 9, the health battery 3 to 4.
    EXPECT_EQ(RealOf(global.ammo), 9);
    EXPECT_EQ(RealOf(global.playerHp), 4);
}

TEST_F(HealthPickupsTest, ABatteryDriftsFromStep30WithinSixteenPixelsOfTheView)
{
    const Value high = instance_create(40, -500, BatteryCharge);
    const Value low = instance_create(80, 100, BatteryCharge);
    // Neither moves before step 30, although one is far outside the view and the fixture's player
    // is below both.
    Step(29);
    EXPECT_EQ(RealOf(of.y(high)), -500);
    EXPECT_EQ(RealOf(of.y(low)), 100);
    Step();
    EXPECT_EQ(RealOf(of.y(high)), -16) << "pulled to 16 pixels above the view";
    EXPECT_EQ(RealOf(of.yy(low)), 101) << "1 per step while the player is below";
    // The player is now above the battery, which slows it to a quarter: four steps make one pixel,
    // from 101 to 102.
    global.ply = 0;
    Step(4);
    EXPECT_EQ(RealOf(of.yy(low)), 102) << "0.25 per step otherwise";
    global.pTimeStop = 1;
    Step(4);
    EXPECT_EQ(RealOf(of.yy(low)), 102) << "held by a time stop";
    global.pTimeStop = 0;
    global.ply = 5000;
    // At 1 per step it would get to 402, so the stop at 300 comes from the limit and not from too
    // few steps.
    Step(300);
    EXPECT_EQ(RealOf(of.y(low)), 284 + 16) << "and 16 pixels below it";
    EXPECT_EQ(RealOf(of.x(low)), 80);
}

TEST_F(HealthPickupsTest, AHeartHomesFromItsFirstStepAndHealsOne)
{
    global.playerHp = 4;
    const Value heart = instance_create(40, 40, Heal1);
    global.plx = 140;
    global.ply = 240;
    Step();
    // One step covers a tenth of the way on each axis: 100 across gives 10, 200 down gives 20.
    // There is no player instance yet, so the published position alone leads it.
    EXPECT_DOUBLE_EQ(RealOf(of.xx(heart)), 50);
    EXPECT_DOUBLE_EQ(RealOf(of.yy(heart)), 60);
    Player(140, 240);
    Step(60);
    EXPECT_FALSE(Exists(heart));
    EXPECT_EQ(RealOf(global.playerHp), 4);
    EXPECT_EQ(RealOf(global.heartPiece), 1) << "at full health it becomes a piece";
}

TEST_F(HealthPickupsTest, ATomatoHealsEightAndRaisesTheCharge)
{
    global.ammo = 4;
    global.stammo = 1;
    // Raised so that the full gain shows: 3 and 8 make 11, which a maximum of 4 would cut off.
    global.playerHpMax = 20;
    const Value tomato = instance_create(40, 80, TomatoObtainable);
    Player(40, 80);
    Step(10);
    EXPECT_FALSE(Exists(tomato));
    EXPECT_EQ(RealOf(global.playerHp), 11);
    EXPECT_EQ(RealOf(global.ammo), 14);
    // ammo gains 10, and stammo ends equal to it although it started at 1.
    EXPECT_EQ(RealOf(global.stammo), 14);
}

TEST_F(HealthPickupsTest, OneBornInAWallMovesToAFreeSpotOrIsGone)
{
    instance_create(32, 32, TestObjects::Get().wall);
    for (int32_t object : {Heal1, TomatoObtainable}) {
        const Value pickup = instance_create(36, 36, object);
        ASSERT_TRUE(Exists(pickup));
        EXPECT_FALSE(place_meeting(of.x(pickup), of.y(pickup), parentWall)) << object;
        // Both position pairs must agree after the move out of the wall.
        EXPECT_EQ(RealOf(of.xx(pickup)), RealOf(of.x(pickup)));
        instance_destroy(pickup);
    }
    // Walls all around, beyond the search's reach.
    for (double px = -48; px <= 112; px += 16)
        for (double py = -48; py <= 112; py += 16) instance_create(px, py, TestObjects::Get().wall);
    // With no free spot found, the heart is already gone when instance_create returns.
    EXPECT_FALSE(Exists(instance_create(36, 36, Heal1)));
}

} // namespace
