// The gas enemies of Limbo and the well: the vertical gases' speeds, their start out of view
// and their re-entry past the view's other edge with the caps on their numbers; the
// straight bouncer's mirrors and its speed, the bouncer's swing, the circler's circle, the
// spinner pairs, the second ascender, the test gas's mirrors and waver, the neon float's
// stomp, and their removal once the final boss is dead.
#include "game/enemies/BossFixture.h"
#include "game/enemies/EnemiesFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using namespace game;

namespace gas_enemies_test {

// The speeds `movesp` runs through in the next `steps` steps.
std::vector<double> Speeds(const Value& g, int steps, const std::function<void()>& stepOnce)
{
    std::vector<double> speeds;
    for (int n = 0; n < steps; n++) {
        stepOnce();
        speeds.push_back(std::round(RealOf(of.movesp(g)) * 100) / 100);
    }
    return speeds;
}

class VerticalGasTest : public WellTest {
protected:
    static constexpr double kBottom = kTop + 284;

    Value Gas(int32_t object, double gy = kTop + 144)
    {
        const Value g = instance_create(240, gy, object);
        of.x(g) = of.xx(g) = 240;
        of.y(g) = of.yy(g) = gy;
        return g;
    }
    std::vector<double> SpeedsOf(const Value& g, int steps)
    {
        return Speeds(g, steps, [this] { Step(); });
    }
    // Gas enemies, up to `count` with those there already: sinking gases, out of the view
    // below it.
    static void GasEnemies(int count)
    {
        while (Number(subparentGas) < count) instance_create(200, kTop + 100, gasDescend);
    }
};

TEST_F(VerticalGasTest, TheFastDescenderSawsBelowACapOffTheStepsAndHoldsOneOnThem)
{
    Value g = Gas(gasDescendFast);
    of.origMaxsp(g) = 1.93;
    std::vector<double> expected;
    for (int n = 1; n <= 18; n++) expected.push_back(std::round(100 + 5 * n) / 100);
    expected.push_back(1.75);
    expected.push_back(1.8);
    EXPECT_EQ(SpeedsOf(g, 20), expected);
    instance_destroy(g);
    g = Gas(gasDescendFast);
    of.origMaxsp(g) = 2;
    Step(20);
    EXPECT_NEAR(RealOf(of.movesp(g)), 2, 1e-9);
    Step(10);
    EXPECT_NEAR(RealOf(of.movesp(g)), 2, 1e-9) << "held at the cap";
    EXPECT_NEAR(RealOf(of.yy(g)) - (kTop + 144), 30.5 + 2 * 10, 1e-6) << "straight down";
    EXPECT_EQ(RealOf(of.xsp(g)), 0);
}

// A falling player lifts the descender's cap by its fall over 1.5; the fast ascender's cap
// stays 1.4 whatever the player does.
TEST_F(VerticalGasTest, TheDescendersCapFollowsTheFallingPlayerTheAscendersDoesNot)
{
    const Value d = Gas(gasDescendFast);
    const Value a = Gas(gasAscendFast);
    of.origMaxsp(d) = 2;
    // Its own step holds the player's fall at 6.
    global.maxgrav = 6;
    const Value player = Player(240, kTop - 400);
    std::vector<double> ascent;
    for (int n = 0; n < 12; n++) {
        of.ysp(player) = 6;
        of.grounded(player) = 0;
        Step();
        EXPECT_NEAR(RealOf(of.maxsp(d)), 6, 1e-9) << n;
        ascent.push_back(std::round(RealOf(of.movesp(a)) * 100) / 100);
    }
    EXPECT_EQ(ascent, (std::vector<double>{1.05, 1.1, 1.15, 1.2, 1.25, 1.3, 1.35, 1.4, 1.4, 1.4, 1.4, 1.4}));
    EXPECT_NEAR(RealOf(of.movesp(d)), 1.6, 1e-9) << "still 0.05 a step towards the cap";
    global.death = 1;
    Step();
    EXPECT_NEAR(RealOf(of.maxsp(d)), 2, 1e-9);
    EXPECT_EQ(RealOf(of.maxsp(a)), 1.4);
}

// Past the far edge by more than 64 pixels each comes back 16 or 32 pixels beyond the other
// in a column from 176 to 304, unless the gas enemies are too many then.
TEST_F(VerticalGasTest, TheFastGasesComeBackPastTheOtherEdgeUnlessTooManyGasEnemiesAreAbout)
{
    struct Case {
        int32_t object;
        double beyond;         // a `yy` just past the far edge
        std::set<double> back; // the `yy` it comes back at
        int cap;               // the number of gas enemies that removes it instead
    };
    const Case cases[] = {
        {gasDescendFast, kBottom + 64, {kTop - 16, kTop - 32}, 7},
        {gasAscendFast, kTop - 64, {kBottom + 16, kBottom + 32}, 15},
        {gasAscend, kTop - 64, {kBottom + 16, kBottom + 32}, 9},
        {gasDescend, kBottom + 64, {kTop - 16, kTop - 32}, 15},
    };
    for (const Case& c : cases) {
        std::set<double> rows, columns;
        for (int n = 0; n < 40; n++) {
            const Value g = Gas(c.object);
            Step();
            of.yy(g) = c.beyond;
            Step();
            rows.insert(RealOf(of.yy(g)));
            columns.insert(RealOf(of.xx(g)));
            instance_destroy(g);
        }
        EXPECT_EQ(rows, c.back) << c.object;
        EXPECT_EQ(*columns.begin(), 176) << c.object;
        EXPECT_EQ(*columns.rbegin(), 304) << c.object;
        for (double column : columns) EXPECT_EQ(std::fmod(column, 16), 0) << column;
        for (int about : {c.cap - 1, c.cap}) {
            const Value g = Gas(c.object);
            GasEnemies(about);
            of.yy(g) = c.beyond;
            Step();
            EXPECT_EQ(Exists(g), about < c.cap) << c.object << " among " << about;
            EXPECT_EQ(FindLogged("scrEnemyDeath"), nullptr) << "removed without dying";
            WITH(subparentGas) instance_destroy();
        }
    }
}

// The rising gas saws below its cruising speed, 0.87 here; the sinking gas below its cap,
// 1.8237, which a player falling at 4.5 lifts by 3.
TEST_F(VerticalGasTest, TheRisingAndSinkingGasesSawBelowTheirCaps)
{
    const Value a = Gas(gasAscend);
    of.origMaxsp(a) = 0.87;
    EXPECT_EQ(SpeedsOf(a, 7), (std::vector<double>{0.8, 0.85, 0.7, 0.75, 0.8, 0.85, 0.7}));
    instance_destroy(a);
    const Value d = Gas(gasDescend);
    of.origMaxsp(d) = 1.8237;
    std::vector<double> expected;
    for (int n = 1; n <= 16; n++) expected.push_back(std::round(100 + 5 * n) / 100);
    expected.push_back(1.65);
    expected.push_back(1.7);
    EXPECT_EQ(SpeedsOf(d, 18), expected);
    global.maxgrav = 4.5; // the player's own step holds its fall there
    const Value player = Player(240, kTop - 400);
    of.ysp(player) = 4.5;
    of.grounded(player) = 0;
    Step();
    EXPECT_NEAR(RealOf(of.maxsp(d)), 4.8237, 1e-9);
}

// Exactly 64 pixels above the view the rising gas stays; past it, it comes back below while
// the cull still judges `y`, the place it left. The test gas turns into a fast descender.
TEST_F(VerticalGasTest, TheRisingGasesLeaveTheViewAboveBy64Pixels)
{
    global.pTimeStop = 1;
    for (int32_t object : {gasAscend, testAscDesc}) {
        const Value g = Gas(object);
        of.yy(g) = kTop - 64;
        Step();
        EXPECT_TRUE(Exists(g)) << object;
        EXPECT_EQ(RealOf(of.yy(g)), kTop - 64) << object;
        of.yy(g) = kTop - 64.01;
        Step();
        EXPECT_EQ(Exists(g), object == gasAscend) << object;
        EXPECT_EQ(Number(gasDescendFast), object == testAscDesc) << object;
    }
    const Value g = Gas(gasAscend);
    of.y(g) = kTop - 161;
    of.yy(g) = kTop - 65;
    Step();
    EXPECT_FALSE(Exists(g));
    global.pTimeStop = 0;
}

// The slow descender's and the test gas's start: above the view when made above its top,
// below it otherwise; the second ascender's the other way round, and below when made right
// on the top edge.
TEST_F(VerticalGasTest, EachStartsOutOfTheViewOnItsSide)
{
    constexpr double kEdge = 1024; // on the enemy parent's grid
    ViewTop(kEdge);
    struct Case {
        int32_t object;
        double made;
        std::set<double> starts;
    };
    const std::set<double> above = {kEdge - 16, kEdge - 32, kEdge - 48, kEdge - 64};
    const std::set<double> belowNear = {kEdge + 300, kEdge + 316};
    const std::set<double> belowFar = {kEdge + 300, kEdge + 316, kEdge + 332, kEdge + 348};
    const Case cases[] = {
        {gasDescendSlow, kEdge - 16, above},  {gasDescendSlow, kEdge + 144, belowNear},
        {gasDescendFast, kEdge - 16, above},  {gasDescendFast, kEdge, belowNear},
        {asdf, kEdge - 16, above},            {asdf, kEdge + 144, belowFar},
        {gasAscend2, kEdge + 144, above},     {gasAscend2, kEdge, belowFar},
        {gasAscend2, kEdge - 160, belowFar},
    };
    for (const Case& c : cases) {
        std::set<double> starts;
        for (int n = 0; n < 40; n++) {
            const Value g = instance_create(240, c.made, c.object);
            starts.insert(RealOf(of.yy(g)));
            EXPECT_EQ(RealOf(of.y(g)), RealOf(of.yy(g)));
            instance_destroy(g);
        }
        EXPECT_EQ(starts, c.starts) << c.object << " made at " << c.made;
    }
}

// Sinking below the view, the slow descender outlives the cull 160 pixels below the view's
// top and comes back above the view once 64 pixels below its bottom; with 9 sinking gases
// about, one is not made and one coming back goes.
TEST_F(VerticalGasTest, TheSlowDescenderSinksOutBelowAndComesBackAbove)
{
    const Value g = instance_create(240, kTop + 144, gasDescendSlow);
    EXPECT_GE(RealOf(of.yy(g)), kBottom + 16);
    Step(20);
    ASSERT_TRUE(Exists(g)) << "below the view, not yet past the return";
    EXPECT_GT(RealOf(of.yy(g)), kBottom + 39);
    while (RealOf(of.yy(g)) > kTop) Step();
    EXPECT_TRUE(RealOf(of.yy(g)) == kTop - 16 || RealOf(of.yy(g)) == kTop - 32);
    EXPECT_TRUE(Exists(g));
    for (int n = 0; n < 9; n++) instance_create(200, kTop + 100, gasDescend);
    EXPECT_FALSE(Exists(instance_create(240, kTop + 144, gasDescendSlow)));
    EXPECT_FALSE(Exists(instance_create(240, kTop + 144, asdf)));
    of.yy(g) = kBottom + 65;
    Step();
    EXPECT_FALSE(Exists(g));
}

// Both ascenders come back below the view; the second one goes there when 9 rising gases
// are about, which only deactivation lets be: a rising gas made among 8 gas enemies goes.
TEST_F(VerticalGasTest, TheSecondAscenderComesBackBelowUnlessNineRisingGasesAreAbout)
{
    for (int rising : {0, 9}) {
        for (int n = 0; n < rising; n++) {
            instance_create(200, kTop + 100, gasAscend);
            instance_deactivate_object(gasAscend);
        }
        instance_activate_all();
        ASSERT_EQ(Number(gasAscend), rising);
        const Value g = Gas(gasAscend2);
        of.yy(g) = kTop - 64;
        Step();
        EXPECT_EQ(Exists(g), rising == 0) << rising;
        if (rising == 0) {
            EXPECT_GE(RealOf(of.yy(g)), kBottom + 16);
        }
        WITH(gasAscend2) instance_destroy();
        WITH(gasAscend) instance_destroy();
    }
}

// Once the final boss is dead the straight bouncer, the fast gases and the spinner go in
// their next End Step, without dying; the slow descender stays.
TEST_F(VerticalGasTest, TheBossesGasesGoOnceItIsDead)
{
    std::vector<Value> gases;
    for (int32_t object : {gasStraightBounce, gasDescendFast, gasAscendFast, gasSpin, gasDescendSlow})
        gases.push_back(Gas(object));
    Step();
    global.bossDead = 2;
    Step();
    for (size_t n = 0; n + 1 < gases.size(); n++) EXPECT_FALSE(Exists(gases[n])) << n;
    EXPECT_EQ(Number(gasSpin), 0) << "the partner too";
    EXPECT_TRUE(Exists(gases.back()));
    EXPECT_EQ(FindLogged("scrEnemyDeath"), nullptr);
}

// The gases that move by their own rules, in the enemies' room, whose view is (0, 0) to
// (160, 284): made at (80, 144) and kept there from their Create.
class GasMoversTest : public EnemiesTest {
protected:
    static Value Gas(int32_t object, double gx = 80, double gy = 144)
    {
        const Value g = instance_create(gx, gy, object);
        of.x(g) = of.xx(g) = gx;
        of.y(g) = of.yy(g) = gy;
        return g;
    }
    std::vector<double> SpeedsOf(const Value& g, int steps)
    {
        return Speeds(g, steps, [this] { Step(); });
    }
    static void Wall(double wx, double wy) { instance_create(wx, wy, TestObjects::Get().wall); }
};

// Blocked on the right it turns 45 into 135, blocked above into -45, on both into 225;
// blocked below 315 becomes 405, kept as 45.
TEST_F(GasMoversTest, TheStraightBouncerMirrorsItsHeadingOnTheBlockedAxis)
{
    struct Case {
        double heading;
        bool right, above, below;
        double leaves;
    };
    for (const Case& c : {Case{45, true, false, false, 135}, Case{45, false, true, false, -45},
                          Case{45, true, true, false, 225}, Case{315, false, false, true, 45}}) {
        if (c.right) Wall(88, 136);
        if (c.above) Wall(72, 120);
        if (c.below) Wall(72, 152);
        const Value g = Gas(gasStraightBounce);
        of.origMaxsp(g) = 1.2;
        of.direction(g) = c.heading;
        Step();
        EXPECT_NEAR(RealOf(of.direction(g)), c.leaves, 1e-9) << c.heading;
        EXPECT_NEAR(RealOf(of.xsp(g)), RealOf(lengthdir_x(1.05, c.leaves)), 1e-9) << "along the new heading";
        WITH(TestObjects::Get().wall) instance_destroy();
        instance_destroy(g);
    }
}

// With `maxsp` 0.93 the speed saws 0.75 ... 0.90, 0.70; a hit stops it with a sound, and in
// that step it moves 0.05; outside the view and 32 pixels above or below it, it waits.
TEST_F(GasMoversTest, TheStraightBouncerSawsStopsWhenHitAndWaitsOutOfView)
{
    Value g = Gas(gasStraightBounce);
    of.origMaxsp(g) = 0.93;
    EXPECT_EQ(SpeedsOf(g, 6), (std::vector<double>{0.75, 0.8, 0.85, 0.9, 0.7, 0.75}));
    of.hit(g) = 1;
    const double x0 = RealOf(of.xx(g)), y0 = RealOf(of.yy(g));
    Step();
    EXPECT_NEAR(RealOf(of.movesp(g)), 0.05, 1e-12);
    EXPECT_NEAR(std::hypot(RealOf(of.xx(g)) - x0, RealOf(of.yy(g)) - y0), 0.05, 1e-6);
    EXPECT_EQ(LastSound(), 157);
    EXPECT_EQ(RealOf(of.sprite_index(g)), 367) << "stunned";
    instance_destroy(g);
    for (double gy : {284.0 + 31, 284.0 + 32, -32.0, -31.0}) {
        g = Gas(gasStraightBounce, 80, gy);
        Step();
        EXPECT_EQ(RealOf(of.yy(g)) == gy, gy == 316 || gy == -32) << gy;
        instance_destroy(g);
    }
}

TEST_F(GasMoversTest, InTheBossesAreaTheStraightBouncerHeadsUpADiagonalFaster)
{
    std::set<double> headings;
    for (double area : {4, 5}) {
        global.area = area;
        for (int n = 0; n < 30; n++) {
            const Value g = Gas(gasStraightBounce);
            const double heading = RealOf(of.direction(g)), top = RealOf(of.origMaxsp(g));
            if (area == 5) {
                headings.insert(heading);
                EXPECT_TRUE(top >= 1.5 && top <= 2) << top;
            } else {
                const double off = std::fmod(heading - 45, 90);
                EXPECT_TRUE(off <= 20 || off >= 70) << heading;
                EXPECT_TRUE(top >= 0.8 && top <= 1.3) << top;
            }
            instance_destroy(g);
        }
    }
    EXPECT_EQ(headings, (std::set<double>{45, 135}));
}

// Falling at its top speed of 2 when it turns, the bouncer goes on 41 pixels before it
// comes back; its `x` never moves.
TEST_F(GasMoversTest, TheBouncerSwingsPastTheEdgeBeforeItComesBack)
{
    const Value g = Gas(gasBounce, 80, 16);
    double turnedFrom = 0;
    while (RealOf(of.ascending(g)) < 0.5) {
        turnedFrom = RealOf(of.yy(g));
        Step();
    }
    EXPECT_EQ(RealOf(of.ysp(g)), 2);
    double lowest = 0;
    while (RealOf(of.ysp(g)) > 1e-9) {
        Step();
        lowest = std::max(lowest, RealOf(of.yy(g)));
    }
    EXPECT_NEAR(lowest - turnedFrom, 41, 1e-6);
    EXPECT_EQ(RealOf(of.x(g)), 80);
}

// Turning 3 degrees a step at 0.75, it is back where it started after 120 steps.
TEST_F(GasMoversTest, TheCirclerIsBackAtItsStartAfter120Steps)
{
    global.plx = 200;
    global.ply = 144;
    const Value g = Gas(gasCircle);
    double highest = 144;
    for (int n = 0; n < 120; n++) {
        Step();
        highest = std::min(highest, RealOf(of.yy(g)));
    }
    EXPECT_NEAR(RealOf(of.xx(g)), 80, 1e-3);
    EXPECT_NEAR(RealOf(of.yy(g)), 144, 1e-3);
    EXPECT_NEAR(144 - highest, 90 / M_PI, 0.05) << "a circle of 90 pixels, left of its first heading";
}

// The placed spinner brings exactly one partner, on its circle half a turn on; a stun
// holds only the stunned one's phase.
TEST_F(GasMoversTest, TheSpinnerBringsOnePartnerOnItsCircle)
{
    const Value first = Gas(gasSpin);
    Step(2);
    ASSERT_EQ(Number(gasSpin), 2);
    const Value partner = of.son(first);
    EXPECT_EQ(RealOf(of.mom(partner)), 0);
    const double size = RealOf(of.circleSize(first));
    EXPECT_TRUE(size >= 16 && size <= 32 && size == std::floor(size)) << size;
    const double turn = 2 * M_PI / std::abs(RealOf(of.circleSpd(first)));
    EXPECT_TRUE(turn >= 179.5 && turn <= 314.2) << turn;
    EXPECT_EQ(RealOf(of.circleSpd(partner)), RealOf(of.circleSpd(first)));
    for (const Value& s : {first, partner}) {
        EXPECT_EQ(RealOf(of.xxx(s)), 80);
        EXPECT_EQ(RealOf(of.yyy(s)), 144);
        EXPECT_NEAR(std::hypot(RealOf(of.xx(s)) - 80, RealOf(of.yy(s)) - 144), size, 1e-5);
    }
    // Made in the Step pass that the first spinner's pairing ran in, the partner takes its
    // first step in the next one: it lies 3 radians on, less the first's step of its pairing.
    const double spd = RealOf(of.circleSpd(first));
    const auto apart = [&] { return RealOf(of.circleMove(partner)) - RealOf(of.circleMove(first)); };
    EXPECT_NEAR(apart(), 3 - spd, 1e-9);
    of.hit(first) = 1;
    Step(4);
    EXPECT_NEAR(apart(), 3 - spd + 4 * spd, 1e-9) << "only the stunned one held";
    EXPECT_EQ(RealOf(of.sprite_index(first)), 365);
    EXPECT_EQ(RealOf(of.sprite_index(partner)), 364);
}

// Headed straight up with a cap of 1.12 the speed runs 1.05, 1.10, 0.95, 1.00 over and over;
// two that touch in the view both die.
TEST_F(GasMoversTest, TheSecondAscenderSawsAndTwoThatMeetInTheViewDie)
{
    const Value g = Gas(gasAscend2, 80, 240);
    of.origMaxsp(g) = 1.12;
    of.targetdir(g) = 90;
    EXPECT_EQ(SpeedsOf(g, 8), (std::vector<double>{1.05, 1.1, 0.95, 1, 1.05, 1.1, 0.95, 1}));
    EXPECT_EQ(RealOf(of.xsp(g)), 0);
    instance_destroy(g);
    const Value a = Gas(gasAscend2), b = Gas(gasAscend2);
    Step();
    EXPECT_EQ(RealOf(of.alive(a)), 0);
    EXPECT_EQ(RealOf(of.alive(b)), 0);
    EnemyCallsReset();
    Step();
    const std::vector<std::string> calls = CallNamesOf(gasAscend2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "scrEnemyDeath"), 2);
}

// Headed down and right at 300 it leaves a wall on its right at 240 and a floor at 60;
// headed up at 60 it leaves a ceiling at -60. Right on its target it turns 2 degrees to
// either side.
TEST_F(GasMoversTest, TheTestGasMirrorsOffWallsAndWaversOnItsTarget)
{
    struct Case {
        double heading; // before the step's turn of 2 towards its target
        double wx, wy;  // the wall
        double leaves;
    };
    for (const Case& c : {Case{298, 88, 136, 240}, Case{298, 72, 152, 60}, Case{58, 72, 120, -60}}) {
        Wall(c.wx, c.wy);
        const Value g = Gas(asdf);
        of.direction(g) = c.heading;
        of.xsp(g) = lengthdir_x(1, c.heading + 2);
        of.ysp(g) = lengthdir_y(1, c.heading + 2);
        Step();
        EXPECT_NEAR(RealOf(of.direction(g)), c.leaves, 1e-4) << c.heading;
        WITH(TestObjects::Get().wall) instance_destroy();
        instance_destroy(g);
    }
    std::set<double> turns;
    for (int n = 0; n < 20; n++) {
        const Value g = Gas(asdf);
        Step();
        turns.insert(RealOf(of.direction(g)));
        instance_destroy(g);
    }
    EXPECT_EQ(turns, (std::set<double>{88, 92}));
}

// Only a player in the air falling onto it stomps the neon float; nothing else of the
// player's touch does anything, and it never hurts.
TEST_F(GasMoversTest, TheNeonFloatIsStompedOnlyFromAboveAndNeverHurts)
{
    struct Case {
        const char* what;
        double px, py, ysp;
        bool ground, stomped;
    };
    const Case cases[] = {
        {"falling onto it", 80, 134, 2, false, true},
        {"rising into it from below", 80, 150, -3, false, false},
        {"standing on it", 80, 134, 0, true, false},
    };
    for (const Case& c : cases) {
        g_scrEnemyStompedCalls.clear();
        const Value g = Gas(neonFloat);
        of.ehp(g) = 1000;
        if (c.ground) Wall(72, 142);
        const Value player = Player(c.px, c.py);
        of.ysp(player) = c.ysp;
        of.grounded(player) = c.ground;
        Step();
        EXPECT_EQ(!g_scrEnemyStompedCalls.empty(), c.stomped) << c.what;
        EXPECT_TRUE(g_scrTypicalDamageCalls.empty()) << c.what;
        EXPECT_EQ(RealOf(of.xx(g)), 80) << "it hangs still";
        instance_destroy(player);
        instance_destroy(g);
        WITH(TestObjects::Get().wall) instance_destroy();
    }
}

// Summoned by the final boss in its last group, a fast ascender has 10 hit points and
// drops gems worth 40.
class GasSummonTest : public BossTest {};

TEST_F(GasSummonTest, TheBossesFastAscenderHasTenHitPointsAndFortyGems)
{
    const Value b = FightingBoss();
    of.spawnArea(b) = 4;
    Value summoned = noone;
    for (int wave = 0; wave < 20 && !Exists(summoned); wave++) {
        of.alarm(b)[1] = 1;
        g_created.clear();
        Step();
        for (const Created& made : g_created)
            if (made.object == gasAscendFast) summoned = made.id;
        WITH(gasStraightBounce) instance_destroy();
    }
    ASSERT_TRUE(Exists(summoned));
    EXPECT_EQ(RealOf(of.ehp(summoned)), 10);
    EXPECT_EQ(RealOf(of.money(summoned)), 40);
}

} // namespace gas_enemies_test
