// The gun module: which gun and kind it offers, the plain and heart pickups, the waits
// before it can be taken, the one re-roll of REVERSE ENGINEERING, and its fall and rest.
#include "game/items/ItemsFixture.h"

namespace {

using namespace game;

// Makes modules, reads what their creation drew, and plays steps with a still player on top of
// them to see what a pickup changes. Creation picks the gun and the kind at random, so a test that
// needs a certain module writes moduleType and moduleNum over the draw, while the test of the odds
// makes hundreds and measures the share. A pickup also depends on obtainable, which stays 0
// through a wait that the tests either step through or skip by setting it.
class GunModuleTest : public ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // The re-roll is off unless a test turns it on, so the other tests keep the module they
        // set up.
        global.pugEngineer = 0;
        bStatUpdate(0, 0);
    }
    // A module resting on a floor at (40, 80); the floor's top is at 88.
    Value Module()
    {
        Floor(0, 160, 88);
        return instance_create(40, 80, GunModule);
    }
    static double Hearts(int32_t count)
    {
        double hearts = 0;
        for (int n = 0; n < count; n++) {
            const Value module = instance_create(40, 40, GunModule);
            // The kind is 1 for a heart module and 0 for a plain one, so the sum divided by the
            // count is the share of hearts.
            hearts += RealOf(of.moduleType(module));
            instance_destroy(module);
        }
        return hearts / count;
    }
};

TEST_F(GunModuleTest, ItNeverOffersTheCurrentGunAndPrefersHeartsWhenHurtOrInTheLastArea)
{
    global.pGunType = 3;
    for (int n = 0; n < 200; n++) {
        const Value module = instance_create(40, 40, GunModule);
        EXPECT_NE(RealOf(of.moduleNum(module)), 3);
        EXPECT_EQ(RealOf(of.sprite_index(module)), RealOf(of.moduleType(module)) == 1 ? 140 : 139);
        EXPECT_EQ(RealOf(of.moduleImage(module)), RealOf(global.bStatGunSprite[of.moduleNum(module)]));
        instance_destroy(module);
    }
    global.playerHp = 3;
    // At 3 of 4 HP half the modules are hearts, at 2 HP six in seven. Over 700 draws the share
    // strays by about 0.02 at most draws' spread, so both tolerances leave more than three times
    // the standard deviation.
    EXPECT_NEAR(Hearts(700), 0.5, 0.07);
    global.playerHp = 2;
    EXPECT_NEAR(Hearts(700), 6.0 / 7, 0.05);
    global.area = 5;
    // The odds are gone in area 5: all 50 draws must be hearts.
    EXPECT_EQ(Hearts(50), 1);
}

TEST_F(GunModuleTest, APlainModuleGivesItsGunAndTwoChargesAfterTenSteps)
{
    const Value module = Module();
    of.moduleType(module) = 0;
    of.moduleNum(module) = 4;
    // Set apart from ammo's 8 to show how it changes. Both end at 10, so stammo follows the new
    // ammo; two added to its own 5 would give 7.
    global.stammo = 5;
    Player(40, 80);
    Step(9);
    ASSERT_TRUE(Exists(module)) << "not takeable in its first 10 steps";
    Step();
    EXPECT_FALSE(Exists(module));
    EXPECT_EQ(RealOf(global.pGunType), 4);
    EXPECT_EQ(RealOf(global.ammo), 10);
    EXPECT_EQ(RealOf(global.stammo), 10);
    ASSERT_EQ(Number(moduleText), 1);
    const Value notice = instance_find(moduleText, 0);
    EXPECT_EQ(TextOf(of.moduleTxt(notice)), TextOf(global.pBulName)) << "the new gun's name";
    EXPECT_NE(TextOf(global.pBulName), TextOf(global.bStatName[0]));
    EXPECT_EQ(RealOf(of.moduleType(notice)), 0);
    EXPECT_EQ(RealOf(of.itemAmount(notice)), 2);
    ExpectNoError();
}

TEST_F(GunModuleTest, AHeartModuleHealsOneOrAddsAPieceThatMayRaiseTheMaximum)
{
    // Below the maximum the heart heals 3 to 4. At full health it becomes a piece, and the third
    // piece, which reaches heartPieceMax, turns into one more maximum HP, filled at once, with the
    // pieces back at 0.
    const struct {
        double hp, pieces, hpAfter, hpMaxAfter, piecesAfter;
    } cases[] = {{3, 0, 4, 4, 0}, {4, 0, 4, 4, 1}, {4, 2, 5, 5, 0}};
    for (const auto& c : cases) {
        global.playerHp = c.hp;
        global.playerHpMax = 4;
        global.heartPiece = c.pieces;
        const Value module = instance_create(40, 80, GunModule);
        of.moduleType(module) = 1;
        of.moduleNum(module) = 2;
        // Skips the ten-step wait, so the single step below is enough for the pickup.
        of.obtainable(module) = 1;
        const Value player = Player(40, 80);
        g_soundPlayCalls.clear();
        Step();
        EXPECT_FALSE(Exists(module));
        EXPECT_EQ(RealOf(global.playerHp), c.hpAfter) << c.hp << " " << c.pieces;
        EXPECT_EQ(RealOf(global.playerHpMax), c.hpMaxAfter) << c.hp << " " << c.pieces;
        EXPECT_EQ(RealOf(global.heartPiece), c.piecesAfter) << c.hp << " " << c.pieces;
        EXPECT_EQ(RealOf(global.pGunType), 2) << "a heart module changes the gun too";
        // The charges stay at the fixture's 8: the two extra ones belong to plain modules.
        EXPECT_EQ(RealOf(global.ammo), 8);
        EXPECT_EQ(RealOf(of.itemAmount(instance_find(moduleText, 0))), 1);
        for (const std::vector<double>& call : g_soundPlayCalls) EXPECT_NE(call[0], 3) << "no healing sound";
        // The player and the notice go before the next case, which reads the first moduleText it
        // finds and places a player of its own.
        instance_destroy(player);
        WITH(moduleText) instance_destroy();
        Step();
    }
}

TEST_F(GunModuleTest, AShotReRollsItOnceWithReverseEngineering)
{
    const Value module = Module();
    // Past the ten-step wait, so obtainable is 1 and the re-roll can be seen to take it back.
    Step(12);
    // Stands in for the shot: the module reacts to its objHp having run out. The value stays at 0
    // until the upgrade is switched on, and then the next step re-rolls.
    of.objHp(module) = 0;
    Step();
    EXPECT_EQ(RealOf(of.objHp(module)), 0) << "without the upgrade nothing changes";
    EXPECT_EQ(RealOf(of.obtainable(module)), 1);

    global.pugEngineer = 1;
    const double before = RealOf(of.moduleNum(module));
    Step();
    EXPECT_NE(RealOf(of.moduleNum(module)), before);
    EXPECT_EQ(RealOf(of.objHp(module)), 9999);
    EXPECT_EQ(RealOf(of.obtainable(module)), 0);
    EXPECT_EQ(RealOf(of.alarm(module)[0]), 30);
    EXPECT_LT(RealOf(of.ysp(module)), 0) << "it hops";
    const double rolled = RealOf(of.moduleNum(module));
    Player(40, 80);
    // The player touches the module all this time. Alarm 0 was left at 30, so 29 steps keep it out
    // of reach and the next one gives the gun.
    Step(29);
    EXPECT_TRUE(Exists(module)) << "untakeable for 30 steps";
    EXPECT_EQ(RealOf(of.moduleNum(module)), rolled);
    Step();
    EXPECT_FALSE(Exists(module));
    EXPECT_EQ(RealOf(global.pGunType), rolled);
}

TEST_F(GunModuleTest, ItFallsToTheFloorAndNeverVanishes)
{
    global.grav = 0.2;
    Floor(0, 160, 88);
    const Value module = instance_create(40, 20, GunModule);
    // Longer than the 308 steps a gem lives, to show that a module has no such end.
    Step(400);
    ASSERT_TRUE(Exists(module));
    EXPECT_EQ(RealOf(of.y(module)), 80) << "resting on the floor";
    EXPECT_EQ(RealOf(of.ysp(module)), 0);
    EXPECT_EQ(RealOf(of.dissapearing(module)), 0);
    ExpectNoError();
}

} // namespace
