// Damage to the player from a writer-made source beside it: the hit with its knock-back,
// number, sound and slow motion, the reaction window that ignores further hits, the
// cleared challenges, and the ways a hit goes differently (lethal, after death, from
// above, with CANDLE or TIMEOUT).
#include "game/player/PlayerFixture.h"

namespace player_damage_test {

using namespace game;
using Calls = std::vector<std::vector<double>>;

// Each test lets HitFrom create a fresh source and run the damage script as that source, then
// reads the outcome from the player, the globals, the watched calls and the source itself. Because
// self has become the source by then, the player's variables are reached through playerId and the
// source's own through self. The reaction flag global.playerDamaged outlives a hit, so a test that
// wants a second hit to land must clear it first. Time passes only through Step, which makes the
// player self again.
class PlayerDamageTest : public PlayerFixture {
protected:
    // The base runs first because PlacePlayer writes through self, which entering the room points
    // at the player. The challenge flags start at 1 so that a hit clearing them shows, and
    // ClearCalls comes last to drop whatever the room's start recorded.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        PlacePlayer(240, 100, 1.5, 0.5);
        global.plx = 240;
        global.ply = 100;
        global.achNoDamage = 1;
        global.achAreaNoDamage = 1;
        global.pugTime = 0;
        ClearCalls();
    }

    // A hit from a new source at (sx, sy), which is self afterwards.
    void HitFrom(double sx, double sy, double damage, double pushX, double pushY)
    {
        // Put returns an id, while g_Self needs the instance, hence the lookup. A new source per
        // hit also means that Shook cannot see a shake left by an earlier one.
        kit::g_Self = Instance_FindById(Put(TestObjects::Get().mover, sx, sy));
        scrTypicalDamage(damage, pushX, pushY);
    }

    // Reads by id, since self is the source after HitFrom.
    double OfPlayer(const char* name) const { return harness->InstanceVariable(playerId, name).real; }
    double PlayerAlarm1() const { return RealOf(of.alarm(playerId)[1]); }
    // The source shook the screen: scrSShake keeps its amount on its caller.
    bool Shook() const { return harness->InstanceVariable(kit::g_Self->m_id, "shakeAmt").kind == VALUE_REAL; }
};

TEST_F(PlayerDamageTest, AHitHurtsPushesAwayAndClearsTheChallenges)
{
    // The source is 40 pixels to the left, so a push of 3 gives xsp 3. Vertical speed grows
    // downwards, so an upward push of 2 gives ysp -2. Health goes from its starting 4 to 3.
    HitFrom(200, 100, 1, 3, 2);
    EXPECT_EQ(RealOf(global.playerHp), 3);
    EXPECT_EQ(RealOf(self.pdir), 0) << "from the left, the player lies at 0 degrees";
    EXPECT_EQ(OfPlayer("xsp"), 3) << "pushed away from the source";
    EXPECT_EQ(OfPlayer("ysp"), -2);
    EXPECT_EQ(OfPlayer("grounded"), 0);
    const std::vector<int32_t> numbers = harness->Instances("objDmgCalcFxPlayer");
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(harness->InstanceVariable(numbers[0], "x").real, 240);
    EXPECT_EQ(harness->InstanceVariable(numbers[0], "y").real, 96) << "4 pixels above the player";
    EXPECT_EQ(harness->InstanceVariable(numbers[0], "dmgamt").real, 1);
    EXPECT_EQ(harness->InstanceVariable(numbers[0], "enemydir").real, 0);
    // Stops the test here if no sound was played, because front() on an empty vector is undefined.
    ASSERT_FALSE(g_soundPlayCalls.empty());
    EXPECT_EQ(g_soundPlayCalls.front(), (std::vector<double>{5, 90, 0, 0}));
    EXPECT_EQ(g_bgmDuckCalls, (Calls{{500, 0.7}}));
    EXPECT_EQ(RealOf(global.pHit), 1);
    EXPECT_EQ(RealOf(self.shakeAmt), 5);
    EXPECT_EQ(RealOf(self.shakeDur), 8);
    EXPECT_EQ(g_scrEffectSpawnCalls, (Calls{{240, 100, 114, 0.4, 0, -100000}})) << "the hurt flash";
    EXPECT_EQ(RealOf(global.achNoDamage), 0);
    EXPECT_EQ(RealOf(global.achAreaNoDamage), 0);
    EXPECT_EQ(Count(parentTimeField), 0) << "no TIMEOUT";
    ExpectNoError();
}

TEST_F(PlayerDamageTest, TheGameRunsAt40For40StepsAndFurtherHitsWaitOutTheReaction)
{
    HitFrom(200, 100, 1, 3, 2);
    EXPECT_EQ(RealOf(room_speed), 40);
    EXPECT_EQ(RealOf(of.slown(caller->m_id)), 23);
    EXPECT_EQ(RealOf(global.playerDamaged), 1);
    EXPECT_EQ(PlayerAlarm1(), 90);

    // A second source during the window keeps only its arguments.
    ClearCalls();
    // Speeds that no push would produce: had the second hit from the right with push 4 counted,
    // xsp and ysp would no longer be 0.25 and 1.
    of.xsp(playerId) = 0.25;
    of.ysp(playerId) = 1;
    HitFrom(280, 100, 2, 4, 4);
    // self is the second source here, and it holds the three arguments although health stays at 3.
    EXPECT_EQ(RealOf(self.pdmg), 2);
    EXPECT_EQ(RealOf(self.pximpact), 4);
    EXPECT_EQ(RealOf(self.pyimpact), 4);
    EXPECT_EQ(RealOf(global.playerHp), 3);
    EXPECT_EQ(OfPlayer("xsp"), 0.25);
    EXPECT_EQ(OfPlayer("ysp"), 1);
    EXPECT_TRUE(g_soundPlayCalls.empty());
    EXPECT_TRUE(g_scrFjumpCalls.empty());
    EXPECT_FALSE(Shook());
    EXPECT_EQ(PlayerAlarm1(), 90);

    // The steps add up across the checks: 39 and 1 reach the 40th, where the speed returns, then
    // 49 and 1 reach the 90th, where alarm 1 has run out and the flag drops.
    Step(39);
    EXPECT_EQ(RealOf(room_speed), 40) << "39 steps on";
    Step();
    EXPECT_EQ(RealOf(room_speed), 60) << "the 40th step restores the speed";
    Step(49);
    EXPECT_EQ(RealOf(global.playerDamaged), 1);
    Step();
    EXPECT_EQ(RealOf(global.playerDamaged), 0) << "the window ends after 90 steps";
    ExpectNoError();
}

TEST_F(PlayerDamageTest, TheWaysAHitGoesDifferently)
{
    // The sign of yspAfter is the opposite of pushY, and a push of 0 gives -2.7 instead. xsp keeps
    // its 1.5 when the source is straight above or pushX is 0; a source at 280 turns a push of 3
    // into -3. The two flags are separate because a lethal hit hurts without a flash, while one
    // after death flashes without hurting.
    const struct {
        const char* what;
        double hp, death, candle, sx, sy, pushX, pushY;
        double hpAfter, xspAfter, yspAfter, alarm;
        bool hurt, flash;
    } cases[] = {
        {"lethal: shakes, no flash", 1, 0, 0, 200, 100, 3, 2, 0, 3, -2, 90, true, false},
        {"after death: pushed only", 2, 1, 0, 280, 100, 3, 2, 2, -3, -2, 90, false, true},
        {"from straight above", 4, 0, 0, 240, 60, 3, 2, 3, 1.5, -2, 90, true, true},
        {"no vertical push: the default bounce", 4, 0, 0, 200, 100, 0, 0, 3, 1.5, -2.7, 90, true, true},
        {"a negative push drives it down", 4, 0, 0, 200, 100, 0, -2, 3, 1.5, 2, 90, true, true},
        {"CANDLE: a longer window", 4, 0, 1, 200, 100, 3, 2, 3, 3, -2, 240, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        global.playerHp = c.hp;
        global.death = c.death;
        // Without this the window opened by the previous case would swallow the hit. ysp needs no
        // such reset, as every case's hit overwrites it.
        global.playerDamaged = 0;
        global.ug(7, 1) = c.candle;
        global.achNoDamage = 1;
        // The previous case may have left 40 here, and no step runs in the loop to restore it.
        room_speed = 60;
        of.xsp(playerId) = 1.5;
        // Removes the earlier cases' damage numbers, so that the count below is this hit's alone.
        WITH(objDmgCalcFxPlayer) { instance_destroy(); }
        ClearCalls();
        HitFrom(c.sx, c.sy, 1, c.pushX, c.pushY);
        EXPECT_EQ(RealOf(global.playerHp), c.hpAfter);
        EXPECT_NEAR(OfPlayer("xsp"), c.xspAfter, 1e-9);
        EXPECT_NEAR(OfPlayer("ysp"), c.yspAfter, 1e-9);
        EXPECT_EQ(PlayerAlarm1(), c.alarm);
        // Holds for the hit after death as well: it costs no health but still opens the window and
        // clears the challenge.
        EXPECT_EQ(RealOf(global.playerDamaged), 1);
        EXPECT_EQ(RealOf(global.achNoDamage), 0);
        EXPECT_EQ(RealOf(room_speed), c.hurt ? 40 : 60);
        EXPECT_EQ(Count(objDmgCalcFxPlayer), c.hurt ? 1 : 0) << "the damage number";
        EXPECT_EQ(g_bgmDuckCalls.size(), c.hurt ? 1u : 0u);
        EXPECT_EQ(Shook(), !c.death) << "a shake unless dead";
        EXPECT_EQ(g_scrEffectSpawnCalls.size(), c.flash ? 1u : 0u);
    }
    ExpectNoError();
}

TEST_F(PlayerDamageTest, TimeoutOpensAVoidAtThePlayerUnlessTimeStandsStill)
{
    global.pugTime = 1;
    HitFrom(200, 100, 1, 3, 2);
    const std::vector<int32_t> voids = harness->Instances("parentTimeField");
    ASSERT_EQ(voids.size(), 1u);
    EXPECT_EQ(harness->InstanceVariable(voids[0], "x").real, 240);

    // Clears the reaction window, so that the stopped time and not an ignored hit is what keeps
    // the count at 1. The first void is still there, as no step has run.
    global.playerDamaged = 0;
    global.pTimeStop = 1;
    HitFrom(200, 100, 1, 3, 2);
    EXPECT_EQ(Count(parentTimeField), 1) << "no second void";
    ExpectNoError();
}

TEST_F(PlayerDamageTest, ADamageBoxCarriesItsSettings)
{
    // No hit comes first, so self is still the player, and the script leaves dmgx and the new
    // box's id in myDmgBox on it. The arguments are read back in order as position, damage, alarm
    // 0, sprite and horizontal scale.
    scrDamageBox(120, 130, 2, 15, 84, -1);
    EXPECT_EQ(RealOf(self.dmgx), 120);
    const Value box = self.myDmgBox;
    EXPECT_EQ(RealOf(of.object_index(box)), objDamageBox);
    EXPECT_EQ(RealOf(of.x(box)), 120);
    EXPECT_EQ(RealOf(of.y(box)), 130);
    EXPECT_EQ(RealOf(of.boxDmg(box)), 2);
    EXPECT_EQ(RealOf(of.alarm(box)[0]), 15);
    EXPECT_EQ(RealOf(of.sprite_index(box)), 84);
    EXPECT_EQ(RealOf(of.image_xscale(box)), -1);
    ExpectNoError();
}

} // namespace
