// The bouncing debris, the crate lid and the time shards on writer-made walls: throws,
// landings, bounces off walls and ceilings, the creep, kicks, push-outs, blinks and ends,
// the time stop and the shards' cap.
#include "EffectsFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace game;

class DebrisTest : public EffectsTest {
protected:
    // Shells and casings are thrown by the player's facing; this player has no mask.
    void SetUp() override
    {
        EffectsTest::SetUp();
        player = instance_create(20, 20, objPlayer_n);
    }
    // A floor of walls whose top is y 208, from x 64 to 159.
    static void Floor()
    {
        for (double wx = 64; wx < 160; wx += 16) Wall(wx, 208);
    }
    static Value Piece(int32_t object, double x, double y, double xsp, double ysp)
    {
        const Value piece = instance_create(x, y, object);
        of.xsp(piece) = xsp;
        of.ysp(piece) = ysp;
        return piece;
    }
    static double Var(const kit::Ref& ref) { return RealOf(ref); }
    Value player;
};

// The pieces' masks are squares centred on the piece, `half` their side: shells and
// casings 4 pixels, glass and pot pieces 6, block debris 8.
const struct {
    const char* name;
    int32_t object;
    double half;
    bool hops;
} kBouncing[] = {
    {"fxShotgunShell", fxShotgunShell, 2, true},       {"fxCasing", fxCasing, 2, true},
    {"fxGlassShard", fxGlassShard, 3, false},          {"fxPoisonPotPieces", fxPoisonPotPieces, 3, false},
    {"breakablesDebris", breakablesDebris, 4, false},
};

TEST_F(DebrisTest, ShellsFlyOffAgainstThePlayersFacing)
{
    for (int32_t object : {fxShotgunShell, fxCasing}) {
        for (double facing : {1.0, -1.0}) {
            std::set<double> speeds, lifts;
            for (int32_t n = 0; n < 30; n++) {
                of.image_xscale(player) = facing;
                const Value shell = instance_create(80, 100, object);
                speeds.insert(-Var(of.xsp(shell)) * facing);
                lifts.insert(Var(of.ysp(shell)));
                EXPECT_EQ(Var(of.image_index(shell)), 0);
                instance_destroy(shell);
            }
            EXPECT_EQ(speeds, (std::set<double>{1, 2, 3}));
            EXPECT_EQ(lifts, (std::set<double>{-3, -2, -1, 0}));
        }
    }
}

TEST_F(DebrisTest, LandingsStopThePieceAndTakeAThirdOfItsSpeedButShellsMayHop)
{
    Floor();
    for (const auto& k : kBouncing) {
        SCOPED_TRACE(k.name);
        std::set<double> after;
        for (int32_t n = 0; n < 16; n++) {
            // Just above the floor, 2 pixels a step down once gravity is added.
            const Value piece = Piece(k.object, 100, 207 - k.half, 1, 2 - 0.08);
            Step();
            after.insert(Var(of.ysp(piece)));
            EXPECT_NEAR(Var(of.xsp(piece)), 0.7, 1e-9);
            EXPECT_NEAR(Var(of.x(piece)), 100.7, 1e-4);
            instance_destroy(piece);
        }
        EXPECT_EQ(after, (k.hops ? std::set<double>{-1, 0} : std::set<double>{0}));
    }
}

TEST_F(DebrisTest, PiecesBounceOffWallsAndStopAtCeilings)
{
    Wall(96, 80);
    Wall(120, 160);
    for (const auto& k : kBouncing) {
        SCOPED_TRACE(k.name);
        // Rising fast into the ceiling, whose underside is y 95.
        const Value up = Piece(k.object, 104, 97 + k.half, 1, -3);
        Step();
        EXPECT_EQ(Var(of.ysp(up)), 0);
        EXPECT_NEAR(Var(of.xsp(up)), 0.7, 1e-9) << "a ceiling takes 30 % too";
        // Into the wall at x 120, then back at 70 %.
        const Value side = Piece(k.object, 116 - k.half, 168, 6, 0);
        Step();
        EXPECT_NEAR(Var(of.xsp(side)), -4.2, 1e-9);
        instance_destroy(up);
        instance_destroy(side);
    }
}

TEST_F(DebrisTest, RestingPiecesCreepAtLeast5HundredthsUnlessStill)
{
    Floor();
    for (const auto& k : kBouncing) {
        SCOPED_TRACE(k.name);
        // Resting: on the floor, and a probe 0.08 lower already touching it (shells and
        // casings hop now and then, but creep all the same).
        const Value still = Piece(k.object, 80, 208.45 - k.half, 0, 0);
        const Value creeping = Piece(k.object, 120, 208.45 - k.half, 0.01, 0);
        std::set<double> animations;
        for (int32_t step = 1; step <= 12; step++) {
            Step();
            ASSERT_EQ(Var(of.x(still)), 80) << step;
            if (!k.hops) {
                ASSERT_EQ(Var(of.ysp(creeping)), 0) << "on the ground every step, " << step;
            }
            ASSERT_NEAR(Var(of.x(creeping)), 120 + 0.05 * step, 1e-4) << step;
            animations.insert(Var(of.image_speed(still)));
        }
        // Block debris restores its own speed every step.
        if (!k.hops && k.object != breakablesDebris) {
            EXPECT_GT(animations.size(), 1u) << "its animation speed drawn anew on the ground";
        }
        instance_destroy(still);
        instance_destroy(creeping);
    }
}

TEST_F(DebrisTest, ThePlayerKicksShellsGlassAndPotPiecesOnceTheyMayBeTouched)
{
    const struct {
        int32_t object;
        int32_t untouchable;
        std::set<double> xsp, ysp;
    } cases[] = {
        {fxShotgunShell, 30, {-2, -1, 0, 1, 2}, {-3, -2}},
        {fxCasing, 30, {-2, -1, 0, 1, 2}, {-3, -2}},
        {fxGlassShard, 30, {-1, 0, 1}, {-2, -1}},
        {fxPoisonPotPieces, 7, {-1, 0, 1}, {-2, -1}},
    };
    // The kicker stands where the piece is made.
    FloorUnder(100, 100);
    for (const auto& c : cases) {
        std::set<double> xs, ys;
        for (int32_t n = 0; n < 8; n++) {
            const Value kicker = Player(100, 100);
            const Value piece = Piece(c.object, 100, 100, 0, 0);
            of.ugrav(piece) = 0;
            Step(c.untouchable - 1);
            ASSERT_EQ(Var(of.ysp(piece)), 0) << "not kicked while untouchable";
            Step();
            xs.insert(Var(of.xsp(piece)));
            ys.insert(Var(of.ysp(piece)));
            instance_destroy(kicker);
            if (n == 0) {
                EXPECT_EQ(Lifetime(piece), 120) << "a kick gives it 120 steps more";
            } else {
                instance_destroy(piece);
            }
        }
        EXPECT_TRUE(std::includes(c.xsp.begin(), c.xsp.end(), xs.begin(), xs.end()));
        EXPECT_EQ(ys, c.ysp);
    }

    Player(100, 100);
    const Value debris = Piece(breakablesDebris, 100, 100, 0, 0);
    of.ugrav(debris) = 0;
    Step(10);
    EXPECT_EQ(Var(of.ysp(debris)), 0) << "block debris is never kicked";
}

TEST_F(DebrisTest, PotPiecesBlinkFromStep15AndGoAtStep30)
{
    const Value piece = Piece(fxPoisonPotPieces, 100, 100, 0, 0);
    of.ugrav(piece) = 0;
    for (int32_t step = 1; step < 30; step++) {
        Step();
        ASSERT_EQ(Var(of.dflash(piece)), step < 15 || (step - 15) % 2 == 1 ? -1 : 1) << step;
    }
    Step();
    EXPECT_FALSE(Exists(piece));
}

TEST_F(DebrisTest, BlockDebrisTakesTheLookOfItsAreaAndStandsStillInATimeStop)
{
    const double sprites[] = {681, 115, 116, 115, 91, 115, 681};
    for (int32_t area = 0; area <= 6; area++) {
        global.area = area;
        const Value debris = instance_create(100, 100, breakablesDebris);
        EXPECT_EQ(Var(of.sprite_index(debris)), sprites[area]) << area;
        instance_destroy(debris);
    }

    // The well's player loads its area's sounds, and the game has no area 6.
    global.area = 1;
    GoToRoom(rmMain);
    StopTimeInTheWell(true);
    const Value debris = Piece(breakablesDebris, 240, 1000, 1, 1);
    of.dissapearing(debris) = 1;
    Step();
    const double dflash = Var(of.dflash(debris));
    Step(20);
    EXPECT_EQ(Var(of.x(debris)), 240);
    EXPECT_EQ(Var(of.y(debris)), 1000);
    EXPECT_EQ(Var(of.image_speed(debris)), 0);
    EXPECT_EQ(Var(of.dflash(debris)), dflash) << "no blink";
    EXPECT_EQ(Var(of.alarm(debris)[0]), 30);
    EXPECT_EQ(Var(of.alarm(debris)[2]), 7);
    StopTimeInTheWell(false);
    Step();
    EXPECT_EQ(Var(of.x(debris)), 241);
    EXPECT_FLOAT_EQ(float(Var(of.image_speed(debris))), float(Var(of.imgSp(debris))));
}

// Out of the wall's right side is solid, its left free: a piece moves left by its step,
// then up by it; a time shard moves its precise position the same way.
TEST_F(DebrisTest, APieceInsideASolidIsPushedOutOneStepOrDestroyed)
{
    Wall(96, 192);
    for (double wx = 192; wx < 256; wx += 16)
        for (double wy = 32; wy < 96; wy += 16) Wall(wx, wy);
    const struct {
        const char* name;
        int32_t object;
        double step;
    } pieces[] = {{"fxGlassShard", fxGlassShard, 8}, {"fxShotgunShell", fxShotgunShell, 4}, {"fxTimeShard", fxTimeShard, 8}};
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.name);
        const Value piece = Piece(p.object, 98, 200, 0, 0);
        of.ugrav(piece) = 0;
        const Value buried = Piece(p.object, 224, 64, 0, 0);
        Step();
        EXPECT_EQ(Var(of.x(piece)), 98 - p.step);
        EXPECT_EQ(Var(of.y(piece)), 200 - p.step);
        EXPECT_FALSE(Exists(buried)) << "no way out one step away";
        instance_destroy(piece);
    }
}

TEST_F(DebrisTest, CrateLidsTumbleToTheMiddleFallThroughAndBlinkAway)
{
    // The room is 160 wide: from its middle, x 80, too, the lid flies right.
    for (double x : {40.0, 80.0, 120.0}) {
        const Value lid = instance_create(x, 100, fxCrateLid);
        const double xsp = Var(of.xsp(lid));
        EXPECT_TRUE(x > 80 ? xsp >= -1 && xsp < 0 : xsp >= 0 && xsp < 1) << x << ": " << xsp;
        instance_destroy(lid);
    }
    Wall(32, 112);
    const Value lid = instance_create(40, 100, fxCrateLid);
    const double ysp = Var(of.ysp(lid)), spin = Var(of.angleAdd(lid));
    EXPECT_TRUE(ysp >= -3 && ysp < -2.8 && std::abs(spin) <= 1);
    int32_t ended = 0;
    double yy = 100, fall = ysp;
    for (int32_t step = 1; step < 200 && Exists(lid); step++) {
        Step();
        if (!Exists(lid)) {
            EXPECT_EQ(step, ended + 60) << "gone 60 steps after its animation";
            break;
        }
        fall += 0.1;
        yy += fall;
        ASSERT_NEAR(Var(of.yy(lid)), yy, 1e-6) << "through the wall, " << step;
        EXPECT_NEAR(Var(of.image_angle(lid)), std::fmod(spin * step + 360, 360), 1e-3);
        if (!ended && Var(of.depth(lid)) == 20000) ended = step;
        const bool drawn = !ended || (step - ended) % 2 == 1;
        ASSERT_EQ(Var(of.dFlash(lid)), drawn ? 1 : -1) << step;
        if (ended) {
            ASSERT_EQ(Var(of.image_speed(lid)), 0);
        }
    }
    EXPECT_GT(ended, 0);
    EXPECT_FALSE(Exists(lid));
}

TEST_F(DebrisTest, TimeShardsDriftSlowingDownAndFallAtMost72Hundredths)
{
    Floor();
    const Value shard = Piece(fxTimeShard, 100, 100, 2, 0);
    Step();
    EXPECT_NEAR(Var(of.xx(shard)), 102, 1e-9);
    EXPECT_NEAR(Var(of.xsp(shard)), 1.8, 1e-9) << "slowed by 10 %";
    EXPECT_NEAR(Var(of.ysp(shard)), 0.08 * 0.9, 1e-9);
    EXPECT_EQ(Var(of.x(shard)), 102);
    instance_destroy(shard);

    const Value falling = Piece(fxTimeShard, 80, 40, 0, 0);
    Step(100);
    EXPECT_NEAR(Var(of.ysp(falling)), 0.72, 1e-3);

    // On the floor: all of its vertical speed gone and 30 % of its horizontal.
    const Value landing = Piece(fxTimeShard, 120, 206.45, 1, 1);
    Step();
    EXPECT_EQ(Var(of.ysp(landing)), 0);
    EXPECT_NEAR(Var(of.xsp(landing)), 0.7 * 0.9, 1e-9);
}

// The player stands in a time field: time stops until the field is gone.
TEST_F(DebrisTest, TimeShardsFloatFrozenDuringATimeStop)
{
    FloorUnder(40, 100);
    Move(player, 40, 100);
    of.sprite_index(player) = kPlayerIdle;
    const Value field = instance_create(32, 92, TestObjects::Get().timeField);
    const Value shard = Piece(fxTimeShard, 100, 100, 1, 0);
    of.imgSp(shard) = 0.3;
    of.image_speed(shard) = 0.3;
    const double life = Var(of.alarm(shard)[0]);
    Step(3);
    EXPECT_EQ(Var(of.ysp(shard)), 0) << "no gravity";
    EXPECT_NEAR(Var(of.xsp(shard)), 0.9 * 0.9 * 0.9, 1e-9) << "still slowing";
    EXPECT_EQ(Var(of.image_speed(shard)), 0);
    EXPECT_EQ(Var(of.alarm(shard)[0]), life);
    EXPECT_EQ(Var(of.alarm(shard)[1]), 40);
    EXPECT_EQ(Var(of.alarm(shard)[2]), 27) << "alarm 2 runs on";
    instance_destroy(field);
    Step();
    EXPECT_FLOAT_EQ(float(Var(of.image_speed(shard))), 0.3f);
    EXPECT_NEAR(Var(of.ysp(shard)), 0.08 * 0.9, 1e-9);
}

// Still on a floor or moving through the air, the player nudges the shard by the signs
// of its speeds as they are when the two touch, after the player's own step.
TEST_F(DebrisTest, ThePlayerNudgesShardsAlongItsMotion)
{
    FloorUnder(40, 100);
    const struct {
        double x, xsp, ysp;
    } motions[] = {{40, 0, 0}, {100, 3, 5}, {100, -3, -5}};
    for (const auto& m : motions) {
        const Value mover = Player(m.x, 100);
        of.xsp(mover) = m.xsp;
        of.ysp(mover) = m.ysp;
        const Value shard = Piece(fxTimeShard, m.x, 100, 0, 0);
        of.ugrav(shard) = 0;
        of.noTouch(shard) = 0;
        const double life = Var(of.alarm(shard)[0]);
        Step();
        const double moverX = Var(of.xsp(mover)), moverY = Var(of.ysp(mover));
        EXPECT_EQ(std::copysign(moverX != 0, moverX), std::copysign(m.xsp != 0, m.xsp)) << "the player's motion";
        EXPECT_EQ(std::copysign(moverY != 0, moverY), std::copysign(m.ysp != 0, m.ysp));
        const double xsp = Var(of.xsp(shard)), ysp = Var(of.ysp(shard));
        EXPECT_TRUE(xsp * moverX >= 0 && std::abs(xsp) < 2 && (moverX != 0 || xsp == 0)) << moverX << ": " << xsp;
        EXPECT_TRUE(ysp * moverY >= 0 && std::abs(ysp) < 2 && (moverY != 0 || ysp == 0)) << moverY << ": " << ysp;
        EXPECT_EQ(Var(of.noTouch(shard)), 1);
        EXPECT_EQ(Var(of.alarm(shard)[2]), 5) << "touchable again in 5 steps";
        EXPECT_EQ(Var(of.alarm(shard)[0]), life - 1) << "its life goes on";
        instance_destroy(mover);
        instance_destroy(shard);
    }
}

TEST_F(DebrisTest, NoMoreShardsThanTheLimitLive)
{
    const struct {
        double lowSpec;
        int32_t made, left;
    } cases[] = {{1, 4, 3}, {0, 22, 20}};
    for (const auto& c : cases) {
        global.lowSpec = c.lowSpec;
        std::vector<Value> shards;
        for (int32_t n = 0; n < c.made; n++) shards.push_back(instance_create(60 + 2 * n, 100, fxTimeShard));
        Step();
        EXPECT_EQ(harness->Instances("fxTimeShard").size(), size_t(c.left));
        for (int32_t n = 0; n < c.made; n++)
            EXPECT_EQ(Exists(shards[n]), n >= c.made - c.left) << "the first to step go first, " << n;
        WITH(fxTimeShard) instance_destroy();
    }
}

} // namespace
