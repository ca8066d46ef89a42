// The gun-boots' charge refilled by a bounce or landing, and topped up by gems under GEM
// POWERED: the flash at the player whoever calls, the sound, the shake and the meter.
#include "game/player/PlayerFixture.h"

namespace {

using namespace game;

class RechargeTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The player's place (250, 90) is kept apart from the (100, 100) of the objects that call,
        // so the flash's coordinates tell whose position was used.
        global.plx = 250;
        global.ply = 90;
        // A nonzero start lets the tests tell a jetFrame that was reset to 0 from one that was
        // left alone.
        self.jetFrame = 40;
        ClearCalls();
    }
};

TEST_F(RechargeTest, AnEmptyingGunIsFilledWithAFlashAtThePlayerWhoeverCalls)
{
    global.stammo = 3;
    const int32_t crate = Put(TestObjects::Get().mover, 100, 100);
    // From here self is the crate, so self.myFx and the shake values below are read from the
    // crate, while meterJiggle is read from the controller and jetFrame from the player.
    kit::g_Self = Instance_FindById(crate);
    scrRecharge(global.rechargeAmount);
    EXPECT_EQ(RealOf(global.stammo), 8);
    EXPECT_EQ(g_scrEffectSpawnCalls, (std::vector<std::vector<double>>{{250, 90, 111, 1, 0, -50500}}));
    EXPECT_EQ(RealOf(of.image_xscale(self.myFx)), 0.75) << "the caller keeps the flash";
    EXPECT_EQ(RealOf(of.image_yscale(self.myFx)), 0.75);
    EXPECT_EQ(g_soundPlayCalls, (std::vector<std::vector<double>>{{27, 90, 0, 1}}));
    EXPECT_EQ(RealOf(self.shakeAmt), 1);
    EXPECT_EQ(RealOf(self.shakeDur), 2);
    EXPECT_EQ(RealOf(of.meterJiggle(caller->m_id)), 4);
    EXPECT_EQ(RealOf(of.jetFrame(playerId)), 0);
    ExpectNoError();
}

// The charge is not set here, so the test relies on the fixture starting with a full gun of 8.
TEST_F(RechargeTest, AFullGunOnlyGetsItsJetpackTimeBack)
{
    // Cleared first, so that a 0 afterwards means the call left the meter alone.
    of.meterJiggle(caller->m_id) = 0;
    scrRecharge(global.rechargeAmount);
    EXPECT_EQ(RealOf(global.stammo), 8);
    EXPECT_TRUE(g_scrEffectSpawnCalls.empty());
    EXPECT_TRUE(g_soundPlayCalls.empty());
    EXPECT_EQ(RealOf(of.meterJiggle(caller->m_id)), 0);
    EXPECT_EQ(RealOf(self.jetFrame), 0);
}

TEST_F(RechargeTest, AGemAddsHalfItsValueRoundedToEvenUpToTheCapacity)
{
    // Half of 1 is 0.5 and rounds to 0, 1.5 rounds to 2 and 2.5 also to 2, so gems of 3 and 5 both
    // lift the charge from 2 to 4. 6 + 10 stops at 8. The effects depend on the gun not being full
    // and not on the gain: a gem of 1 adds nothing and still flashes.
    const struct {
        double stammo, getAmount, after;
        bool effects;
    } cases[] = {{2, 2, 3, true},  {2, 10, 7, true}, {2, 1, 2, true},  {2, 3, 4, true},
                 {2, 5, 4, true},  {6, 20, 8, true}, {8, 20, 8, false}};
    for (const auto& c : cases) {
        const int32_t gem = Put(TestObjects::Get().mover, 100, 100);
        kit::g_Self = Instance_FindById(gem);
        // The value is read from the calling gem, so self has to be the gem before this is
        // written.
        self.getAmount = c.getAmount;
        global.stammo = c.stammo;
        ClearCalls();
        scrRechargeGem();
        EXPECT_EQ(RealOf(global.stammo), c.after) << c.stammo << " + " << c.getAmount;
        EXPECT_EQ(g_scrEffectSpawnCalls.size(), c.effects ? 1u : 0u) << c.getAmount;
        EXPECT_EQ(g_soundPlayCalls.size(), c.effects ? 1u : 0u) << c.getAmount;
        if (c.effects) {
            // A gem's flash keeps scale 1, where scrRecharge shrinks it to 0.75.
            EXPECT_EQ(RealOf(of.image_xscale(self.myFx)), 1) << "full size";
        }
    }
    EXPECT_EQ(RealOf(of.jetFrame(playerId)), 40) << "no jetpack time back";
    ExpectNoError();
}

} // namespace
