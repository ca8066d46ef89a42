// Each enemy's death: its kill, its gems, its body (or none) and its sound, in the
// standard order, also while time is stopped.
#include "game/enemies/EnemiesFixture.h"

using namespace game;

namespace {

// Puts a table of enemies through one death each: an enemy is created, its health set to 0 and one
// step run, then the fixture's call log is compared with its row.
class DeathsTest : public EnemiesTest {};

TEST_F(DeathsTest, EachEnemyDiesWithItsGemsBodyAndSound)
{
    struct Case {
        int32_t object;
        double money, body, sound;  // body, sound -1: none
    };
    const Case cases[] = {
        {enmGroundTurtle, 14, 337, 123}, {enmFrog, 20, 172, 114},       {enmEyefish, 6, 291, -1},
        {enmWhiteJelly, 6, -1, 117},     {enmBat, 12, 158, 111},        {enmSnail, 24, 179, 119},
        {enmRedBall, 20, -1, 125},       {enmCrawler, 6, 281, 124},     {enmSkeleton, 10, 206, 132},
        {enmObake, 20, 195, 127},        {enmWanderSkull, 20, 229, 143}, {enmJumpySkull, 4, -1, 135},
        {gasChaser, 10, -1, 130},        {gasWander, 8, -1, 130},       {enmFirebat, 10, 158, 111},
        {neonSkull, 10, 229, 117},
    };
    global.pTimeStop = 1;
    for (const Case& c : cases) {
        // The lookups return the first call of a name, so an earlier enemy's entries would answer
        // for this one.
        EnemyCallsReset();
        const Value e = instance_create(80, 144, c.object);
        instance_activate_all();
        of.ehp(e) = 0;
        Step();
        ASSERT_NE(FindLogged("scrEnemyDeath"), nullptr) << c.object;
        EXPECT_EQ(CallNames().front(), "scrEnemyDeath") << c.object;
        EXPECT_EQ(Logged("scrCurrencySpawn").args[0], c.money) << c.object;
        // Read before the next lookup, whose flush can grow the log and move its entries. No call
        // is a valid result here: enmWhiteJelly's null becomes -1 and matches its row.
        const LoggedCall* body = FindLogged("scrDeadBody");
        EXPECT_EQ(body ? body->args[0] : -1, c.body) << c.object;
        const LoggedCall* sound = FindLogged("soundPlayOL");
        EXPECT_EQ(sound ? sound->args[0] : -1, c.sound) << c.object;
        // The two gas objects may outlast the step; whatever remains is destroyed below, before
        // the next row.
        if (c.object != gasChaser && c.object != gasWander) {
            EXPECT_FALSE(Exists(e)) << c.object;
        }
        if (Exists(e)) instance_destroy(e);
    }
}

} // namespace
