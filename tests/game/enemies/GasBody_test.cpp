// The one gas body of the gas and smoke enemies: its rows of puffs in Create, Step and Draw,
// a puff that runs out between two draws, the cone steering's speed rule, the death in a
// time stop and each member's death, and the looks traced on the graphics device.
#include "game/enemies/EnemiesFixture.h"
#include "game/enemies/GasBody.h"
#include "game/player/DrawTrace.h"

#include "Files/Object/Instance.h"

#include <cmath>

using namespace game;

namespace gas_body_test {

class GasBodyTest : public EnemiesTest {
protected:
    static double Age(const Value& body, int puff) { return RealOf(Value(of.fPart(body))(puff, kPuffAge)); }
    void SetAge(const Value& body, int puff, double age)
    {
        kit::g_Self = Instance_FindById(body.Int());
        self.fPart(puff, kPuffAge) = age;
        kit::g_Self = caller;
    }
    // An instance of `object` at (80, 144), moved back there from where its Create put it.
    static Value At(int32_t object)
    {
        const Value g = instance_create(80, 144, object);
        of.x(g) = of.xx(g) = 80;
        of.y(g) = of.yy(g) = 144;
        return g;
    }
};

TEST_F(GasBodyTest, SixRowsAreSevenPuffsInCreateStepAndDraw)
{
    const Value g = At(neonFloat);
    EXPECT_EQ(RealOf(of.fPartAmt(g)), 6);
    for (int puff = 0; puff <= 6; puff++) EXPECT_EQ(Age(g, puff), puff / 2.0) << puff;
    StartDrawTrace();
    Step();
    EXPECT_NEAR(Age(g, 6), 3.2, 1e-12) << "the last row ages";
    EXPECT_EQ(Named(TracedBy(g.Int()), "draw_circle").size(), 14u) << "seven rims and seven fills";
}

// Passing `rSize` in this step's update, it is not drawn in this frame, and it is born
// again, at age 1 for this member, in the next step's update.
TEST_F(GasBodyTest, APuffThatRunsOutIsNotDrawnAndIsBornAgainNextStep)
{
    const Value g = At(neonFloat);
    SetAge(g, 0, 5.9);
    StartDrawTrace();
    Step();
    EXPECT_NEAR(Age(g, 0), 6.1, 1e-12);
    EXPECT_EQ(Named(TracedBy(g.Int()), "draw_circle").size(), 12u);
    Step();
    EXPECT_EQ(Age(g, 0), 1);
}

// Within 10 degrees of 270 the slow descender speeds up; at 10 it brakes above 1; well off
// its target it drops from 1.1 to 0.85 and holds there.
TEST_F(GasBodyTest, TheConeSpeedsUpInsideAndBrakesOutside)
{
    struct Case {
        double heading;
        std::vector<double> speeds;
    };
    for (const Case& c : {Case{279, {1.15}}, Case{280, {0.85}}, Case{90, {0.85, 0.85, 0.85, 0.85}}}) {
        const Value g = At(gasDescendSlow);
        of.origMaxsp(g) = 2;
        of.movesp(g) = 1.1;
        of.direction(g) = c.heading;
        for (double speed : c.speeds) {
            Step();
            EXPECT_NEAR(RealOf(of.movesp(g)), speed, 1e-9) << c.heading;
        }
        instance_destroy(g);
    }
}

// Killed while time stands still, it bursts at once and then waits, frozen, until time runs
// and its last puff is spent.
TEST_F(GasBodyTest, KilledInATimeStopItGoesOnlyOnceItsLastPuffIsSpent)
{
    const Value g = At(neonFloat);
    Step();
    global.pTimeStop = 1;
    of.ehp(g) = 0;
    Step();
    EXPECT_NE(FindLogged("scrEnemyDeath"), nullptr);
    EXPECT_EQ(RealOf(of.active(g)), 0);
    for (int puff = 0; puff <= 6; puff++) SetAge(g, puff, puff == 3 ? 5.9 : 7);
    Step(20);
    EXPECT_TRUE(Exists(g)) << "nothing ages in the time stop";
    global.pTimeStop = 0;
    Step();
    EXPECT_TRUE(Exists(g)) << "its last puff has only now run out";
    Step();
    EXPECT_FALSE(Exists(g));
}

// Each member's burst: its gems, its sound, and the still flash of 118 after it, but for
// the plain bouncer and circler; then it lingers with the mask of 582 until its puffs are
// spent.
TEST_F(GasBodyTest, EachMemberBurstsWithItsGemsSoundAndFlash)
{
    struct Case {
        int32_t object;
        double money, sound; // sound -1: not on a channel
        bool flash;
    };
    const Case cases[] = {
        {neonFloat, 10, 121, true},         {gasDescendSlow, 10, 121, true}, {gasBounce, 10, -1, false},
        {gasCircle, 10, -1, false},         {gasDescendFast, 20, 156, true}, {gasAscendFast, 10, 156, true},
        {gasStraightBounce, 10, 156, true}, {gasSpin, 10, 156, true},        {asdf, 0, 121, true},
        {gasAscend2, 10, 121, true},        {gasChaserDodge, 10, -1, false}, {limboWander, 10, -1, false},
        {gasWanderUp, 10, 121, true},       {gasAscend, 10, 121, true},      {testAscDesc, 10, 121, true},
        {gasDescend, 0, 121, true},         {enmDarksoulW, 10, -1, false},   {testenm, 10, -1, false},
        {enmDarkWander, 10, -1, false},
    };
    for (const Case& c : cases) {
        const Value g = At(c.object);
        of.mom(g) = 0;
        EnemyCallsReset();
        of.ehp(g) = 0;
        Step();
        ASSERT_NE(FindLogged("scrEnemyDeath"), nullptr) << c.object;
        EXPECT_EQ(Logged("scrCurrencySpawn").args[0], c.money) << c.object;
        EXPECT_EQ(LastSound(), c.sound) << c.object;
        std::vector<double> effects;
        for (const LoggedCall& call : g_enemyCalls)
            if (call.name == "emitMovingFx") effects.push_back(call.args[2]);
        std::vector<double> expected(4, 703);
        if (c.flash) expected.push_back(118);
        EXPECT_EQ(effects, expected) << c.object;
        EXPECT_TRUE(Exists(g)) << c.object;
        EXPECT_EQ(RealOf(of.mask_index(g)), 582) << c.object;
        instance_destroy(g);
    }
}

// A hit flashes the member; a stomp that comes with it ends every member but the plain
// ones and the spinner.
TEST_F(GasBodyTest, AStompEndsTheStompableMembers)
{
    for (int32_t object : {neonFloat, gasDescendFast, gasBounce, gasSpin}) {
        const Value g = At(object);
        of.mom(g) = 0;
        of.ehp(g) = 1000;
        of.hit(g) = 1;
        of.stomped(g) = 1;
        Step();
        EXPECT_EQ(RealOf(of.hitStun(g)), 1) << object;
        EXPECT_EQ(RealOf(of.alarm(g)[1]), 5) << object;
        const bool ends = object != gasBounce && object != gasSpin;
        EXPECT_EQ(RealOf(of.active(g)) == 0, ends) << object;
        instance_destroy(g);
    }
}

// The looks on the graphics device: each puff's rim, then the core, then each puff's fill,
// in the member's colours, normal and stunned.
class GasDrawTest : public GasBodyTest {
protected:
    // The frame's draws by `g`, as lines, after one step.
    std::vector<std::string> Drawn(const Value& g)
    {
        StartDrawTrace();
        Step();
        return Lines(TracedBy(g.Int()));
    }
    // What the look draws for the ages the step left: the rims in `rim`, the `core`'s lines,
    // the fills (`fill` of the puff's size) in `fillColour`, then `after`.
    std::vector<std::string> Expected(const Value& g, double rim, const std::vector<std::string>& core,
                                      double fillColour, double (*fill)(double),
                                      const std::vector<std::string>& after)
    {
        const double r = RealOf(of.rSize(g));
        const int rows = int(RealOf(of.fPartAmt(g)));
        std::vector<std::string> lines;
        const auto pass = [&](double colour, double (*radius)(double)) {
            for (int puff = 0; puff <= rows; puff++) {
                Value row = Value(of.fPart(g));
                TracedCall circle{"draw_circle",
                                  {std::nearbyint(RealOf(row(puff, kPuffX))), std::nearbyint(RealOf(row(puff, kPuffY))),
                                   radius(r - Age(g, puff)), 0},
                                  0, ""};
                lines.push_back(Line(TracedCall{"draw_set_colour", {colour}, 0, ""}));
                lines.push_back(Line(circle));
            }
        };
        pass(rim, [](double size) { return size; });
        lines.insert(lines.end(), core.begin(), core.end());
        pass(fillColour, fill);
        lines.insert(lines.end(), after.begin(), after.end());
        return lines;
    }
    static std::string Disc(double radius)
    {
        return Line(TracedCall{"draw_circle", {80, 144, radius, 0}, 0, ""});
    }
    static double TwoThirds(double size) { return size / 1.5; }
};

TEST_F(GasDrawTest, EachLookDrawsItsPassesInItsColours)
{
    const std::string self = "draw_self";
    struct Case {
        int32_t object;
        bool stunned;
        double rim, fill;
        std::vector<std::string> core, after;
    };
    const Case cases[] = {
        // the first gas enemies: discs with the sprite on top
        {gasChaser, false, 255, 0, {Disc(8)}, {Disc(8 / 1.5), self}},
        {gasChaser, true, 16777215, 255, {Disc(8)}, {Disc(8 / 1.5), self}},
        // the plain core: the discs alone
        {gasBounce, false, 255, 0, {Disc(8)}, {Disc(8 / 1.5)}},
        {gasBounce, true, 16777215, 255, {Disc(8)}, {Disc(8 / 1.5)}},
        // the sprite core, red rims
        {gasDescendFast, false, 255, 0, {self}, {}},
        {gasDescendFast, true, 255, 16777215, {self}, {}},
        // the sprite core, white rims
        {neonFloat, false, 16777215, 0, {self}, {}},
        {neonFloat, true, 255, 16777215, {self}, {}},
    };
    for (const Case& c : cases) {
        const Value g = At(c.object);
        of.direction(g) = 0;
        of.movesp(g) = 0;
        of.maxsp(g) = 0;
        of.origMaxsp(g) = 0;
        of.hitStun(g) = c.stunned;
        // No shade: only the body is drawn.
        global.lowSpec = 1;
        const std::vector<std::string> drawn = Drawn(g);
        global.lowSpec = 0;
        EXPECT_EQ(drawn, Expected(g, c.rim, c.core, c.fill, TwoThirds, c.after)) << c.object << " " << c.stunned;
        instance_destroy(g);
    }
}

// The members' fills and the sprite look without `stompa`, each by its own table and Draw,
// in a time stop that holds the puffs' ages: the neon gas chaser fills a living puff one
// pixel inside its rim; the dark wanderer fills four fifths, a spent puff (`icr` below
// `rSize`) too; the sinking gas, unstompable and stunned, draws a core disc between the
// passes in place of its sprite, in its bare colours.
TEST_F(GasDrawTest, TheMembersFillsAndTheBareSpriteLook)
{
    const auto circlesDrawn = [this](const Value& g, double firstAge, double secondAge) {
        SetAge(g, 0, firstAge);
        SetAge(g, 1, secondAge);
        global.pTimeStop = 1;
        global.lowSpec = 1;
        std::vector<TracedCall> calls = [&] {
            StartDrawTrace();
            Step();
            return TracedBy(g.Int());
        }();
        global.pTimeStop = 0;
        global.lowSpec = 0;
        return calls;
    };
    const Value chaser = At(neonGasChaser);
    ASSERT_EQ(RealOf(of.rSize(chaser)), 8);
    ASSERT_EQ(RealOf(of.fPartAmt(chaser)), 8);
    std::vector<TracedCall> circles = Named(circlesDrawn(chaser, 9, 11), "draw_circle");
    ASSERT_EQ(circles.size(), 7u + 1 + 7 + 1) << "no rim or fill for the two spent puffs";
    EXPECT_EQ(circles[8].args[2], 8 - Age(chaser, 2) - 1) << "the first living puff's fill";
    EXPECT_EQ(circles.back().args[2], 7) << "the core's fill";
    instance_destroy(chaser);

    const Value wanderer = At(enmDarkWander);
    ASSERT_EQ(RealOf(of.rSize(wanderer)), 10);
    ASSERT_EQ(RealOf(of.fPartAmt(wanderer)), 16);
    circles = Named(circlesDrawn(wanderer, 9, 11), "draw_circle");
    ASSERT_EQ(circles.size(), 16u + 1 + 17 + 1) << "the fill of the spent puff too";
    EXPECT_NEAR(circles[17].args[2], (10 - 9) / 1.25, 1e-12);
    EXPECT_NEAR(circles[18].args[2], (10 - 11) / 1.25, 1e-12);
    EXPECT_EQ(circles.back().args[2], 8);
    instance_destroy(wanderer);

    const Value sinking = At(gasDescend);
    ASSERT_EQ(RealOf(of.rSize(sinking)), 6);
    ASSERT_EQ(RealOf(of.fPartAmt(sinking)), 6);
    of.stompa(sinking) = 0;
    of.hitStun(sinking) = 1;
    const std::vector<TracedCall> calls = circlesDrawn(sinking, 5, 7);
    EXPECT_TRUE(Named(calls, "draw_self").empty());
    EXPECT_EQ(Named(calls, "draw_set_colour").front().args[0], 16777215) << "the bare rims";
    EXPECT_EQ(Named(calls, "draw_set_colour").back().args[0], 255) << "the bare fills";
    EXPECT_EQ(Named(calls, "draw_circle").size(), 6u + 1 + 6) << "the core disc between the passes, no fill disc";
    instance_destroy(sinking);
}

// The neon gas chaser's fills lie one pixel inside each rim and its core's fill is 7; dying,
// it draws its living puffs' rims and fills alone, neither its core nor its face.
TEST_F(GasDrawTest, TheNeonGasChasersFillsAndItsDyingBody)
{
    const Value g = At(neonGasChaser);
    of.movesp(g) = 0;
    of.maxsp(g) = 0;
    global.lowSpec = 1;
    const std::vector<std::string> drawn = Drawn(g);
    EXPECT_EQ(drawn, Expected(g, 255, {Disc(8)}, 0, [](double size) { return size - 1; }, {Disc(7), "draw_self"}));
    of.ehp(g) = 0;
    Step();
    const std::vector<TracedCall> dying = [&] {
        StartDrawTrace();
        Step();
        return TracedBy(g.Int());
    }();
    global.lowSpec = 0;
    int living = 0;
    for (int puff = 0; puff <= 8; puff++) living += Age(g, puff) < 8 - 1e-5;
    EXPECT_TRUE(Named(dying, "draw_self").empty());
    EXPECT_EQ(Named(dying, "draw_circle").size(), size_t(2 * living));
}

// Dying too, the neon gas chaser leaves its shade on the shade layer.
TEST_F(GasDrawTest, TheDyingNeonGasChaserStillDrawsItsShade)
{
    const Value g = At(neonGasChaser);
    of.ehp(g) = 0;
    Step();
    ASSERT_EQ(RealOf(of.alive(g)), 0);
    StartDrawTrace();
    Step();
    const std::vector<TracedCall> shades = Named(TracedBy(g.Int()), "draw_sprite");
    ASSERT_EQ(shades.size(), 1u);
    EXPECT_EQ(shades[0].args[0], 117);
    EXPECT_TRUE(shades[0].onSurface);
}

// The fire bat's living flames over its body, every outer layer before any inner one, each
// at the frame of its age; asleep under a ceiling, the spent-flame look alone.
TEST_F(GasDrawTest, TheFireBatDrawsItsFlamesInTwoLayers)
{
    global.ply = -1000;
    for (bool awake : {true, false}) {
        if (!awake) Wall(72, 120);
        const Value bat = At(enmFirebat);
        ASSERT_EQ(RealOf(of.active(bat)) == 1, awake);
        StartDrawTrace();
        Step();
        const std::vector<TracedCall> calls = TracedBy(bat.Int());
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().name, "draw_self");
        std::vector<double> drawn, expected;
        for (const TracedCall& call : Named(calls, "draw_sprite")) {
            drawn.push_back(call.args[0]);
            drawn.push_back(call.args[1]);
        }
        for (double sprite : awake ? std::vector<double>{710, 711} : std::vector<double>{83}) {
            for (int flame = 0; flame <= 4; flame++) {
                if (Age(bat, flame) >= 8) continue;
                expected.push_back(sprite);
                expected.push_back(std::floor(Age(bat, flame)));
            }
        }
        EXPECT_EQ(drawn, expected) << awake;
        instance_destroy(bat);
    }
}

} // namespace gas_body_test
