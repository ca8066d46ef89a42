// The dead body on writer-made walls: where it starts, its fall, bounces, landing and
// rest, the eating and the explosions of the two upgrades, its blink and its puff, and
// the time stop.
#include "EffectsFixture.h"
#include "game/player/PlayerFixture.h"

#include <cmath>

namespace {

using namespace game;

class DeadBodyTest : public EffectsTest {
protected:
    // A floor of walls whose top is y 208, from x 64 to 159. The body's mask is the lower
    // half of its 16 x 16 frame: at y 200.45 it rests on the floor, a probe 0.1 lower
    // already touching it, as it does after its own landings.
    static void Floor()
    {
        for (double wx = 64; wx < 160; wx += 16) Wall(wx, 208);
    }
    static constexpr double kResting = 200.45;
    // A body made where it is asked, then given its motion as scrDeadBody gives it.
    Value Body(double x, double y, double xsp, double ysp)
    {
        const Value body = instance_create(x, y, objDeadBody);
        of.xsp(body) = xsp;
        of.ysp(body) = ysp;
        return body;
    }
    // A body that stays where it is made: no gravity and no speed.
    Value StillBody(double x, double y)
    {
        const Value body = Body(x, y, 0, 0);
        of.ugrav(body) = 0;
        of.ugravhard(body) = 0;
        return body;
    }
    static double Var(const kit::Ref& ref) { return RealOf(ref); }
};

TEST_F(DeadBodyTest, BodiesStartWhereTheyAreMadeAndOutOfWalls)
{
    const Value open = instance_create(100.5, 100.25, objDeadBody);
    EXPECT_EQ(Var(of.xx(open)), 100.5) << "not snapped in the open";
    EXPECT_EQ(Var(of.yy(open)), 100.25);
    const double xsp = Var(of.xsp(open)), ysp = Var(of.ysp(open));
    EXPECT_TRUE(xsp >= -3 && xsp < 3 && ysp >= -2 && ysp < 2) << xsp << " " << ysp;
    const float speed = float(Var(of.image_speed(open)));
    EXPECT_TRUE(speed == -0.5f || speed == -0.3f || speed == 0 || speed == 0.3f || speed == 0.5f) << speed;
    EXPECT_EQ(Var(of.alarm(open)[0]), 180);
    EXPECT_EQ(Var(of.alarm(open)[1]), 120);
    EXPECT_EQ(Var(of.alarm(open)[3]), 8);
    EXPECT_EQ(Var(of.explosionFx(open)), 102);
    EXPECT_EQ(Var(of.objHp(open)), 0) << "without rest in pieces bullets pass through";

    // In a lone wall: snapped to the grid, then moved by a whole offset within the search
    // radius, which grows by 4 with each try that still lands in a wall, up to 36.
    Wall(96, 192);
    for (int32_t n = 0; n < 8; n++) {
        const Value body = instance_create(101, 197, objDeadBody);
        const double rr = Var(of.rr(body)), wl = Var(of.wl(body)), rx = Var(of.rx(body)), ry = Var(of.ry(body));
        EXPECT_EQ(rr, std::min(4 + 4 * wl, 36.0));
        EXPECT_TRUE(std::abs(rx) <= rr && std::abs(ry) <= rr && rx == std::floor(rx) && ry == std::floor(ry));
        EXPECT_EQ(Var(of.x(body)), 96 + rx) << "snapped to 96 first";
        EXPECT_EQ(Var(of.y(body)), 192 + ry);
        EXPECT_EQ(Var(of.xx(body)), Var(of.x(body)));
        kit::g_Self = Instance_FindById(body.Int());
        const bool inWall = bool(place_meeting(x, y, parentWall));
        kit::g_Self = caller;
        EXPECT_EQ(inWall, wl > 32) << "out of the wall unless every try failed";
        instance_destroy(body);
    }

    // Deep inside a block no try within 36 pixels gets out: after 33 the last one stands.
    for (double wx = 192; wx < 304; wx += 16)
        for (double wy = 32; wy < 144; wy += 16) Wall(wx, wy);
    const Value buried = instance_create(248, 88, objDeadBody);
    EXPECT_EQ(Var(of.wl(buried)), 33);
    EXPECT_EQ(Var(of.rr(buried)), 36);
    const double bx = Var(of.x(buried)), by = Var(of.y(buried));
    Step(30);
    EXPECT_NEAR(Var(of.xx(buried)), bx, 4) << "it rests inside the wall like on any ground";
    EXPECT_NEAR(Var(of.yy(buried)), by, 4);
}

// A lone wall tile, as the level builder lays them, at depth 100.
TEST_F(DeadBodyTest, ABodyInAWallTileIsMovedOutOfIt)
{
    tile_add(738, 0, 0, 16, 16, 96, 192, 100);
    for (int32_t n = 0; n < 8; n++) {
        const Value body = instance_create(101, 197, objDeadBody);
        const double rr = Var(of.rr(body)), wl = Var(of.wl(body)), rx = Var(of.rx(body)), ry = Var(of.ry(body));
        EXPECT_EQ(rr, std::min(4 + 4 * wl, 36.0));
        EXPECT_EQ(Var(of.x(body)), 96 + rx) << "snapped to 96 first";
        EXPECT_EQ(Var(of.y(body)), 192 + ry);
        EXPECT_EQ(RealOf(tile_layer_find(100, of.x(body), of.y(body))), -1) << "out of the tile";
        EXPECT_EQ(Var(of.yy(body)), Var(of.y(body)));
        instance_destroy(body);
    }
}

TEST_F(DeadBodyTest, GravityIsHarderWhileRisingFast)
{
    const Value body = Body(100, 100, 0, -2);
    for (double expected : {-1.8, -1.6, -1.4, -1.2, -1.0, -0.9, -0.8}) {
        Step();
        ASSERT_NEAR(Var(of.ysp(body)), expected, 1e-9);
    }
    EXPECT_EQ(Var(of.xx(body)), 100) << "with no sideways speed it falls straight";
}

// One step of a body at the floor or by a wall: its speeds after the step and whether it
// still bounces.
TEST_F(DeadBodyTest, LandingsBounceWeakerUntilTheBodyRests)
{
    Floor();
    Wall(160, 144);
    const struct {
        const char* what;
        double x, y, xsp, ysp, bouncing;
        double xspAfter, yspAfter, bouncingAfter, yyAfter;
    } cases[] = {
        {"lands at 3: half back up, 40 % across", 100, kResting, 1, 2.9, 1, 0.4, -1.5, 1, kResting - 1.5},
        {"lands slower than 1: the last rebound", 100, kResting, 1, 0.7, 1, 0.4, -0.4, 0, kResting - 0.4},
        {"rests: sideways speed halved", 100, kResting, 1, 0, 0, 0.5, 0, 0, kResting},
        {"rests: below 0.3 it stops", 100, kResting, 0.5, 0, 0, 0, 0, 0, kResting},
        {"falls onto the ground from 5 pixels up: lands flush", 100, kResting - 5, 0, 5.9, 0, 0, 5, 0, kResting},
        {"hits a wall: back at a fifth", 151, 150, 2, 0, 1, -0.4, 0.1, 1, 150.1},
        {"drifts at least 0.05", 100, 100, 0.01, 0, 1, 0.05, 0.1, 1, 100.1},
        {"drifts at least 0.05 either way", 100, 100, -0.01, 0, 1, -0.05, 0.1, 1, 100.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value body = Body(c.x, c.y, c.xsp, c.ysp);
        of.bouncing(body) = c.bouncing;
        Step();
        EXPECT_NEAR(Var(of.xsp(body)), c.xspAfter, 1e-9);
        EXPECT_NEAR(Var(of.ysp(body)), c.yspAfter, 1e-9);
        EXPECT_EQ(Var(of.bouncing(body)), c.bouncingAfter);
        // The body starts from its single-precision y.
        EXPECT_NEAR(Var(of.yy(body)), c.yyAfter, 1e-4);
        EXPECT_NEAR(Var(of.xx(body)), c.x + c.xspAfter, 1e-4);
        EXPECT_EQ(Var(of.y(body)), std::nearbyint(c.yyAfter));
        instance_destroy(body);
    }
}

TEST_F(DeadBodyTest, InTheAquiferBodiesMoveAtAQuarterOfTheirSpeed)
{
    global.area = 3;
    const Value body = Body(100, 100, 2, 1);
    Step();
    EXPECT_NEAR(Var(of.xx(body)), 100.5, 1e-9);
    EXPECT_NEAR(Var(of.yy(body)), 100 + 1.1 / 4, 1e-9);
    EXPECT_NEAR(Var(of.ysp(body)), 1.1, 1e-9) << "gravity per step as anywhere";
}

TEST_F(DeadBodyTest, WithKnifeAndForkTheActivePlayerEatsTheBody)
{
    // Beside the body, touching it: the blood bursts where the player stands.
    FloorUnder(108, 100);
    Player(108, 100);
    const struct {
        double knifeFork, death;
        bool eaten;
    } cases[] = {{0, 0, false}, {1, 1, false}, {1, 0, true}};
    for (const auto& c : cases) {
        global.pugKnifefork = c.knifeFork;
        global.death = c.death;
        global.bodiesEaten = 0;
        g_soundPlayOLCalls.clear();
        const Value body = StillBody(100, 100);
        Step(7);
        ASSERT_TRUE(Exists(body)) << "not eaten in its first steps";
        Step();
        EXPECT_EQ(Exists(body), !c.eaten);
        EXPECT_EQ(Var(global.bodiesEaten), c.eaten ? 1 : 0);
        // The eating sound on the UI channel: sound 83, priority 80, once, cutting the last.
        std::vector<std::vector<double>> eating;
        for (const std::vector<double>& call : g_soundPlayOLCalls)
            if (call.size() == 5 && call[0] == 83) eating.push_back({call.begin(), call.begin() + 4});
        const std::vector<std::vector<double>> once = {{83, 80, 0, 1}};
        EXPECT_EQ(eating, c.eaten ? once : std::vector<std::vector<double>>());
        const std::vector<int32_t> blood = harness->Instances("fxBlood");
        ASSERT_EQ(blood.size(), c.eaten ? 5u : 0u);
        for (int32_t drop : blood) {
            EXPECT_EQ(Var(of.x(drop)), 108) << "at the player, not at the body";
            EXPECT_EQ(Var(of.y(drop)), 100);
        }
        if (Exists(body)) instance_destroy(body);
    }
}

TEST_F(DeadBodyTest, WithRestInPiecesAShotDownBodyExplodes)
{
    const struct {
        double rip;
        int32_t blasts;
    } cases[] = {{1, 1}, {2, 5}};
    for (const auto& c : cases) {
        global.pugRip = c.rip;
        const Value body = StillBody(100, 100.4);
        EXPECT_EQ(Var(of.hitEffect(body)), 1) << "bullets spark on it";
        Step(3);
        of.objHp(body) = 0;
        Step();
        EXPECT_EQ(Var(of.objHp(body)), 1) << "a body shot in its first 8 steps cannot die";
        Step(4);
        of.objHp(body) = 0;
        Step();
        EXPECT_FALSE(Exists(body));
        const std::vector<int32_t> blasts = harness->Instances("bulletExplosion1");
        EXPECT_EQ(blasts.size(), size_t(c.blasts));
        EXPECT_EQ(harness->Instances("explosionSmall").size(), 3u);
        // The first at the precise height; the later ones step off the blasts already there.
        ASSERT_FALSE(blasts.empty());
        EXPECT_FLOAT_EQ(float(Var(of.y(blasts[0]))), 100.4f);
        for (int32_t blast : blasts) EXPECT_NEAR(std::fmod(double(Var(of.y(blast))), 1), 0.4, 1e-4) << "unrounded";
        WITH(bulletExplosion1) instance_destroy();
        WITH(explosionSmall) instance_destroy();
    }
}

TEST_F(DeadBodyTest, BodiesBlinkFromStep120AndVanishInTheirPuffAtStep180)
{
    const Value body = StillBody(100, 100);
    of.explosionFx(body) = 703;
    for (int32_t step = 1; step < 180; step++) {
        Step();
        const double dflash = step < 120 || (step - 120) % 2 == 1 ? -1 : 1;
        ASSERT_EQ(Var(of.dflash(body)), dflash) << "drawn on -1, hidden on 1, " << step;
    }
    Step();
    EXPECT_FALSE(Exists(body));
    const std::vector<int32_t> puffs = harness->Instances("fxJobutsu");
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(Var(of.sprite_index(puffs[0])), 703);
    EXPECT_EQ(Var(of.x(puffs[0])), 100);
    EXPECT_EQ(Var(of.y(puffs[0])), 100);
}

TEST_F(DeadBodyTest, ATimeStopHoldsTheBodyButItStillBecomesActiveAndBlinks)
{
    GoToRoom(rmMain);
    StopTimeInTheWell(true);
    const Value body = Body(240, 1000, 1, 1);
    of.disappearing(body) = 1;
    Step(10);
    EXPECT_EQ(Var(of.xx(body)), 240);
    EXPECT_EQ(Var(of.yy(body)), 1000);
    EXPECT_EQ(Var(of.alarm(body)[0]), 180);
    EXPECT_EQ(Var(of.alarm(body)[1]), 120);
    EXPECT_EQ(Var(of.active(body)), 1) << "alarm 3 runs on";
    EXPECT_EQ(Var(of.dflash(body)), -1) << "a blinking body goes on blinking";
    Step();
    EXPECT_EQ(Var(of.dflash(body)), 1);

    StopTimeInTheWell(false);
    Step();
    EXPECT_NEAR(Var(of.xx(body)), 241, 1e-9);
}

} // namespace
