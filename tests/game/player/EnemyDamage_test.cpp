// Damage to enemies on a writer-made stand-in enemy: the stomp with its bounce by style,
// damage, sound, recharges and BLAST MODULE; a shot's damage and hit-stop; and the body
// a dead enemy leaves.
#include "game/player/PlayerFixture.h"

namespace enemy_damage_test {

using namespace game;
using Calls = std::vector<std::vector<double>>;

class EnemyDamageTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The player moves right at 1.25 and falls at 3, so a stomp that replaces the fall but
        // keeps the sideways speed can be told apart.
        PlacePlayer(240, 100, 1.25, 3);
        global.plx = 240;
        global.ply = 100;
        global.playStyle = 0;
        global.pugExplodingKnees = 0;
        global.stammo = 8;
        // Placed 4 right of and 10 below the player, so a position shows whose it is: 244, 110 is
        // the enemy's and x 240 the player's.
        enemy = Put(TestObjects::Get().mover, 244, 110);
        of.ehp(enemy) = 150;
        // Needs the id from Put above; from here on `self.ehp` and `of.ehp(enemy)` are the same
        // variable.
        kit::g_Self = Instance_FindById(enemy);
        kit::g_Other = player;
        ClearCalls();
    }

    double OfPlayer(const char* name) const { return harness->InstanceVariable(playerId, name).real; }

    int32_t enemy = -1;
};

TEST_F(EnemyDamageTest, AStompBouncesByStyleTakes100AndMarksTheEnemy)
{
    for (const double style : {0.0, 2.0, 4.0}) {
        SCOPED_TRACE(style);
        global.playStyle = style;
        // Each style starts again from a falling player and an unhurt enemy, because the stomp
        // before left the player rising and the enemy at 150 - 100 = 50.
        of.ysp(playerId) = 3;
        of.grounded(playerId) = 1;
        self.ehp = 150;
        self.hit = 0;
        self.stomped = 0;
        global.spinJumping = 0;
        ClearCalls();
        scrEnemyStomped();
        // Style 2 gets the lower bounce; 0 and 4 share the higher one.
        EXPECT_EQ(OfPlayer("ysp"), style == 2 ? -1.5 : -2.5);
        EXPECT_EQ(OfPlayer("xsp"), 1.25) << "the sideways speed stays";
        EXPECT_EQ(OfPlayer("grounded"), 0);
        EXPECT_EQ(RealOf(global.spinJumping), 1);
        EXPECT_EQ(RealOf(self.ehp), 50);
        EXPECT_EQ(RealOf(self.hit), 1);
        EXPECT_EQ(RealOf(self.stomped), 1);
        EXPECT_EQ(RealOf(self.shakeAmt), 2);
        EXPECT_EQ(RealOf(self.shakeDur), 10);
        ASSERT_EQ(g_soundPlayOLCalls.size(), 1u);
        EXPECT_EQ(g_soundPlayOLCalls[0][0], 122);
        EXPECT_EQ(g_soundPlayOLCalls[0][1], 50);
        EXPECT_EQ(TextOf(self.OLnum), "footsteps");
        EXPECT_EQ(g_scrRechargeCalls, (Calls{{}, {100}})) << "the bounce's, then the stomp's with the amount";
        EXPECT_EQ(RealOf(global.stammo), 8) << "a full charge stays full";
        EXPECT_EQ(Count(bulletBlast), 0);
    }
    ExpectNoError();
}

TEST_F(EnemyDamageTest, AStompAfterDeathDoesNothing)
{
    global.death = 1;
    scrEnemyStomped();
    // The health of 150 and the fall of 3 are the values from SetUp, so neither side was touched.
    EXPECT_EQ(RealOf(self.ehp), 150);
    EXPECT_EQ(OfPlayer("ysp"), 3);
    EXPECT_TRUE(g_soundPlayOLCalls.empty());
    EXPECT_TRUE(g_scrFjumpCalls.empty());
    ExpectNoError();
}

TEST_F(EnemyDamageTest, BlastModuleSetsOffABlastAtTheEnemyAndSmokeAtTheFeet)
{
    global.pugExplodingKnees = 1;
    scrEnemyStomped();
    const std::vector<int32_t> blasts = harness->Instances("bulletBlast");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(harness->InstanceVariable(blasts[0], "x").real, 244);
    EXPECT_EQ(harness->InstanceVariable(blasts[0], "y").real, 110);
    ASSERT_EQ(g_soundPlayCalls.size(), 1u);
    // The blast's sound may be any of 91 to 93, so only the range is checked.
    EXPECT_GE(g_soundPlayCalls[0][0], 91);
    EXPECT_LE(g_soundPlayCalls[0][0], 93);
    EXPECT_EQ(g_soundPlayCalls[0][1], 60);
    const std::vector<int32_t> smoke = harness->Instances("fxSmoke");
    ASSERT_EQ(smoke.size(), 4u);
    // Direction and speed of each puff in the order made: a fast pair straight to the sides, then
    // a slower pair 15 degrees off them.
    const double expected[4][2] = {{0, 4}, {180, 4}, {15, 3}, {165, 3}};
    for (size_t n = 0; n < 4; n++) {
        EXPECT_EQ(harness->InstanceVariable(smoke[n], "x").real, 240) << n;
        // The feet are 4 below the player's y: 100 + 4 = 104.
        EXPECT_EQ(harness->InstanceVariable(smoke[n], "y").real, 104) << n;
        EXPECT_EQ(harness->InstanceVariable(smoke[n], "smokedir").real, expected[n][0]) << n;
        EXPECT_EQ(harness->InstanceVariable(smoke[n], "smokesp").real, expected[n][1]) << n;
    }
    ExpectNoError();
}

TEST_F(EnemyDamageTest, AShotHurtsTheOtherWithAHitStopOnlyAtFullSpeed)
{
    const int32_t bullet = Put(TestObjects::Get().mover, 240, 120);
    // The roles change for a shot: the bullet is self and the enemy is the other that gets hurt.
    kit::g_Self = Instance_FindById(bullet);
    kit::g_Other = Instance_FindById(enemy);
    scrDamageEnemy(12);
    EXPECT_EQ(RealOf(of.ehp(enemy)), 138);
    EXPECT_EQ(RealOf(room_speed), 30) << "a one-step hit-stop";

    // Must be set again, as the first shot left 30. The damage still counts, 138 - 12 = 126, but
    // the speed stays at 40.
    room_speed = 40; // the slow motion after a hit on the player
    scrDamageEnemy(12);
    EXPECT_EQ(RealOf(of.ehp(enemy)), 126);
    EXPECT_EQ(RealOf(room_speed), 40);
    ExpectNoError();
}

TEST_F(EnemyDamageTest, ADeadBodyFliesWithTheImpactCappedAt4)
{
    // The body's sideways speed is the enemy's times the capped impact, and its vertical speed is
    // that impact: 2 with impact 10 gives 2 * 4 = 8 and 4. An enemy at 0.2 counts as standing and
    // first gets 1.5 in its facing, so facing -1 with impact 2 gives -1.5 * 2 = -3. With no impact
    // the body drifts at 0.5.
    const struct {
        double xsp, facing, impact;
        double enemyXsp, bodyXsp, bodyYsp;
    } cases[] = {
        {2, 1, 10, 2, 8, 4},       // capped
        {2, 1, 0, 2, 0.5, 0},      // no impact: a drift in the direction of motion
        {-1, 1, 0, -1, -0.5, 0},   // moving left while facing right
        {0.2, -1, 2, -1.5, -3, 2}, // standing still: its facing
        {0.2, -1, 0, -1.5, -0.5, 0},
        {3, 1, -2, 3, -6, -2}, // no lower cap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xsp << " " << c.facing << " " << c.impact);
        // Set anew for each case, because the call itself can change the enemy's speed, as from
        // 0.2 to -1.5.
        self.xsp = c.xsp;
        image_xscale = c.facing;
        scrDeadBody(95, c.impact, 102);
        const Value body = self.myDeadBody;
        EXPECT_EQ(RealOf(of.object_index(body)), objDeadBody);
        EXPECT_EQ(RealOf(of.x(body)), 244);
        EXPECT_EQ(RealOf(of.sprite_index(body)), 95);
        EXPECT_EQ(RealOf(of.image_xscale(body)), c.facing);
        EXPECT_EQ(RealOf(of.explosionFx(body)), 102);
        EXPECT_EQ(RealOf(self.xsp), c.enemyXsp);
        EXPECT_EQ(RealOf(of.xsp(body)), c.bodyXsp);
        EXPECT_EQ(RealOf(of.ysp(body)), c.bodyYsp);
    }
    ExpectNoError();
}

} // namespace
