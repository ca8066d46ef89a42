// Upgrade pickups: the icon that follows the id, the gain on touch, and the random pickup
// that draws only what is not owned to its maximum.
#include "game/items/ItemsFixture.h"

namespace {

using namespace game;

class UpgradePickupsTest : public ItemsTest {};

TEST_F(UpgradePickupsTest, TheIconFollowsTheIdAtTheNextStep)
{
    const Value pickup = instance_create(40, 40, objObtainableUg);
    of.whichUg(pickup) = 9;
    // Setting the id changes nothing by itself; the sprite is chosen in the pickup's step, which
    // also lets a later change of id show.
    EXPECT_EQ(RealOf(of.sprite_index(pickup)), -1) << "its own sprite until its first step";
    Step();
    EXPECT_EQ(RealOf(of.sprite_index(pickup)), 508);
    EXPECT_EQ(RealOf(of.image_index(pickup)), 1);
    of.whichUg(pickup) = 101;
    Step();
    EXPECT_EQ(RealOf(of.sprite_index(pickup)), 143);
}

TEST_F(UpgradePickupsTest, ATouchGainsOnceEvenBeyondTheMaximum)
{
    // Already at its maximum, so the touch takes the paying path. The health limit of 10 leaves
    // room for the full heal from 3 to 7.
    global.ug(13, 1) = 1;
    global.playerHpMax = 10;
    const Value pickup = instance_create(40, 40, objObtainableUg);
    of.whichUg(pickup) = 13;
    Player(40, 40);
    // The second frame would show a second gain if the pickup outlived the first touch.
    Step(2);
    EXPECT_FALSE(Exists(pickup));
    EXPECT_EQ(RealOf(global.playerHp), 7) << "APPLE heals 4";
    EXPECT_EQ(RealOf(global.currency), 100) << "and pays, being at its maximum";
    int pickupSounds = 0;
    for (const std::vector<double>& call : g_soundPlayCalls) pickupSounds += call[0] == 4;
    EXPECT_EQ(pickupSounds, 1);
    ExpectNoError();
}

TEST_F(UpgradePickupsTest, TheRandomPickupOffersOnlyWhatCanStillBeGained)
{
    // Both ends of the id range are owned, so a draw that ignores ownership would be caught there.
    scrGainUg(0);
    scrGainUg(22);
    for (int n = 0; n < 200; n++) {
        const Value pickup = instance_create(40, 40, objObtainableUgRandom);
        const double which = RealOf(of.whichUg(pickup));
        EXPECT_TRUE(which >= 0 && which <= 22) << which;
        // Strictly less also rules out upgrades with a maximum of 0, such as id 2.
        EXPECT_LT(RealOf(global.ug(which, 1)), RealOf(global.ug(which, 4))) << which;
        instance_destroy(pickup);
    }
    // With nothing left to offer, the draw gives up at 51 tries and falls back to the Rice Ball.
    for (int32_t id = 0; id <= 22; id++) global.ug(id, 1) = global.ug(id, 4);
    const Value riceBall = instance_create(40, 40, objObtainableUgRandom);
    EXPECT_EQ(RealOf(of.whichUg(riceBall)), 100);
    EXPECT_EQ(RealOf(of.tries(riceBall)), 51);
}

} // namespace
