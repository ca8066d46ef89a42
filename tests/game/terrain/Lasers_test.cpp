// Laser emitters: the wall they fix to, the beam measured to the opposite wall within 160
// pixels, the hurt on contact and the end with the wall behind; the drone bullet burst.
#include "game/player/DrawTrace.h"
#include "game/terrain/HazardsFixture.h"

#include <algorithm>
#include <set>

namespace lasers_test {

using namespace game;

class LasersTest : public HazardsFixture {
protected:
    static constexpr double kRow = 8;
};

TEST_F(LasersTest, TheBeamRunsFromItsWallToTheOppositeOneWithin160Pixels)
{
    const struct {
        std::vector<double> walls; // columns, the emitter standing on column 2
        bool stays;
        double latched, length;
    } cases[] = {
        {{1, 12}, true, 1, 160},   // the far wall at 160: kept
        {{1, 13}, false, 0, 0},    // at 176: gone
        {{1, 3}, true, 1, 16},     // walls on both sides: the left one holds it
        {{3, -2}, true, -1, -64},  // only a wall on the right: the beam goes left
        {{5}, false, 0, 0},        // no wall beside it
    };
    for (const auto& c : cases) {
        for (double column : c.walls) WallAt(column, kRow);
        const int32_t emitter = PutAt(laserEmitter, 2, kRow);
        Step();
        ASSERT_EQ(bool(instance_exists(emitter)), c.stays) << c.walls.back();
        if (c.stays) {
            EXPECT_EQ(RealOf(of.latched(emitter)), c.latched) << c.walls.back();
            EXPECT_EQ(RealOf(of.leng2wall(emitter)), c.length) << c.walls.back();
            instance_destroy(emitter);
        }
        WITH(objWall_n) instance_destroy();
        Step();
    }
    ExpectNoError();
}

TEST_F(LasersTest, TheBeamHurtsIsDrawnStretchedAndGoesWithItsWallOnly)
{
    StartDrawTrace();
    const int32_t behind = WallAt(1, kRow), across = WallAt(8, kRow);
    const int32_t emitter = PutAt(laserEmitter, 2, kRow);
    Player(16 * 5 + 8, 16 * kRow + 8);
    global.playerDamaged = 1;
    Step();
    ASSERT_FALSE(g_scrTypicalDamageCalls.empty());
    EXPECT_EQ(g_scrTypicalDamageCalls[0], (std::vector<double>{1, 3, 2}));
    const std::vector<TracedCall> beam = Named(TracedBy(emitter), "draw_sprite_ext");
    ASSERT_EQ(beam.size(), 1u);
    EXPECT_EQ(beam[0].args, (std::vector<double>{622, beam[0].args[1], 16 * 2, 16 * kRow + 8, 96, 1, 0, 0xFFFFFF, 1}));
    EXPECT_EQ(Named(TracedBy(emitter), "draw_sprite").size(), 0u) << "its own sprite is not drawn";

    instance_destroy(across);
    Step();
    EXPECT_TRUE(instance_exists(emitter));
    EXPECT_EQ(RealOf(of.leng2wall(emitter)), 96) << "the beam never changes";
    instance_destroy(behind);
    Step();
    EXPECT_FALSE(instance_exists(emitter));
    ExpectNoError();
}

TEST_F(LasersTest, ABulletBurstIsSixDroneShotsDownAtOneAngle)
{
    const int32_t emitter = PutAt(bulletlaserEmitter, 5, 2);
    const double offset = RealOf(of.angRand(emitter));
    EXPECT_GE(offset, -2);
    EXPECT_LE(offset, 2);
    std::set<double> seen;
    for (int32_t step = 1; step <= 8; step++) {
        Step();
        for (Value bullet : InstancesOf(bulletDrone)) {
            if (!seen.insert(RealOf(bullet)).second) continue;
            EXPECT_EQ(RealOf(of.bDir(bullet)), 270 + offset);
            EXPECT_EQ(RealOf(of.bSpeed(bullet)), 16);
            EXPECT_EQ(RealOf(of.bdmg(bullet)), 5);
            EXPECT_EQ(RealOf(of.sprite_index(bullet)), 475);
        }
        EXPECT_EQ(seen.size(), size_t(std::min(step, 6))) << "one shot a step, step " << step;
    }
    EXPECT_FALSE(instance_exists(emitter));
    ExpectNoError();
}

} // namespace
