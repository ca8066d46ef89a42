// The homing floaters and their neon twins: the white jelly's cone, caps and decay, the
// bat's perch and waking, the red ball's bounces and eye, the ghost's rise, knock-back and
// strip, the wandering skull's anger and its cry; the neon jelly's caps and burst, the neon
// bat's stun, the neon red ball's speeds, bounce and eye, and the neon ghost's entrance.
#include "game/enemies/EnemiesFixture.h"

#include "Files/Object/Instance.h"

#include <cmath>
#include <set>

using namespace game;

namespace {

class FloatersTest : public EnemiesTest {
protected:
    void SetUp() override
    {
        EnemiesTest::SetUp();
        // The player far above, out of every reach.
        global.plx = global.eplx = 80;
        global.ply = global.eply = -1000;
    }
    // The target point `distance` pixels from (px, py) along `degrees`.
    static void TargetAlong(double px, double py, double degrees, double distance = 1000)
    {
        const double r = degrees * M_PI / 180;
        global.eplx = px + distance * std::cos(r);
        global.eply = py - distance * std::sin(r);
    }
    // Clears the walls and the enemies of one case before the next.
    static void ClearOut(int32_t object)
    {
        WITH(TestObjects::Get().wall) instance_destroy();
        WITH(object) instance_destroy();
    }
    void Perform(const Value& id, double event, double number)
    {
        kit::g_Self = Instance_FindById(id.Int());
        CallNamed("event_perform", {event, number});
        kit::g_Self = caller;
    }
};

TEST_F(FloatersTest, TheJellyGainsSpeedInsideItsConeUpToACapByItsHeading)
{
    struct Case {
        double heading, cap;
    };
    for (Case c : {Case{0, 0.4}, Case{270, 0.8}}) {
        global.plx = 48 + 100 * std::cos(c.heading * M_PI / 180);
        global.ply = 96 - 100 * std::sin(c.heading * M_PI / 180);
        global.eplx = global.plx;
        global.eply = global.ply;
        const Value j = instance_create(48, 96, enmWhiteJelly);
        Step(2);
        EXPECT_NEAR(RealOf(of.movesp(j)), 0.25, 1e-9) << "the first step finds the cap at 0.2";
        Step(20);
        EXPECT_NEAR(RealOf(of.movesp(j)), c.cap, 1e-9) << c.heading;
        instance_destroy(j);
    }
}

// Knocked along the shot at 3, stunned in place for 5 steps, then shedding 0.2 a step.
TEST_F(FloatersTest, AHitKnocksTheJellyBackAndTheSpeedDecays)
{
    TargetAlong(48, 96, 0);
    global.plx = global.eplx;
    global.ply = global.eply;
    const Value j = instance_create(48, 96, enmWhiteJelly);
    Step();
    of.hit(j) = 1;
    of.hitDir(j) = 0;
    Step();
    EXPECT_EQ(RealOf(of.movesp(j)), 3);
    EXPECT_EQ(RealOf(of.sprite_index(j)), 175);
    const double heldAt = RealOf(of.xx(j));
    Step(4);
    EXPECT_EQ(RealOf(of.xx(j)), heldAt);
    Step();
    EXPECT_NEAR(RealOf(of.movesp(j)), 2.8, 1e-9);
    Step();
    EXPECT_NEAR(RealOf(of.movesp(j)), 2.6, 1e-9);
    EXPECT_EQ(RealOf(of.sprite_index(j)), 176);
}

// Walls around a bat at (80, 112): a ceiling before a side, the right before the left, and
// a floor below a side wall leaves it awake.
TEST_F(FloatersTest, TheBatPicksItsPerchInOrder)
{
    enum Side { kAbove = 1, kRight = 2, kLeft = 4, kBelow = 8 };
    struct Case {
        int walls;
        double hang, active, sprite;
    };
    const Case cases[] = {
        {kAbove | kRight, -10, 0, 157}, {kRight | kLeft, 1, 0, 162}, {kRight | kLeft | kBelow, 0, 1, 153},
        {kLeft, -1, 0, 162},            {kLeft | kBelow, 0, 1, 153}, {0, 0, 1, 153},
    };
    for (const Case& c : cases) {
        if (c.walls & kAbove) Wall(72, 88);
        if (c.walls & kRight) Wall(88, 104);
        if (c.walls & kLeft) Wall(56, 104);
        if (c.walls & kBelow) Wall(72, 120);
        const Value bat = instance_create(80, 112, enmBat);
        EXPECT_EQ(RealOf(instance_number(enmBat)), 0) << "deactivated at its creation";
        instance_activate_all();
        Step();
        EXPECT_EQ(RealOf(of.hang(bat)), c.hang) << c.walls;
        EXPECT_EQ(RealOf(of.active(bat)), c.active) << c.walls;
        EXPECT_EQ(RealOf(of.sprite_index(bat)), c.sprite) << c.walls;
        if (c.hang == 1) {
            EXPECT_EQ(RealOf(of.image_xscale(bat)), -1) << "mirrored for the wall on its right";
        }
        ClearOut(enmBat);
    }
}

TEST_F(FloatersTest, ARoostingBatWakesWhenThePlayerComesLevel)
{
    Wall(72, 88);
    const Value bat = instance_create(80, 112, enmBat);
    instance_activate_all();
    Step(3);
    ASSERT_EQ(RealOf(of.active(bat)), 0);
    EXPECT_EQ(RealOf(of.direction(bat)), 270);
    global.ply = 109;
    Step();
    EXPECT_EQ(RealOf(of.active(bat)), 1);
    EXPECT_EQ(Logged("soundPlayOL").args[0], 110);
    EXPECT_EQ(RealOf(of.sprite_index(bat)), 153);
}

// Blocked on the right heading 45, from below heading 300, in a corner heading 45.
TEST_F(FloatersTest, TheRedBallBouncesOffWalls)
{
    struct Case {
        double heading;
        bool right, below, above;
        double leaves;
    };
    for (Case c : {Case{45, true, false, false, 135}, Case{300, false, true, false, 60},
                   Case{45, true, false, true, 225}}) {
        if (c.right) Wall(88, 136);
        if (c.below) Wall(72, 152);
        if (c.above) Wall(72, 120);
        const Value ball = instance_create(80, 144, enmRedBall);
        of.direction(ball) = c.heading;
        of.movesp(ball) = 1.2;
        TargetAlong(80, 144, c.heading);
        Step();
        EXPECT_NEAR(RealOf(of.direction(ball)), c.leaves, 1e-9) << c.heading;
        ClearOut(enmRedBall);
    }
}

// The eye by the bearing to the target; a bearing from 359 on keeps the eye it had, and a
// ball made with the target at 359.4 looks sideways from the start.
TEST_F(FloatersTest, TheRedBallsEyeFollowsTheBearing)
{
    global.plx = 80 + 100 * std::cos(359.4 * M_PI / 180);
    global.ply = 144 - 100 * std::sin(359.4 * M_PI / 180);
    const Value ball = instance_create(80, 144, enmRedBall);
    EXPECT_EQ(RealOf(of.eye(ball)), 182);
    EXPECT_EQ(RealOf(of.eyex(ball)), 1);
    of.active(ball) = 0;
    struct Case {
        double bearing, eye, eyex;
    };
    for (Case c : {Case{0, 182, 1}, Case{22.5, 184, 1}, Case{90, 185, 1}, Case{120, 184, -1}, Case{180, 182, -1},
                   Case{210, 183, -1}, Case{270, 181, -1}, Case{320, 183, 1}, Case{359.4, 183, 1}, Case{340, 182, 1},
                   Case{270, 181, -1}, Case{359, 181, -1}}) {
        of.playerDir(ball) = c.bearing;
        Step();
        EXPECT_EQ(RealOf(of.eye(ball)), c.eye) << c.bearing;
        EXPECT_EQ(RealOf(of.eyex(ball)), c.eyex) << c.bearing;
    }
}

// It rises at 2.25 a step to its mark under the player, slows, sinks back past it and pops.
TEST_F(FloatersTest, TheGhostRisesThenPopsOut)
{
    global.ply = 100;
    const Value g = instance_create(80, 240, enmObake);
    of.ascent(g) = 1;
    of.randAscent(g) = 40;
    Step();
    EXPECT_EQ(RealOf(of.yy(g)), 237.75);
    EXPECT_EQ(RealOf(of.sprite_index(g)), 203);
    int steps = 0;
    while (RealOf(of.ascent(g)) != 0 && steps++ < 200) Step();
    EXPECT_GT(RealOf(of.yy(g)), 140);
    EXPECT_EQ(RealOf(of.sprite_index(g)), 192);
    EXPECT_EQ(Logged("soundPlayOL").args[0], 129);
    EXPECT_EQ(RealOf(instance_number(fxSmoke)), 2);
}

TEST_F(FloatersTest, AHitKnocksTheGhostBackAndTheWellsSidesHoldIt)
{
    const Value g = instance_create(80, 144, enmObake);
    of.ascent(g) = 0;
    of.direction(g) = 90;
    TargetAlong(80, 144, 270);
    of.hit(g) = 1;
    Step();
    EXPECT_EQ(RealOf(of.movesp(g)), -0.8) << "no gain while the target lies behind";
    EXPECT_GT(RealOf(of.yy(g)), 144) << "heading up, drifting down";
    instance_destroy(g);
    // Within 160 pixels of a side it cannot move further out (the tests' room is 160 wide,
    // so both tests hold it).
    struct Case {
        double xx, heading;
    };
    for (Case c : {Case{RealOf(Value(room_width)) - 150, 0}, Case{150, 180}}) {
        const Value held = instance_create(80, 144, enmObake);
        of.xx(held) = c.xx;
        of.ascent(held) = 0;
        of.movesp(held) = 1;
        of.direction(held) = c.heading;
        TargetAlong(c.xx, 144, c.heading);
        Step(3);
        EXPECT_EQ(RealOf(of.xx(held)), c.xx) << c.heading;
        instance_destroy(held);
    }
}

// Knocked down at 2 and angry at once: with the player outside its cone the first angry
// step sheds 0.05 and 0.2.
TEST_F(FloatersTest, TheWanderingSkullTurnsAngryAtItsFirstHit)
{
    const Value s = instance_create(80, 144, enmWanderSkull);
    global.eplx = 80;
    global.eply = 0;
    of.hit(s) = 1;
    Step();
    EXPECT_EQ(RealOf(of.angry(s)), 1);
    EXPECT_NEAR(RealOf(of.movesp(s)), 1.75, 1e-9);
    EXPECT_EQ(RealOf(of.maxsp(s)), 1.8);
    EXPECT_EQ(RealOf(of.normalSpr(s)), 232);
    EXPECT_EQ(RealOf(of.sprite_index(s)), 231);
    EXPECT_EQ(Logged("soundPlayOL").args[0], 145);
    of.hit(s) = 1;
    Step();
    EXPECT_EQ(LastSound(), 144) << "an angry skull's hit";
}

// The cry pauses while time is stopped, resumes after, and stops at the room's end.
TEST_F(FloatersTest, TheAngrySkullsCryPausesInTheTimeStopAndEndsWithTheRoom)
{
    const Value s = instance_create(80, 144, enmWanderSkull);
    of.hit(s) = 1;
    Step();
    const Value voice = of.myAngryVoice(s);
    ASSERT_GE(RealOf(voice), 0);
    EXPECT_TRUE(bool(audio_is_playing(voice)));
    global.pTimeStop = 1;
    Step();
    EXPECT_TRUE(bool(audio_is_paused(voice)));
    global.pTimeStop = 0;
    Step();
    EXPECT_FALSE(bool(audio_is_paused(voice)));
    Perform(s, ev_other, ev_room_end);
    EXPECT_FALSE(bool(audio_is_playing(voice)));
}

// The neon jelly's cap by its heading after the turn: 180 is not below the horizon, a
// heading turned clockwise through 0 (-5) is held negative and capped as if upwards, 355
// gets the downward cap. A shot shoves it at 2 with no stun.
TEST_F(FloatersTest, TheNeonJellysCapByItsHeadingAndItsShove)
{
    struct Case {
        double heading, bearing, cap;
    };
    for (Case c : {Case{181.5, 170, 0.4}, Case{-3.5, -20, 0.4}, Case{356.5, 340, 0.8}}) {
        const Value j = instance_create(48, 96, neonJelly);
        of.direction(j) = c.heading;
        TargetAlong(48, 96, c.bearing);
        Step();
        EXPECT_NEAR(RealOf(of.direction(j)), c.heading - 1.5, 1e-4) << c.heading;
        EXPECT_EQ(RealOf(of.maxsp(j)), c.cap) << c.heading;
        instance_destroy(j);
    }
    const Value j = instance_create(48, 96, neonJelly);
    TargetAlong(48, 96, 90);
    of.direction(j) = 90;
    of.hit(j) = 1;
    of.hitDir(j) = 0;
    Step();
    EXPECT_EQ(RealOf(of.hitStun(j)), 0);
    EXPECT_NEAR(RealOf(of.movesp(j)), 1.799, 1e-9) << "2, less 0.001 off the cone and 0.2 above the cap";
    EXPECT_EQ(RealOf(of.sprite_index(j)), 348);
}

TEST_F(FloatersTest, TheNeonJellyBurstsIntoFourBubbles)
{
    const Value j = instance_create(48, 96, neonJelly);
    of.ehp(j) = 0;
    Step();
    EXPECT_FALSE(Exists(j));
    int bubbles = 0;
    EnemyCallsFlush();
    for (const LoggedCall& c : g_enemyCalls) bubbles += c.name == "emitMovingFx" && c.args[2] == 703;
    EXPECT_EQ(bubbles, 4);
    EXPECT_EQ(LastSound(), 117);
    EXPECT_EQ(FindLogged("scrDeadBody"), nullptr);
}

// A hit stuns the neon bat in place for 3 steps, a second hit restarting the stun, then
// flings it off along the last shot at 3.
TEST_F(FloatersTest, AHitStunsTheNeonBatThenFlingsItAlongTheShot)
{
    global.ply = global.eply = -1000;
    const Value b = instance_create(80, 144, neonBat);
    of.hit(b) = 1;
    of.hitDir(b) = 0;
    Step();
    EXPECT_EQ(RealOf(of.hitStun(b)), 1);
    EXPECT_EQ(Logged("soundPlayOL").args[0], 112);
    Step();
    of.hit(b) = 1;
    of.hitDir(b) = 180;
    Step();
    EXPECT_EQ(RealOf(of.alarm(b)[0]), 3) << "restarted";
    const double x0 = RealOf(of.xx(b));
    Step(2);
    EXPECT_EQ(RealOf(of.xx(b)), x0) << "still while stunned";
    EXPECT_EQ(RealOf(of.movesp(b)), 3);
    Step(2);
    EXPECT_LT(RealOf(of.xx(b)), x0) << "flung along the shot";
    EXPECT_EQ(RealOf(of.sprite_index(b)), 347);
}

// Heading away from the target, further than its jittered aim can reach its cone, the
// neon bat loses 0.025 a step, down to 1 and no further.
TEST_F(FloatersTest, TheNeonBatBrakesOutsideItsCone)
{
    const Value b = instance_create(80, 144, neonBat);
    global.plx = global.eplx = 80;
    global.ply = global.eply = 344;
    struct Case {
        double speed, after;
    };
    for (Case c : {Case{1.2, 1.175}, Case{1.01, 0.985}, Case{1, 1}}) {
        of.direction(b) = 90;
        of.movesp(b) = c.speed;
        Step();
        EXPECT_NEAR(RealOf(of.movesp(b)), c.after, 1e-9) << c.speed;
    }
}

// Touching a bat, the neon bat heads straight away from it, or anywhere when the two lie
// on one line x + y: there each step draws a new heading. Held by the time stop, neither
// moves between the steps.
TEST_F(FloatersTest, TheNeonBatTurnsAwayFromABatOrAnywhereOnEqualCoordinateSums)
{
    global.pTimeStop = 1;
    for (double bx : {90.0, 92.0}) {
        const Value neon = instance_create(80, 144, neonBat);
        const Value bat = instance_create(bx, 134, enmBat);
        instance_activate_all();
        of.x(neon) = of.xx(neon) = 80;
        of.y(neon) = of.yy(neon) = 144;
        of.x(bat) = of.xx(bat) = bx;
        of.y(bat) = of.yy(bat) = 134;
        std::set<double> headings;
        for (int n = 0; n < 8; n++) {
            Step();
            headings.insert(RealOf(of.direction(neon)));
        }
        if (bx == 90) {
            EXPECT_GT(headings.size(), 1u) << "a heading drawn at random each step";
            for (double heading : headings) EXPECT_EQ(heading, std::floor(heading));
        } else {
            EXPECT_EQ(headings, std::set<double>{RealOf(point_direction(bx, 134, 80, 144))});
        }
        instance_destroy(neon);
        instance_destroy(bat);
    }
    global.pTimeStop = 0;
}

// A hit throws the neon red ball at 3, which the same step brings to 2.8 in the cone or
// 2.55 outside; braking takes 1.15 to 0.9; from 1 it reaches 1.5 in 10 steps, in the view
// only.
TEST_F(FloatersTest, TheNeonRedBallsSpeed)
{
    struct Case {
        double x, speed, bearing;
        bool hit;
        int steps;
        double after;
    };
    for (Case c : {Case{80, 1, 0, true, 1, 2.8}, Case{80, 1, 180, true, 1, 2.55}, Case{80, 1.15, 180, false, 1, 0.9},
                   Case{80, 1, 0, false, 10, 1.5}, Case{80, 1, 0, false, 11, 1.5}, Case{240, 1, 0, false, 10, 1}}) {
        const Value ball = instance_create(c.x, 144, neonRedBall);
        of.direction(ball) = 0;
        of.rotatesp(ball) = 0;
        of.movesp(ball) = c.speed;
        TargetAlong(c.x, 144, c.bearing);
        of.hit(ball) = c.hit;
        of.hitDir(ball) = 0;
        Step(c.steps);
        EXPECT_NEAR(RealOf(of.movesp(ball)), c.after, 1e-9) << c.x << " " << c.speed << " " << c.bearing;
        ClearOut(neonRedBall);
    }
}

// The neon red ball leaves walls by the floaters' table, which keeps a negative heading,
// and has an eye from its Create, a bearing of 359 to 360 too.
TEST_F(FloatersTest, TheNeonRedBallsBounceAndEye)
{
    Wall(72, 120);
    const Value ball = instance_create(80, 144, neonRedBall);
    of.direction(ball) = 60;
    of.rotatesp(ball) = 0;
    Step();
    EXPECT_NEAR(RealOf(of.direction(ball)), -60, 1e-9);
    ClearOut(neonRedBall);
    global.plx = 80 + 100 * std::cos(359.5 * M_PI / 180);
    global.ply = 144 - 100 * std::sin(359.5 * M_PI / 180);
    const Value eyed = instance_create(80, 144, neonRedBall);
    EXPECT_EQ(RealOf(of.eye(eyed)), 182);
    EXPECT_EQ(RealOf(of.eyex(eyed)), 1);
    EXPECT_EQ(RealOf(of.ehp(eyed)), 40);
}

// The neon ghost always rises, at 2.25, to 32 to 64 pixels under the player, its rise
// slowing by 0.175 a step past the line, and pops on the way back; a hit ends the entrance
// at -0.8 without the pop.
TEST_F(FloatersTest, TheNeonGhostsEntrance)
{
    global.ply = 100;
    const Value g = instance_create(80, 240, neonObake);
    EXPECT_EQ(RealOf(of.ascent(g)), 1);
    EXPECT_GE(RealOf(of.randAscent(g)), 32);
    EXPECT_LE(RealOf(of.randAscent(g)), 64);
    of.randAscent(g) = 40;
    Step();
    EXPECT_EQ(RealOf(of.yy(g)), 237.75);
    EXPECT_EQ(RealOf(of.sprite_index(g)), 350);
    for (int n = 0; n < 100 && RealOf(of.ascent(g)) == 1; n++) Step();
    const double rise = RealOf(of.ysp(g));
    Step();
    EXPECT_NEAR(RealOf(of.ysp(g)), rise + 0.175, 1e-9);
    int steps = 0;
    while (RealOf(of.ascent(g)) != 0 && steps++ < 200) Step();
    EXPECT_GT(RealOf(of.yy(g)), 140);
    EXPECT_EQ(RealOf(of.sprite_index(g)), 349);
    EXPECT_EQ(LastSound(), 129);
    EXPECT_EQ(RealOf(instance_number(fxSmoke)), 2);
    instance_destroy(g);
    WITH(fxSmoke) instance_destroy();

    const Value hit = instance_create(80, 240, neonObake);
    TargetAlong(80, 240, 0);
    of.hit(hit) = 1;
    Step();
    EXPECT_EQ(RealOf(of.ascent(hit)), 0);
    EXPECT_EQ(RealOf(of.movesp(hit)), -0.8);
    EXPECT_EQ(RealOf(of.alarm(hit)[1]), 5);
    EXPECT_EQ(RealOf(instance_number(fxSmoke)), 0);
}

// A shot only stops the neon skull and stuns it: its animation runs at 0.4 from then on and
// its speed comes back by 0.05 a step, to 0.65 over a cruising speed of 0.62. A stomp kills
// it, its gems flying to the player.
TEST_F(FloatersTest, BulletsOnlyStunTheNeonSkullAndAStompKillsIt)
{
    const Value s = Put(neonSkull, 80, 144);
    EXPECT_EQ(RealOf(of.bulletImmune(s)), 1);
    of.rotAmt(s) = 0;
    of.maxsp(s) = 0.62;
    of.hit(s) = 1;
    Step();
    EXPECT_NEAR(RealOf(of.movesp(s)), 0.05, 1e-9);
    EXPECT_EQ(RealOf(of.sprite_index(s)), 354);
    Step(20);
    EXPECT_NEAR(RealOf(of.movesp(s)), 0.65, 1e-9);
    EXPECT_NEAR(RealOf(of.image_speed(s)), 0.4, 1e-6);
    EXPECT_EQ(RealOf(of.sprite_index(s)), 353);
    EXPECT_EQ(RealOf(of.ehp(s)), 30);
    const Value player = PlayerAbove(s);
    Step(2);
    EXPECT_FALSE(Exists(s));
    EXPECT_EQ(Logged("scrCurrencySpawn").stomped, 1);
    instance_destroy(player);
}

// Under a ceiling the fire bat sleeps, keeping a shot for its first awake step, until the
// player is below it: then it dives, flung along the shot at 3 with its cry. A stomp burns
// the player in the same touch.
TEST_F(FloatersTest, TheFireBatSleepsUnderACeilingUntilThePlayerIsBelow)
{
    Wall(72, 120);
    const Value bat = Put(enmFirebat, 80, 144);
    of.hit(bat) = 1;
    of.hitDir(bat) = 0;
    Step(3);
    ASSERT_EQ(RealOf(of.active(bat)), 0);
    EXPECT_EQ(RealOf(of.sprite_index(bat)), 157);
    EXPECT_EQ(RealOf(of.hit(bat)), 1);
    global.ply = 145;
    Step();
    EXPECT_EQ(RealOf(of.active(bat)), 1);
    EXPECT_EQ(LastSound(), 110);
    Step();
    EXPECT_EQ(RealOf(of.hit(bat)), 0);
    EXPECT_EQ(LastSound(), 112);
    EXPECT_NEAR(RealOf(of.movesp(bat)), 2.775, 1e-9) << "3, less 0.025 outside its cone and 0.2";
    EXPECT_EQ(RealOf(of.sprite_index(bat)), 161);
    ClearOut(enmFirebat);
    const Value awake = Put(enmFirebat, 80, 144);
    EXPECT_EQ(RealOf(of.active(awake)), 1) << "no ceiling";
    of.ehp(awake) = 1000;
    const Value player = PlayerAbove(awake);
    global.playerDamaged = 0;
    Step();
    EXPECT_FALSE(g_scrEnemyStompedCalls.empty());
    EXPECT_FALSE(g_scrTypicalDamageCalls.empty());
    instance_destroy(player);
}

} // namespace
