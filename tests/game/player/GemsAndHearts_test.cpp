// Gems and hearts: a gem picked up with the streak, the money achievements and the gem
// upgrades; gems from a combo reward; health with heart pieces and raises; and the
// level scheme's table and the scripts no code calls.
#include "game/player/PlayerFixture.h"

#include <cmath>

namespace gems_and_hearts_test {

using namespace game;
using Calls = std::vector<std::vector<double>>;

// Runs the gem, health, level and charge functions on globals set by hand and checks the globals
// and recorded calls they leave. SetUp puts the player's mirrors at (240, 100) with the three gem
// upgrades off, so a test switches on just the one it needs. Gem makes a new instance self,
// because scrGainGem works on self, and self stays that gem until the next one is put. Call
// records pile up between pickups, so a test that counts calls again clears them first.
class GemsAndHeartsTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        global.plx = 240;
        global.ply = 100;
        global.pugLessResist = 0;
        global.pugGemPop = 0;
        global.pugGemPowered = 0;
        // Starts at 7 so that the 0 expected after a pickup proves a write and not a leftover
        // value.
        of.gemStreakAscend(caller->m_id) = 7;
        ClearCalls();
    }

    // A gem of `value` at (200, 120), self afterwards.
    int32_t Gem(double value, bool obtainable = true)
    {
        const int32_t gem = Put(TestObjects::Get().mover, 200, 120);
        // The instance has to become self before its fields are set, or obtainable and getAmount
        // would land on whatever was self before.
        kit::g_Self = Instance_FindById(gem);
        self.obtainable = obtainable ? 1 : 0;
        self.getAmount = value;
        return gem;
    }
    bool Exists(int32_t id) { return bool(instance_exists(id)); }
};

TEST_F(GemsAndHeartsTest, AGemIsCreditedWithTheStreakSoundAndSparkleAndGoes)
{
    // Different starting values keep the three sums apart: 45, 55 and 65 after a gem of 5. The
    // timer is replaced and not added to, as 12 becomes 300 and not 312.
    global.currency = 40;
    global.gameGem = 50;
    global.gemStreak = 60;
    global.gemStreakTimer = 12;
    const int32_t gem = Gem(5);
    scrGainGem(self.getAmount);
    EXPECT_EQ(RealOf(global.currency), 45);
    EXPECT_EQ(RealOf(global.gameGem), 55);
    EXPECT_EQ(RealOf(global.gemStreak), 65);
    EXPECT_EQ(RealOf(global.gemStreakTimer), 300);
    EXPECT_EQ(RealOf(of.gemStreakAscend(caller->m_id)), 0);
    ASSERT_EQ(g_soundPlayOLCalls.size(), 1u);
    // Just the first four arguments are compared, so any after them are left open. The ASSERT on
    // the size comes first because [0] on an empty record would be invalid.
    EXPECT_EQ((std::vector<double>(g_soundPlayOLCalls[0].begin(), g_soundPlayOLCalls[0].begin() + 4)),
              (std::vector<double>{167, 60, 0, 1}));
    EXPECT_EQ(g_scrFxNolCalls, (Calls{{105, 0.8}}));
    EXPECT_TRUE(g_steamAchGetCalls.empty());
    EXPECT_FALSE(Exists(gem));

    // Not yet obtainable: neither credited nor destroyed, however often touched.
    const int32_t early = Gem(5, false);
    scrGainGem(5);
    scrGainGem(5);
    // Still the 45 left by the first gem; one credit would make it 50 and two 55.
    EXPECT_EQ(RealOf(global.currency), 45);
    EXPECT_TRUE(Exists(early));
    ExpectNoError();
}

TEST_F(GemsAndHeartsTest, TheMoneyAchievementsFollowTheGemsHeld)
{
    // 2989 + 10 = 2999 gives nothing, while 2990 + 10 = 3000 already gives 15. 22 is missing at
    // 4001 and present at 5005. The rows from 4000 and 9000 start above a mark, so the calls come
    // again with a later pickup and not just on the crossing.
    const struct {
        double before, value;
        Calls achievements;
    } cases[] = {
        {2989, 10, {}}, {2990, 10, {{15}}}, {4000, 1, {{15}}}, {4995, 10, {{15}, {22}}}, {9000, 1, {{15}, {22}}},
    };
    for (const auto& c : cases) {
        global.currency = c.before;
        g_steamAchGetCalls.clear();
        Gem(c.value);
        scrGainGem(c.value);
        EXPECT_EQ(g_steamAchGetCalls, c.achievements) << c.before << " + " << c.value;
    }
    ExpectNoError();
}

TEST_F(GemsAndHeartsTest, TheGemUpgrades)
{
    // GEM SICK: the start value plus 180, also over more time left.
    global.pugLessResist = 1;
    // 480 is the 300 of a plain pickup plus 180. Starting from 1000 rules out keeping the larger
    // time, which would leave 1000, and adding to it, which would go higher still.
    global.gemStreakTimer = 1000;
    Gem(1);
    scrGainGem(1);
    EXPECT_EQ(RealOf(global.gemStreakTimer), 480);
    global.pugLessResist = 0;

    // POPPING GEMS: a bullet straight up, stronger from 10, the pop sound in place of the pickup.
    global.pugGemPop = 1;
    // The two values lie on either side of the limit: 9 gives sprite 472 with damage 20, and 10
    // gives 473 with 30.
    for (const double value : {9.0, 10.0}) {
        SCOPED_TRACE(value);
        ClearCalls();
        Gem(value);
        scrGainGem(value);
        // The pickup leaves the bullet's id in self.myBullet, and the checks below read the
        // bullet's own fields through it.
        const Value bullet = self.myBullet;
        EXPECT_EQ(RealOf(of.object_index(bullet)), bulletDrone);
        // The bullet starts at the player's mirrors (240, 100), not at the gem's (200, 120).
        EXPECT_EQ(RealOf(of.x(bullet)), 240);
        EXPECT_EQ(RealOf(of.y(bullet)), 100);
        EXPECT_NEAR(RealOf(of.bDir(bullet)), 90, 2);
        EXPECT_EQ(RealOf(of.sprite_index(bullet)), value < 10 ? 472 : 473);
        EXPECT_EQ(RealOf(of.bdmg(bullet)), value < 10 ? 20 : 30);
        EXPECT_EQ(RealOf(of.bSpeed(bullet)), 6);
        EXPECT_EQ(g_soundPlayCalls, (Calls{{341, 70, 0, 1}}));
        EXPECT_TRUE(g_soundPlayOLCalls.empty());
        // The effect appears 8 above the player's mirror: 100 - 8 = 92.
        EXPECT_EQ(g_scrEffectSpawnCalls, (Calls{{240, 92, 120, 0.4, 0, 0}}));
    }
    global.pugGemPop = 0;

    // GEM POWERED: half the gem's value to the charge.
    global.pugGemPowered = 1;
    global.stammo = 2;
    Gem(10);
    scrGainGem(10);
    // 2 already charged plus half of 10 makes 7.
    EXPECT_EQ(RealOf(global.stammo), 7);
    ExpectNoError();
}

TEST_F(GemsAndHeartsTest, GemsFromAComboRewardAreOnlyCounted)
{
    // 2995 + 20 = 3015 passes the 3000 at which a picked-up gem gives achievement 15, and the
    // popping upgrade is on as well. The checks below expect neither an achievement nor a bullet,
    // and the reward instance stays.
    global.currency = 2995;
    global.pugGemPop = 1;
    global.pugLessResist = 0;
    const int32_t reward = Put(TestObjects::Get().mover, 80, 90);
    kit::g_Self = Instance_FindById(reward);
    nonGemGainGem(20);
    EXPECT_EQ(RealOf(self.gemAmount), 20);
    EXPECT_EQ(RealOf(global.currency), 3015);
    EXPECT_EQ(RealOf(global.gemStreakTimer), 300);
    EXPECT_EQ(RealOf(of.gemStreakAscend(caller->m_id)), 0);
    EXPECT_EQ(g_soundPlayCalls, (Calls{{167, 80, 0, 1}}));
    EXPECT_EQ(g_scrFxNolCalls, (Calls{{105, 0.8}}));
    EXPECT_TRUE(g_steamAchGetCalls.empty());
    EXPECT_EQ(Count(bulletDrone), 0);
    EXPECT_TRUE(Exists(reward));
    ExpectNoError();
}

TEST_F(GemsAndHeartsTest, HealthOverTheMaximumBecomesHeartPieces)
{
    // Health fills to the maximum first, each point over it is a piece, and four pieces raise
    // maximum and health by one with a notice. From 1 of 4, a gain of 9 spends 3 on health and
    // leaves 6: one raise to 5 and 2 pieces. A gain of 12 leaves 9: two raises to 6 and 1 piece.
    const struct {
        double hp, max, pieces, gain;
        double hpAfter, maxAfter, piecesAfter;
        size_t notices;
    } cases[] = {
        {2, 4, 0, 1, 3, 4, 0, 0}, {2, 4, 0, 2, 4, 4, 0, 0}, {4, 4, 0, 1, 4, 4, 1, 0},
        {4, 4, 3, 1, 5, 5, 0, 1}, {1, 4, 0, 9, 5, 5, 2, 1}, {1, 4, 0, 12, 6, 6, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << "/" << c.max << " + " << c.gain);
        global.playerHp = c.hp;
        global.playerHpMax = c.max;
        global.heartPiece = c.pieces;
        ClearCalls();
        gainHp(c.gain);
        EXPECT_EQ(RealOf(global.playerHp), c.hpAfter);
        EXPECT_EQ(RealOf(global.playerHpMax), c.maxAfter);
        EXPECT_EQ(RealOf(global.heartPiece), c.piecesAfter);
        // One sound per gain, even in the last row with its two raises.
        EXPECT_EQ(g_soundPlayCalls, (Calls{{3, 90, 0, 1}}));
        ASSERT_EQ(g_scrRisingTextCalls.size(), c.notices);
        for (const auto& call : g_scrRisingTextCalls) EXPECT_EQ(call, (std::vector<double>{240, 92}));
        for (const std::string& text : g_risingTexts) EXPECT_EQ(text, "max HP up!");
    }
    ExpectNoError();
}

TEST_F(GemsAndHeartsTest, TheLevelSchemeAndTheChargeMeterNoCodeCalls)
{
    scrPlayerLevelCurve();
    // The values are not in rising order: entry 6 is 10000, entry 7 is 1500 and entry 8 is
    // 1000000. Code that searches the table must not take it as sorted.
    const double curve[] = {0,     50,    100,   150,   400,   500,   10000, 1500, 1000000,
                            100000, 10000, 10000, 10000, 10000, 10000, 10000, 10000};
    for (int32_t i = 0; i < 17; i++) EXPECT_EQ(ElementOf(global.nextLevel, i), curve[i]) << i;
    // Looks one index past the 17 compared above, so a longer curve would show here.
    EXPECT_EQ(ElementOf(global.nextLevel, 17), -12345);

    // The level moves by at most one per call. At level 1, 60 is over entry 1 (50) and gives 2,
    // while exactly 50 does not. Level 3 with 60 falls back to 2, level 2 with 60 stays, and level
    // 5 stays however much experience there is.
    const struct {
        double level, exp, after;
    } levels[] = {{1, 60, 2}, {1, 50, 1}, {3, 60, 2}, {5, 1e9, 5}, {2, 60, 2}};
    for (const auto& l : levels) {
        global.playerLevel = l.level;
        global.playerExp = l.exp;
        scrPlayerLevel();
        EXPECT_EQ(RealOf(global.playerLevel), l.after) << l.level << " with " << l.exp;
    }

    global.currencyStreak = 0;
    // The streak grows by twice the argument, from 0 to 20. The second, larger gain sets the same
    // alarm to 180 in place of 60.
    gainCharge(10);
    EXPECT_EQ(RealOf(global.currencyStreak), 20);
    EXPECT_EQ(RealOf(global.puDepletionRate), 0);
    EXPECT_EQ(RealOf(of.alarm(playerId)[8]), 60);
    gainCharge(40);
    EXPECT_EQ(RealOf(of.alarm(playerId)[8]), 180);
    playerChargeTimer();
    EXPECT_EQ(RealOf(global.puDepletionRate), 0.1);
    // A second call leaves 0.1, so the rate is assigned and does not add up to 0.2.
    playerChargeTimer();
    EXPECT_EQ(RealOf(global.puDepletionRate), 0.1);
    ExpectNoError();
}

} // namespace
