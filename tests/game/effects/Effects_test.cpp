// The effect parents, the one-shot effects, the blood, splash and smoke particles and the
// balloon pieces, run step by step on the stand-in with their own sprites; walls of the
// tests' own.
#include "EffectsFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace game;

// Each effect is created at rest and stepped until it is gone, and the count must equal what Life
// gives for its start frame, speed and frame count. Six frames at 0.5 from frame 0, for example,
// take 12 steps; starting at frame 1 saves two of them.
TEST_F(EffectsTest, OneShotEffectsPlayOnceAndAreGoneAfterTheirLastFrame)
{
    const struct {
        const char* name;
        int32_t object;
        double start, speed;
    } effects[] = {
        {"fxFlashBall", fxFlashBall, 1, 0.3},    {"fxMuzzleflash", fxMuzzleflash, 0, 0.5},
        {"fxHit", fxHit, 0, 0.6},                {"fxSmokeball", fxSmokeball, 0, 0.6},
        {"fxBulletHitWall", fxBulletHitWall, 0, 0.6}, {"objCrumbleFx", objCrumbleFx, 0, 0.5},
        {"objJumpSmallerFx", objJumpSmallerFx, 0, 0.5}, {"objJumpFx", objJumpFx, 0, 0.5},
        {"objSpherefx", objSpherefx, 0, 0.5},    {"objDustFx", objDustFx, 0, 0.5},
    };
    for (const auto& e : effects) {
        const Value id = instance_create(100, 100, e.object);
        EXPECT_FLOAT_EQ(float(RealOf(of.image_speed(id))), float(e.speed)) << e.name;
        EXPECT_EQ(RealOf(of.image_index(id)), e.start) << e.name;
        const double frames = RealOf(CallNamed("sprite_get_number", {of.sprite_index(id)}));
        ASSERT_GT(frames, 1) << e.name << " has a sprite of its own";
        // An effect that outlives Lifetime's 400 steps returns -1, which no count from Life can
        // equal, so one that fails to end fails here too.
        EXPECT_EQ(Lifetime(id), Life(float(e.start), float(e.speed), float(frames))) << e.name;
    }
}

TEST_F(EffectsTest, CreatorsSetTheSpriteOfThePuffAndTheBulletSpark)
{
    const Value spark = instance_create(100, 100, fxBulletHitWall);
    EXPECT_EQ(RealOf(of.sprite_index(spark)), 112);

    // The dead body's puff: its sprite set after creation, its end the one-shot parent's.
    const Value puff = instance_create(100, 100, fxJobutsu);
    of.sprite_index(puff) = 102;
    EXPECT_FLOAT_EQ(float(RealOf(of.image_speed(puff))), 0.3f);
    // Life adds 0.3 up in single precision instead of dividing: 6 / 0.3 is exactly 20, so rounding
    // in the running sum decides whether one more step is needed.
    EXPECT_EQ(Lifetime(puff), Life(0, 0.3f, 6));

    // A plain one-shot effect of one frame goes at its first animation end.
    const Value single = instance_create(100, 100, parentNoloopFx);
    of.sprite_index(single) = 117;
    of.image_speed(single) = 0.4;
    // The index goes 0, 0.4, 0.8 and then 1.2, past the single frame, so the effect lasts 3 steps.
    EXPECT_EQ(Lifetime(single), Life(0, 0.4f, 1));
}

TEST_F(EffectsTest, FlashBallJittersByWholePixels)
{
    std::set<std::pair<double, double>> places;
    for (int32_t n = 0; n < 60; n++) {
        const Value ball = instance_create(100, 100, fxFlashBall);
        places.insert({RealOf(of.x(ball)), RealOf(of.y(ball))});
    }
    for (const auto& [px, py] : places) {
        EXPECT_TRUE(px >= 98 && px <= 102 && px == std::floor(px)) << px;
        EXPECT_TRUE(py >= 98 && py <= 102 && py == std::floor(py)) << py;
    }
    // Offsets of -2 to 2 on both axes allow 25 places. Jitter on one axis alone would give at most
    // 5, so more than 10 shows that both axes vary.
    EXPECT_GT(places.size(), 10u);
}

// Its pixels are read back, so it runs on the GL ES device; the suite's other tests run
// on the null device.
class EffectsPixelsTest : public EffectsTest {};

TEST_F(EffectsPixelsTest, SmallerJumpDustDrawsTheHalvesItIsGiven)
{
    // Sprite 94 is 16 x 8 with its origin at the middle of its bottom edge, drawn at (40,
    // 40) over x 32 to 47 and y 32 to 39 either way round; its picture is not symmetric.
    const Value target = surface_create(80, 80);
    const Value dust = instance_create(40, 40, objJumpSmallerFx);
    // Runs the dust's Draw event between setting and resetting the target, so the picture lands on
    // the surface, which is cleared first to keep one call's pixels out of the next. The event
    // acts on self, which must be the dust meanwhile and the caller again afterwards. The result
    // is 128 pixels, row by row, 16 to a row.
    const auto drawn = [&](double emitTo) {
        of.emitTo(dust) = emitTo;
        surface_set_target(target);
        draw_clear_alpha(0, 0);
        kit::g_Self = Instance_FindById(dust.Int());
        CallNamed("event_perform", {ev_draw, 0});
        kit::g_Self = caller;
        surface_reset_target();
        std::vector<uint32_t> pixels;
        for (int32_t py = 32; py < 40; py++)
            for (int32_t px = 32; px < 48; px++)
                pixels.push_back(uint32_t(RealOf(CallNamed("surface_getpixel_ext", {target, px, py}))));
        return pixels;
    };
    const std::vector<uint32_t> plain = drawn(-1), mirrored = drawn(1), both = drawn(0);
    // Two blank or identical pictures could pass the mirror comparison below without proving
    // anything, so the test stops here if they match.
    ASSERT_NE(plain, mirrored);
    for (size_t row = 0; row < 8; row++) {
        for (size_t column = 0; column < 16; column++) {
            // Columns are compared from opposite ends: row 2, column 3 is index 35 in the plain
            // picture and 44 in the mirrored one.
            const uint32_t p = plain[row * 16 + column], m = mirrored[row * 16 + 15 - column];
            EXPECT_EQ(p, m) << "-1 draws the plain half and 1 its mirror image, at " << column << ", " << row;
            // The top byte is alpha. Only coverage is compared, since colours may blend where the
            // two halves overlap.
            const uint32_t b = both[row * 16 + column];
            EXPECT_EQ(b >> 24 != 0, (p >> 24 != 0) || (mirrored[row * 16 + column] >> 24 != 0)) << "0 draws both";
        }
    }
}

TEST_F(EffectsTest, MovingEffectRecordsItsSpeedAndFollowsTheTimeStop)
{
    emitMovingFx(40, 40.5, 84, 0.5, 0, 2);
    const Value fx = self.myFx;
    EXPECT_EQ(RealOf(of.imgSp(fx)), -1);
    Step();
    EXPECT_EQ(RealOf(of.imgSp(fx)), 0.5) << "recorded at its first step";
    // TimeStopBound is the run controller's: where it lets the effect act, it moves.
    kit::g_Self = Instance_FindById(fx.Int());
    // The answer depends on which instance is self, so it is asked as the effect. Either answer is
    // accepted, and the checks below follow it: moved 2 pixels and animating, or held in place
    // with an animation speed of 0 while imgSp keeps 0.5.
    const bool free = bool(TimeStopBound());
    kit::g_Self = caller;
    EXPECT_EQ(RealOf(of.xx(fx)), free ? 42 : 40);
    EXPECT_FLOAT_EQ(float(RealOf(of.image_speed(fx))), free ? 0.5f : 0);
    EXPECT_EQ(RealOf(of.x(fx)), free ? 42 : 40);
    // The precise y is 40.5, and a half goes to the even number here, so 40 and not 41.
    EXPECT_EQ(RealOf(of.y(fx)), 40) << "drawn on whole pixels";

    // An effect whose creator sets no animation speed stays until the room ends.
    emitMovingFx(40, 40, 84, 0, 0, 0);
    EXPECT_EQ(Lifetime(self.myFx, 100), -1);
}

TEST_F(EffectsTest, BloodRisesWithTheFallingPlayerAndEndsOnWallsOrItsAlarm)
{
    global.fallspeed = 4;
    const Value drop = instance_create(100, 100, fxBlood);
    const double xsp = RealOf(of.xsp(drop)), ysp = RealOf(of.ysp(drop));
    EXPECT_TRUE(ysp >= -2 && ysp < 1) << ysp;
    EXPECT_TRUE(std::abs(xsp) < 1) << xsp;
    EXPECT_EQ(RealOf(of.alarm(drop)[0]), 120);
    Step();
    // The drop moves by the speed it had before gravity: with ysp -1 it goes from 100 to 95, and
    // only then does ysp become -0.8. Positions get a wider tolerance than speeds because the
    // runtime keeps them in single precision.
    EXPECT_NEAR(RealOf(of.y(drop)), 100 + ysp - 4, 1e-4) << "its own motion, and 4 up with the player";
    EXPECT_NEAR(RealOf(of.x(drop)), 100 + xsp, 1e-4);
    EXPECT_NEAR(RealOf(of.ysp(drop)), ysp + 0.2, 1e-9);
    EXPECT_NEAR(RealOf(of.xsp(drop)), xsp / 1.01, 1e-9);

    // With no scrolling, gravity or speed the drop hangs where it was made, away from walls, so
    // only its alarm can end it.
    global.fallspeed = 0;
    global.grav = 0;
    const Value free = instance_create(100, 500, fxBlood);
    of.xsp(free) = 0;
    of.ysp(free) = 0;
    EXPECT_EQ(Lifetime(free), 120) << "its alarm";

    const Value onWall = instance_create(100, 300, fxBlood);
    // The wall covers x 96 to 111 and y 296 to 311, so the drop is already inside it when the
    // first step runs.
    instance_create(96, 296, TestObjects::Get().wall);
    EXPECT_EQ(Lifetime(onWall), 1) << "a solid wall ends it at once";
}

TEST_F(EffectsTest, SplashFliesUpByThePlayersSpeed)
{
    const Value player = instance_create(100, 100, objPlayer_n);
    const struct {
        double playerYsp, low, high;
    } cases[] = {{-3, -2, -1}, {0, -2, -1}, {6, -4, 0}};
    // A rising player gives the same range as one at rest; only falling widens it, at both ends.
    // The speed must be set before the splash is made, as the splash is checked without a step in
    // between.
    for (const auto& c : cases) {
        of.ysp(player) = c.playerYsp;
        for (int32_t n = 0; n < 20; n++) {
            const Value splash = instance_create(100, 100, fxSplash);
            const double ysp = RealOf(of.ysp(splash));
            EXPECT_TRUE(ysp >= c.low && ysp <= c.high) << c.playerYsp << ": " << ysp;
            EXPECT_EQ(RealOf(of.sprite_index(splash)), 548) << "its own sprite";
            EXPECT_EQ(RealOf(of.ugrav(splash)), 0.02);
        }
    }
    // The sprite is chosen at creation, so this comes after the loop that expects the normal one.
    global.hardMode = 1;
    EXPECT_EQ(RealOf(of.sprite_index(instance_create(100, 100, fxSplash))), 723);
}

TEST_F(EffectsTest, SmokePuffsSlowAndEndWithTheirAnimation)
{
    const Value puff = instance_create(100, 100, fxSmoke);
    const double speed = RealOf(of.smokesp(puff));
    EXPECT_TRUE(speed >= 2 && speed < 4);
    Step();
    // The direction is not known here, so lengths are compared: a puff launched at 3 moves 3
    // pixels in its first step and then has a speed of 2.7.
    const double dx = RealOf(of.xx(puff)) - 100, dy = RealOf(of.yy(puff)) - 100;
    EXPECT_NEAR(std::hypot(dx, dy), speed, 1e-3) << "its first step at its speed";
    EXPECT_NEAR(std::hypot(RealOf(of.xsp(puff)), RealOf(of.ysp(puff))), speed * 0.9, 1e-3);
    EXPECT_GT(Lifetime(puff), 0) << "gone at its animation end";

    const Value wisp = instance_create(100, 100, fxSmallSmoke);
    const double wx = RealOf(of.xsp(wisp)), wy = RealOf(of.ysp(wisp));
    EXPECT_TRUE(wy >= -1 && wy < -0.2 && std::abs(wx) <= 0.25) << wx << " " << wy;
    Step(3);
    EXPECT_NEAR(RealOf(of.yy(wisp)), 100 + 3 * wy, 1e-9) << "a constant rise";
    EXPECT_EQ(RealOf(of.y(wisp)), RealOf(game::round(of.yy(wisp))));
    EXPECT_GT(Lifetime(wisp), 0);
}

TEST_F(EffectsTest, BalloonPiecesPointAlongTheirFlightAndTheFasterGoSooner)
{
    std::vector<std::pair<double, int32_t>> lives; // launch speed, steps lived
    for (int32_t n = 0; n < 6; n++) {
        const Value piece = instance_create(80, 140, fxBalloonPiece);
        const double sp = RealOf(of.sp(piece)), dir = RealOf(of.dir(piece));
        ASSERT_TRUE(sp >= 3 && sp < 6) << sp;
        ASSERT_TRUE(dir >= 0 && dir < 359) << dir;
        EXPECT_FLOAT_EQ(float(RealOf(of.image_speed(piece))), float(sp * 0.1));
        int32_t steps = 0;
        while (Exists(piece)) {
            EXPECT_NEAR(RealOf(of.image_angle(piece)), dir, 1e-3) << "its launch angle throughout";
            const double xx = RealOf(of.xx(piece)), yy = RealOf(of.yy(piece));
            // The bound is the sum of sp, 0.85 sp, 0.85 squared sp and so on, the whole path of
            // something losing 15 % of its speed a step: 20 pixels for a launch at 3.
            EXPECT_LE(std::hypot(xx - 80, yy - 140), sp / 0.15);
            EXPECT_EQ(RealOf(of.x(piece)), RealOf(game::round(xx)));
            Step();
            steps++;
        }
        EXPECT_EQ(steps, Life(0, float(sp * 0.1), 6)) << "its 6 frames at a tenth of its speed";
        lives.push_back({sp, steps});
    }
    std::sort(lives.begin(), lives.end());
    // Sorted by launch speed, the lives may only shrink or stay equal, since close speeds can
    // round to the same whole number of steps. A launch at 3 lasts about 20 steps, one at 5 about
    // 12.
    for (size_t i = 1; i < lives.size(); i++) EXPECT_LE(lives[i].second, lives[i - 1].second);
}

} // namespace
