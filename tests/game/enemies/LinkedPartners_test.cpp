// The linked partners in the well room: the twin robot's partner beside it and the pair
// turning straight apart, the beam that hurts through a time stop once a step, the leash,
// the survivor thrown off by a death and left by a cull, two singles pairing, the cull's
// height; the friends' groups, their slots that never take one partner twice, the last
// slot's leash and the leader that never moves; and the links' invariant through deaths and
// culls in the same step.
#include "game/enemies/EnemiesFixture.h"

#include <cmath>
#include <vector>

using namespace game;

namespace linked_partners_test {

class LinkedPartnersTest : public WellTest {
protected:
    static constexpr double kX = 240, kY = kTop + 152; // on the parent's 16-pixel grid

    // A robot's first step under a time stop in the strip, so that neither moves: the pair.
    Value Pair(double px = kX, double py = kY)
    {
        const Value elder = instance_create(px, py, enmTwinbot);
        global.pTimeStop = 1;
        Step();
        global.pTimeStop = 0;
        return elder;
    }
    static void Place(const Value& member, double px, double py)
    {
        of.x(member) = of.xx(member) = px;
        of.y(member) = of.yy(member) = py;
    }

    // Every living link of `object` names a living member whose same slot names it back,
    // alive, in the other role; no member has one partner in both slots.
    static void ExpectLinksHold(int32_t object, int slots)
    {
        for (Value m : InstancesOf(object)) {
            for (int slot = 0; slot < slots; slot++) {
                const auto at = [&](const kit::Ref& v) { return slots == 1 ? Value(v) : Value(v[slot]); };
                if (!at(of.broAlive(m))) continue;
                const Value partner = at(of.brother(m));
                ASSERT_TRUE(Exists(partner)) << "slot " << slot;
                EXPECT_EQ(RealOf(at(of.brother(partner))), RealOf(m));
                EXPECT_TRUE(bool(at(of.broAlive(partner))));
                EXPECT_EQ(RealOf(at(of.elderBro(partner))), -RealOf(at(of.elderBro(m))));
            }
            if (slots == 2 && of.broAlive(m)[0] && of.broAlive(m)[1]) {
                EXPECT_NE(RealOf(of.brother(m)[0]), RealOf(of.brother(m)[1]));
            }
        }
    }
};

// One partner, 1 pixel to the right, on the first step; the two turn straight apart, and
// the partner never makes another.
TEST_F(LinkedPartnersTest, APlacedRobotMakesOnePartnerBesideIt)
{
    const Value elder = Pair();
    ASSERT_EQ(RealOf(instance_number(enmTwinbot)), 2);
    const Value younger = of.brother(elder);
    EXPECT_EQ(Var(of.x(younger)), kX + 1);
    EXPECT_EQ(Var(of.xx(younger)), kX + 1);
    EXPECT_EQ(Var(of.elderBro(elder)), 1);
    EXPECT_EQ(Var(of.elderBro(younger)), -1);
    EXPECT_EQ(RealOf(of.brother(younger)), RealOf(elder));
    EXPECT_EQ(Var(of.broDistance(elder)), 1);
    EXPECT_EQ(Var(of.enmdir(elder)), 180);
    EXPECT_EQ(Var(of.enmdir(younger)), 0);
    Step(5);
    EXPECT_EQ(RealOf(instance_number(enmTwinbot)), 2);
}

// The elder's beam crosses a player standing in a time field between the pair, which the
// time stop holds: one hurt a step, while the player is still hurt too. Past 48 pixels apart each robot heads for the other.
TEST_F(LinkedPartnersTest, TheBeamHurtsThroughATimeStopAndTheLeashPullsBack)
{
    const Value elder = Pair();
    const Value younger = of.brother(elder);
    Place(younger, kX + 40, kY);
    instance_create(kX + 12, kY - 8, TestObjects::Get().timeField);
    Player(kX + 20, kY);
    global.playerDamaged = 1;
    Step();
    ASSERT_EQ(RealOf(global.pTimeStop), 1);
    const double heldX = Var(of.xx(elder));
    g_scrTypicalDamageCalls.clear();
    for (int n = 0; n < 3; n++) {
        // Still hurt, so that no knock-back carries it into a robot.
        global.playerDamaged = 1;
        Step();
    }
    EXPECT_EQ(g_scrTypicalDamageCalls.size(), 3u);
    EXPECT_EQ(Var(of.xx(elder)), heldX) << "held by the time stop";
    WITH(objPlayer_n) instance_destroy();
    WITH(TestObjects::Get().timeField) instance_destroy();
    global.pTimeStop = 0;
    Place(younger, kX + 60, kY);
    Step();
    EXPECT_EQ(Var(of.enmdir(elder)), Var(of.broDir(elder)));
    EXPECT_EQ(Var(of.enmdir(younger)), Var(of.broDir(younger)));
    EXPECT_NEAR(Var(of.enmdir(elder)), 0, 1e-4);
    EXPECT_NEAR(Var(of.enmdir(younger)), 180, 1e-4);
}

// A killed partner throws the survivor straight away at 2 with a top speed of 1.5 for good;
// a culled one only leaves it single, at 0.5.
TEST_F(LinkedPartnersTest, ADeathThrowsTheSurvivorAndACullLeavesIt)
{
    for (bool killed : {true, false}) {
        const Value elder = Pair();
        const Value younger = of.brother(elder);
        Place(younger, kX + 1, kY - 20);
        of.enmsp(elder) = 0.7;
        global.pTimeStop = 1;
        if (killed) of.ehp(younger) = 0;
        else Place(younger, kX + 1, kTop - 330);
        Step();
        EXPECT_FALSE(Exists(younger));
        EXPECT_EQ(Var(of.broAlive(elder)), 0);
        EXPECT_EQ(Var(of.maxsp(elder)), killed ? 1.5 : 0.5);
        EXPECT_EQ(Var(of.enmsp(elder)), killed ? 2 : 0.7);
        if (killed) {
            EXPECT_FLOAT_EQ(float(Var(of.enmdir(elder))), float(RealOf(point_direction(kX + 1, kY - 20, kX, kY))));
        }
        Step();
        EXPECT_EQ(Var(of.elderBro(elder)), 0) << "single from its next step";
        global.pTimeStop = 0;
        Step(30);
        EXPECT_EQ(Var(of.maxsp(elder)), killed ? 1.5 : 0.5);
        instance_destroy(elder);
        Step();
    }
}

// A partner destroyed by other code, before either the survivor's Draw or its next Step,
// leaves the survivor single, drawn alone, with no beam; the same for a friend's slot.
TEST_F(LinkedPartnersTest, APartnerDestroyedElsewhereLeavesTheSurvivorSingle)
{
    for (bool elderGoes : {false, true}) {
        const Value elder = Pair();
        const Value younger = of.brother(elder);
        const Value survivor = elderGoes ? younger : elder;
        instance_destroy(elderGoes ? elder : younger);
        Step(2);
        ASSERT_TRUE(Exists(survivor)) << elderGoes;
        EXPECT_EQ(Var(of.broAlive(survivor)), 0) << elderGoes;
        EXPECT_EQ(Var(of.elderBro(survivor)), 0) << elderGoes;
        of.ehp(survivor) = 0;
        Step();
        EXPECT_FALSE(Exists(survivor)) << "its death throws nobody";
    }
    const Value leader = instance_create(kX, kY, enmFriends);
    global.pTimeStop = 1;
    Step();
    global.pTimeStop = 0;
    for (Value m : InstancesOf(enmFriends))
        if (RealOf(m) != RealOf(leader)) instance_destroy(m);
    Step(2);
    ASSERT_TRUE(Exists(leader));
    EXPECT_EQ(Var(of.broAlive(leader)[0]), 0);
    EXPECT_EQ(Var(of.broAlive(leader)[1]), 0);
    instance_destroy(leader);
    Step();
}

// Two singles that touch pair, the first to run its contact the elder; two robots of
// different pairs only turn apart.
TEST_F(LinkedPartnersTest, TwoSinglesPairAndTwoPairsDoNot)
{
    const Value a = instance_create(kX, kY, enmTwinbot);
    const Value b = instance_create(kX, kY, enmTwinbot);
    for (const Value& r : {a, b}) {
        of.allSet(r) = 1;
        of.elderBro(r) = 0;
        of.broAlive(r) = 0;
    }
    Place(b, kX + 3, kY);
    global.pTimeStop = 1;
    Step();
    EXPECT_EQ(Var(of.broAlive(a)), 1);
    EXPECT_EQ(Var(of.elderBro(a)) + Var(of.elderBro(b)), 0);
    EXPECT_EQ(std::abs(Var(of.elderBro(a))), 1);
    EXPECT_EQ(RealOf(of.brother(a)), RealOf(b));
    EXPECT_EQ(Var(of.broDistance(a)), 3);
    EXPECT_EQ(Var(of.broDistance(b)), 3);
    EXPECT_EQ(Var(of.maxsp(a)), 0.5);
    ExpectLinksHold(enmTwinbot, 1);

    const Value c = Pair(kX + 2, kY);
    const Value younger = of.brother(c);
    global.pTimeStop = 1;
    Step(2);
    EXPECT_EQ(RealOf(of.brother(a)), RealOf(b));
    EXPECT_EQ(RealOf(of.brother(c)), RealOf(younger));
    ExpectLinksHold(enmTwinbot, 1);
    global.pTimeStop = 0;
}

// In the well room a robot 300 pixels above the view stays, one 330 above is culled.
TEST_F(LinkedPartnersTest, RobotsAreCulled320PixelsAboveTheView)
{
    const Value near = instance_create(kX, kTop - 300, enmTwinbot);
    const Value far = instance_create(kX, kTop - 330, enmTwinbot);
    Place(near, kX, kTop - 300);
    Place(far, kX, kTop - 330);
    global.pTimeStop = 1;
    Step();
    EXPECT_TRUE(Exists(near));
    EXPECT_FALSE(Exists(far));
    EXPECT_EQ(RealOf(instance_number(enmTwinbot)), 2) << "the near pair";
    ExpectLinksHold(enmTwinbot, 1);
}

// Placed leaders make groups of two or three, linked in their first collision pass with the
// invariant holding; the leader never moves by itself.
TEST_F(LinkedPartnersTest, ALeaderMakesAGroupOfTwoOrThreeAndStays)
{
    std::vector<double> sizes;
    for (int n = 0; n < 6; n++) {
        const Value leader = instance_create(kX, kY, enmFriends);
        Step();
        sizes.push_back(RealOf(instance_number(enmFriends)));
        ExpectLinksHold(enmFriends, 2);
        EXPECT_TRUE(of.broAlive(leader)[0] || of.broAlive(leader)[1]) << "linked to a follower";
        for (Value m : InstancesOf(enmFriends)) {
            if (RealOf(m) != RealOf(leader)) {
                EXPECT_EQ(Var(of.leader(m)), 0);
            }
        }
        Step(40);
        EXPECT_EQ(Var(of.x(leader)), kX);
        EXPECT_EQ(Var(of.xx(leader)), kX);
        EXPECT_EQ(Var(of.y(leader)), kY);
        EXPECT_EQ(RealOf(instance_number(enmFriends)), sizes.back()) << "followers make nobody";
        ExpectLinksHold(enmFriends, 2);
        WITH(enmFriends) instance_destroy();
        Step();
    }
    for (double size : sizes) {
        EXPECT_GE(size, 2);
        EXPECT_LE(size, 3);
    }
}

// Two friends linked in slot 0 that go on touching never link in slot 1. A member with both
// partners beyond 64 pixels heads for its slot-1 partner.
TEST_F(LinkedPartnersTest, FriendsNeverTakeOnePartnerTwiceAndTheLastLeashWins)
{
    const auto follower = [](double px) {
        const Value m = instance_create(kX, kY, enmFriends);
        of.allSet(m) = 1;
        of.leader(m) = 0;
        Place(m, px, kY);
        return m;
    };
    const Value a = follower(kX);
    const Value b = follower(kX + 12);
    global.pTimeStop = 1;
    Step(3);
    EXPECT_EQ(Var(of.broAlive(a)[0]), 1);
    EXPECT_EQ(Var(of.broAlive(a)[1]), 0);
    EXPECT_EQ(Var(of.broAlive(b)[1]), 0);
    ExpectLinksHold(enmFriends, 2);

    const Value c = follower(kX + 24);
    Step();
    ASSERT_EQ(Var(of.broAlive(b)[1]), 1) << "b and c link in their free slots";
    EXPECT_EQ(RealOf(of.brother(b)[1]), RealOf(c));
    EXPECT_EQ(Var(of.broAlive(a)[1]), 0) << "a never touched c";
    ExpectLinksHold(enmFriends, 2);
    global.pTimeStop = 0;
    Place(a, kX + 12 - 70, kY);
    Place(c, kX + 12 + 70, kY);
    Step();
    EXPECT_EQ(Var(of.enmdir(b)), Var(of.broDir(b)[1]));
    EXPECT_NEAR(Var(of.enmdir(b)), 0, 2);
    EXPECT_NEAR(Var(of.broDir(b)[0]), 180, 2);
}

// Groups and pairs, some of whose members die while their partners are culled in the same
// step: every link left names a living member that names it back.
TEST_F(LinkedPartnersTest, LinksHoldThroughDeathsAndCullsInOneStep)
{
    for (int n = 0; n < 3; n++) {
        instance_create(kX - 32 + 32 * n, kY, enmFriends);
        instance_create(kX - 32 + 32 * n, kY + 96, enmTwinbot);
    }
    Step(2);
    int turn = 0;
    for (int32_t object : {enmFriends, enmTwinbot}) {
        for (Value m : InstancesOf(object)) {
            if (turn % 3 == 0) of.ehp(m) = 0;
            else if (turn % 3 == 1) Place(m, Var(of.x(m)), kTop - 400);
            ++turn;
        }
    }
    Step();
    ExpectNoError();
    ExpectLinksHold(enmFriends, 2);
    ExpectLinksHold(enmTwinbot, 1);
    Step(20);
    ExpectNoError();
    ExpectLinksHold(enmFriends, 2);
    ExpectLinksHold(enmTwinbot, 1);
}

} // namespace linked_partners_test
