// The enemy frame in the well room, on an enemy of each convention (the model enemy of the
// first families, the gated mohawk, the squid on the stepped skeleton): the death test's
// tolerance, the stun that a second hit restarts, a hit held by the time stop while a
// lethal one kills; form B's cull, the repel on equal coordinate sums, and each death's
// calls in their order.
#include "game/enemies/EnemiesFixture.h"

#include <cmath>

using namespace game;

namespace frame_test {

// One enemy of each convention: its stun alarm, and its sprite while stunned (-1 when
// the stun shows otherwise).
struct Convention {
    int32_t object;
    int stunAlarm;
    double stunSprite;
};
constexpr Convention kConventions[] = {{enemyTemplate, 0, -1}, {enmMohawkmon, 1, -1}, {enmSquid, 0, 325}};

class FrameTest : public WellTest {
protected:
    static constexpr double kY = kTop + 152; // on the grid the enemy parent snaps to

    // In the strip and in the view, the player out of reach above.
    static Value Make(const Convention& c) { return instance_create(240, kY, c.object); }
};

TEST_F(FrameTest, AnEnemyIsDeadAtNoMoreThanTheToleranceAboveZero)
{
    for (const Convention& c : kConventions) {
        for (double ehp : {0.000001, 0.0001}) {
            const Value e = Make(c);
            of.ehp(e) = ehp;
            Step();
            EXPECT_EQ(Exists(e), ehp > 0.00001) << c.object << " at " << ehp;
            if (Exists(e)) instance_destroy(e);
        }
    }
}

// A second hit 3 steps after the first: the stun ends 5 steps after it.
TEST_F(FrameTest, ASecondHitRestartsTheStun)
{
    for (const Convention& c : kConventions) {
        const Value e = Make(c);
        Step();
        of.hit(e) = 1;
        Step();
        EXPECT_EQ(RealOf(of.hitStun(e)), 1) << c.object;
        EXPECT_EQ(RealOf(of.alarm(e)[c.stunAlarm]), 5) << c.object;
        Step(3);
        of.hit(e) = 1;
        Step();
        EXPECT_EQ(RealOf(of.alarm(e)[c.stunAlarm]), 5) << c.object;
        Step(4);
        EXPECT_EQ(RealOf(of.hitStun(e)), 1) << c.object << " four steps after the second hit";
        if (c.stunSprite >= 0) {
            EXPECT_EQ(RealOf(of.sprite_index(e)), c.stunSprite) << c.object;
        }
        Step();
        EXPECT_EQ(RealOf(of.hitStun(e)), 0) << c.object << " five steps after it";
        instance_destroy(e);
    }
}

TEST_F(FrameTest, AHitWaitsForTheTimeStopButLethalDamageKillsAtOnce)
{
    for (const Convention& c : kConventions) {
        const Value e = Make(c);
        Step();
        global.pTimeStop = 1;
        of.hit(e) = 1;
        Step(3);
        EXPECT_EQ(RealOf(of.hit(e)), 1) << c.object;
        EXPECT_EQ(RealOf(of.hitStun(e)), 0) << c.object;
        EXPECT_EQ(RealOf(of.image_speed(e)), 0) << c.object;
        global.pTimeStop = 0;
        Step();
        EXPECT_EQ(RealOf(of.hit(e)), 0) << c.object;
        EXPECT_EQ(RealOf(of.hitStun(e)), 1) << c.object;
        global.pTimeStop = 1;
        EnemyCallsReset();
        of.ehp(e) = 0;
        Step();
        EXPECT_FALSE(Exists(e)) << c.object;
        ASSERT_NE(FindLogged("scrEnemyDeath"), nullptr) << c.object;
        global.pTimeStop = 0;
    }
}

// Culled 124 pixels above the view, without a death: no gem, no kill.
TEST_F(FrameTest, FormBCullsAbove124PixelsWithoutADeath)
{
    const Value kills = global.killCount;
    for (int32_t object : {enmRedBall, gasWander, enmWanderSkull}) {
        const Value near = instance_create(240, kTop - 120, object);
        const Value far = instance_create(240, kTop - 130, object);
        of.y(far) = of.yy(far) = kTop - 130;
        instance_activate_all();
        Step();
        EXPECT_FALSE(Exists(far)) << object;
        EXPECT_TRUE(Exists(near)) << object;
        instance_destroy(near);
    }
    EXPECT_EQ(FindLogged("scrEnemyDeath"), nullptr);
    EXPECT_EQ(FindLogged("scrCurrencySpawn"), nullptr);
    EXPECT_EQ(RealOf(global.killCount), RealOf(kills));
}

// Two jellies at (250, 1140) and (260, 1130): equal sums, each takes a whole-number heading
// at random; at (250, 1140) and (262, 1130) each heads straight away from the other.
TEST_F(FrameTest, TheRepelIsRandomOnEqualCoordinateSums)
{
    struct Case {
        double bx;
        bool random;
    };
    for (Case c : {Case{260, true}, Case{262, false}}) {
        const Value a = instance_create(250, 1140, enmWhiteJelly);
        const Value b = instance_create(c.bx, 1130, enmWhiteJelly);
        for (const Value& j : {a, b}) of.active(j) = 0;
        of.x(a) = of.xx(a) = 250;
        of.y(a) = of.yy(a) = 1140;
        of.x(b) = of.xx(b) = c.bx;
        of.y(b) = of.yy(b) = 1130;
        Step();
        for (const Value& j : {a, b}) {
            const double heading = RealOf(of.direction(j));
            if (c.random) {
                EXPECT_EQ(heading, std::floor(heading)) << "a whole number";
                EXPECT_GE(heading, 0);
                EXPECT_LE(heading, 359);
            }
        }
        if (!c.random) {
            EXPECT_FLOAT_EQ(float(RealOf(of.direction(a))), float(RealOf(point_direction(c.bx, 1130, 250, 1140))));
            EXPECT_FLOAT_EQ(float(RealOf(of.direction(b))), float(RealOf(point_direction(250, 1140, c.bx, 1130))));
        }
        instance_destroy(a);
        instance_destroy(b);
    }
}

// Each enemy's death in its order, placed in the view at (240, 1152).
TEST_F(FrameTest, EachDeathComesInItsOrder)
{
    using Names = std::vector<std::string>;
    const Names burst = {"scrEnemyDeath", "emitMovingFx", "emitMovingFx", "emitMovingFx", "emitMovingFx",
                         "scrFlashballfx", "scrCurrencySpawn"};
    const Names body = {"scrEnemyDeath", "scrBloodfx", "scrSmokefx", "scrFlashballfx", "scrCurrencySpawn"};
    const auto with = [](Names names, std::initializer_list<std::string> more) {
        names.insert(names.end(), more);
        return names;
    };
    struct Case {
        int32_t object;
        Names calls;
        double bodySprite, sound, channel; // the body sprite -1: none
    };
    const Case cases[] = {
        {enmMohawkmon, with(burst, {"soundPlayOL"}), -1, 153, 6},
        {enmTadpole, with(burst, {"soundPlayOL"}), -1, 121, 4},
        {enmFishredWander, with(burst, {"scrDeadBody", "soundPlayOL"}), 323, 121, 4},
        {enmTurtle, with(body, {"scrDeadBody", "soundPlayOL"}), 337, 123, 6},
        {enmRedJelly, with(body, {"soundPlayOL"}), -1, 146, 6},
        {enmJellofish, with(body, {"soundPlayOL"}), -1, 357, 6},
        {enmSquid,
         with(body, {"scrDeadBody", "emitSquidInk", "emitSquidInk", "emitSquidInk", "emitSquidInk", "soundPlayOL"}),
         326, 148, 6},
        {enmBat, with(body, {"scrDeadBody", "soundPlayOL"}), 158, 111, 4},
    };
    for (const Case& c : cases) {
        EnemyCallsReset();
        const Value e = instance_create(240, kY, c.object);
        instance_activate_all();
        of.ehp(e) = 0;
        Step();
        EXPECT_FALSE(Exists(e)) << c.object;
        EXPECT_EQ(CallNamesOf(c.object), c.calls) << c.object;
        const LoggedCall* dead = FindLogged("scrDeadBody");
        EXPECT_EQ(dead ? dead->args[0] : -1, c.bodySprite) << c.object;
        const LoggedCall* sound = FindLogged("soundPlayOL");
        ASSERT_NE(sound, nullptr) << c.object;
        EXPECT_EQ(sound->args[0], c.sound) << c.object;
        EXPECT_EQ(sound->args[4], c.channel) << c.object;
        EXPECT_EQ(sound->args[3], 0) << "the view's channels cut only the same sound";
    }
    // The bat's smoke and flash lie at its drawn position, not its exact one.
    global.pTimeStop = 1;
    const Value bat = instance_create(240, kY, enmBat);
    instance_activate_all();
    of.xx(bat) = 240.4;
    of.ehp(bat) = 0;
    EnemyCallsReset();
    Step();
    EXPECT_EQ(Logged("scrSmokefx").args, (std::vector<double>{240, kY, 1, 0}));
    EXPECT_EQ(Logged("scrFlashballfx").args, (std::vector<double>{240, kY, 1, 0, 0}));
    global.pTimeStop = 0;
}

} // namespace frame_test
