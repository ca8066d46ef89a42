// The standard enemy pattern on the model enemy: the hit stun, the time stop, the death
// test, the death sequence in its order, the gems of a stomped enemy and the contact.
#include "game/enemies/EnemiesFixture.h"

using namespace game;

namespace {

class TemplateTest : public EnemiesTest {
protected:
    // 64 and 96 are multiples of 16, so a snap to the 16-pixel grid leaves the enemy exactly where
    // the tests place their player.
    static Value Template() { return instance_create(64, 96, enemyTemplate); }
};

TEST_F(TemplateTest, AHitStunsForFiveStepsAndASecondHitRestartsTheStun)
{
    const Value e = Template();
    EXPECT_EQ(RealOf(of.ehp(e)), 15);
    EXPECT_EQ(RealOf(of.mask_index(e)), 163);
    EXPECT_EQ(RealOf(of.deadSpr(e)), 291);
    // Starts off frame 0 so that the check below can see the hit rewind the animation.
    of.image_index(e) = 2;
    of.hit(e) = 1;
    Step();
    EXPECT_EQ(RealOf(of.hit(e)), 0);
    EXPECT_EQ(RealOf(of.hitStun(e)), 1);
    EXPECT_EQ(RealOf(of.alarm(e)[0]), 5);
    EXPECT_EQ(RealOf(of.image_index(e)), 0);
    // The step that takes the hit leaves the alarm at 5, and the countdown begins one step later:
    // 5, then 2 after three more steps.
    Step(3);
    EXPECT_EQ(RealOf(of.alarm(e)[0]), 2);
    of.hit(e) = 1;
    Step();
    EXPECT_EQ(RealOf(of.alarm(e)[0]), 5) << "the second hit restarts the stun";
    // Four steps bring the restarted alarm from 5 to 1 with the stun still on; the fifth runs it
    // out and ends the stun.
    Step(4);
    EXPECT_EQ(RealOf(of.hitStun(e)), 1);
    Step();
    EXPECT_EQ(RealOf(of.hitStun(e)), 0);
    EXPECT_EQ(RealOf(of.sprite_index(e)), 163);
}

TEST_F(TemplateTest, TheTimeStopHoldsTheAnimationAndAPendingHit)
{
    const Value e = Template();
    global.pTimeStop = 1;
    of.hit(e) = 1;
    Step(2);
    EXPECT_EQ(RealOf(of.image_speed(e)), 0);
    EXPECT_EQ(RealOf(of.hit(e)), 1) << "hits wait while time is stopped";
    EXPECT_EQ(RealOf(of.hitStun(e)), 0);
    global.pTimeStop = 0;
    // The flag set during the stop is used up by the first running step, so the stun gets its full
    // 5 steps from here.
    Step();
    EXPECT_NEAR(RealOf(of.image_speed(e)), 0.1, 1e-6);
    EXPECT_EQ(RealOf(of.hitStun(e)), 1);
    EXPECT_EQ(RealOf(of.alarm(e)[0]), 5);
}

TEST_F(TemplateTest, NoHitPointsLeftIsDeathAlsoInTheTimeStop)
{
    struct Case {
        double ehp, timeStop;
        bool dies;
    };
    // 0.5 sits just above the bound: any fraction of a hit point left keeps the enemy alive, with
    // time stopped or not.
    for (Case c : {Case{0, 0, true}, Case{0, 1, true}, Case{-3, 0, true}, Case{0.5, 0, false}, Case{0.5, 1, false}}) {
        global.pTimeStop = c.timeStop;
        const Value e = Template();
        of.ehp(e) = c.ehp;
        Step();
        EXPECT_EQ(Exists(e), !c.dies) << "ehp " << c.ehp << " time stop " << c.timeStop;
        if (!c.dies) instance_destroy(e);
    }
}

// Smoke and flash ball at the exact position, the body with the impact of the last shot.
TEST_F(TemplateTest, TheDeathSequenceComesInItsOrder)
{
    const Value e = Template();
    // Fractional coordinates differ from any rounded position, so the smoke and flash arguments
    // below show that xx and yy are passed unrounded.
    of.xx(e) = 70.5;
    of.yy(e) = 90.25;
    of.money(e) = 3;
    of.takenImpact(e) = 2;
    of.ehp(e) = 0;
    // Read before the fatal step, so the check holds whatever count the test starts with.
    const Value kills = global.killCount;
    Step();
    EXPECT_FALSE(Exists(e));
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"scrEnemyDeath", "scrBloodfx", "scrSmokefx", "scrFlashballfx",
                                                     "scrCurrencySpawn", "scrDeadBody"}));
    EXPECT_EQ(Logged("scrBloodfx").args, (std::vector<double>{0, 0}));
    EXPECT_EQ(Logged("scrSmokefx").args, (std::vector<double>{70.5, 90.25, 1, 0}));
    EXPECT_EQ(Logged("scrFlashballfx").args, (std::vector<double>{70.5, 90.25, 1, 0, 0}));
    EXPECT_EQ(Logged("scrCurrencySpawn").args, (std::vector<double>{3}));
    EXPECT_EQ(Logged("scrDeadBody").args, (std::vector<double>{291, 2, 102}));
    EXPECT_EQ(RealOf(global.killCount), RealOf(kills) + 1);
}

// The one-line End Step never clears stomped: a later death by any cause drops its gems
// attracted.
TEST_F(TemplateTest, AStompedEnemyStaysStompedAndDropsAttractedGems)
{
    const Value e = Template();
    // Enough to outlast the stomp, which takes 100 and leaves the 900 checked below.
    of.ehp(e) = 1000;
    const Value player = Player(64, 84);
    Step();
    ASSERT_EQ(g_scrEnemyStompedCalls.size(), 1u);
    // With the player gone, no further contact can set the flag or take hit points during the next
    // steps.
    instance_destroy(player);
    Step(3);
    EXPECT_EQ(RealOf(of.stomped(e)), 1);
    EXPECT_EQ(RealOf(of.ehp(e)), 900);
    of.ehp(e) = 0;
    Step();
    EXPECT_EQ(Logged("scrCurrencySpawn").stomped, 1);
}

TEST_F(TemplateTest, APlayerBesideTheEnemyIsHurt)
{
    Template();
    // At the enemy's own height, not 12 pixels above it as in the stomp test, so the contact hurts
    // the player.
    Player(64, 96);
    Step();
    EXPECT_TRUE(g_scrEnemyStompedCalls.empty());
    // Must stop the test when the list is empty, since the next line reads its first entry.
    ASSERT_FALSE(g_scrTypicalDamageCalls.empty());
    EXPECT_EQ(g_scrTypicalDamageCalls[0], (std::vector<double>{1, 3, 2}));
}

} // namespace
