// The effect-spawning scripts: how many effects each makes, where, and what it sets on
// them, on a fixed random seed; the time shards around a time field of the tests' own.
#include "game/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace game;

// Calls the effect scripts with a mover at (50, 60) as the caller and inspects the instances they
// leave behind. What a script stores on its caller is read back through `self`, the fields of the
// made instances through `of`. Made lists an object's instances in the order they were created, so
// indexing and back() pick the first and the last one made. Effects stay until a test destroys
// them, which is why a test that calls a script twice either clears the first batch or counts the
// difference.
class EffectSpawningTest : public SharedScriptsFixture {
protected:
    void SetUp() override
    {
        SharedScriptsFixture::SetUp();
        kit::g_Self = Instance_FindById(instance_create(50, 60, TestObjects::Get().mover).Int());
    }

    // The instances of the object, oldest first.
    std::vector<int32_t> Made(const char* object) const
    {
        // Ids rise as instances are created, so ascending order is creation order.
        std::vector<int32_t> ids = harness->Instances(object);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

// Each at a whole-pixel offset of at most `range` from (50, 60).
void ExpectAround(const std::vector<int32_t>& ids, double range, const char* what)
{
    for (int32_t id : ids) {
        const double dx = RealOf(of.x(id)) - 50, dy = RealOf(of.y(id)) - 60;
        EXPECT_LE(std::abs(dx), range) << what;
        EXPECT_LE(std::abs(dy), range) << what;
        EXPECT_EQ(dx, std::floor(dx)) << what;
        EXPECT_EQ(dy, std::floor(dy)) << what;
    }
}

TEST_F(EffectSpawningTest, SmokeCountVariesByAWholeNumberWithinVary)
{
    scrSmokefx(50, 60, 3, 0);
    EXPECT_EQ(Made("fxSmoke").size(), 3u);
    ExpectAround(Made("fxSmoke"), 2, "smoke");

    // The raw counts run from -1 to 3. Both -1 and 0 make nothing, which leaves four distinct
    // results, and all four have to turn up within the 40 calls.
    std::set<size_t> counts;
    for (int32_t call = 0; call < 40; call++) {
        const size_t before = Made("fxSmoke").size();
        scrSmokefx(50, 60, 1, 2);
        counts.insert(Made("fxSmoke").size() - before);
    }
    EXPECT_EQ(counts, (std::set<size_t>{0, 1, 2, 3})) << "1 - 2 to 1 + 2, a negative count making none";

    // The two calls are counted together: -1 adds nothing and 2.9 adds two, so the total grows by
    // exactly 2.
    const size_t before = Made("fxSmoke").size();
    scrSmokefx(50, 60, -1, 0);
    scrSmokefx(50, 60, 2.9, 0);
    EXPECT_EQ(Made("fxSmoke").size() - before, 2u) << "none for -1, the whole part of 2.9";
}

TEST_F(EffectSpawningTest, AngledSmokeLeavesNearItsAngle)
{
    scrSmokefxAngle(50, 60, 5, 0, 30, 0);
    ASSERT_EQ(Made("fxSmoke").size(), 5u);
    for (int32_t id : Made("fxSmoke")) EXPECT_EQ(RealOf(of.smokedir(id)), 30);
    EXPECT_EQ(RealOf(self.smokeAngle), 30);

    // Clears the five exact smokes, so that the range below is judged on the new twenty.
    for (int32_t id : Made("fxSmoke")) CallNamed("instance_destroy", {id});
    scrSmokefxAngle(50, 60, 20, 0, 30, 10);
    for (int32_t id : Made("fxSmoke")) {
        // 30 degrees give or take 10 is 20 to 40; the 1e-9 allows for rounding in doubles.
        EXPECT_GT(RealOf(of.smokedir(id)), 20 - 1e-9);
        EXPECT_LT(RealOf(of.smokedir(id)), 40 + 1e-9);
    }
    EXPECT_EQ(RealOf(self.mySmoke), Made("fxSmoke").back()) << "the last smoke";
}

TEST_F(EffectSpawningTest, FlashBallsSpreadWithinTheirRange)
{
    scrFlashballfx(50, 60, 4, 0, 0);
    EXPECT_EQ(Made("fxFlashBall").size(), 4u);
    ExpectAround(Made("fxFlashBall"), 2, "each moves itself by up to 2 whole pixels");

    for (int32_t id : Made("fxFlashBall")) CallNamed("instance_destroy", {id});
    scrFlashballfx(50, 60, 10, 0, 6);
    EXPECT_EQ(RealOf(self.pvary), 6);
    for (int32_t id : Made("fxFlashBall")) {
        // The script's range of 6 and the ball's own 2 pixels add up, so x may lie anywhere from
        // 42 to 58.
        EXPECT_LE(std::abs(RealOf(of.x(id)) - 50), 8);
        EXPECT_LE(std::abs(RealOf(of.y(id)) - 60), 8);
    }
}

TEST_F(EffectSpawningTest, MovingEffectsFlyAtTheirAngle)
{
    emitMovingFx(50, 60, 112, 0.5, 90, 2);
    const Value fx = self.myFx;
    EXPECT_EQ(RealOf(of.object_index(fx)), parentMovingFx);
    EXPECT_EQ(RealOf(of.sprite_index(fx)), 112);
    EXPECT_EQ(RealOf(of.image_speed(fx)), 0.5);
    EXPECT_EQ(RealOf(of.image_angle(fx)), 90);
    EXPECT_EQ(RealOf(of.xsp(fx)), 0) << "a fraction below 0.0001 is dropped";
    EXPECT_EQ(RealOf(of.ysp(fx)), -2) << "straight up";

    // scrBloodfx takes no position, so the caller's own x and y decide where the spurts start.
    x = 50;
    y = 60;
    for (int32_t id : Made("parentMovingFx")) CallNamed("instance_destroy", {id});
    scrBloodfx();
    const std::vector<int32_t> spurts = Made("parentMovingFx");
    ASSERT_EQ(spurts.size(), 2u);
    for (int32_t id : spurts) {
        EXPECT_EQ(RealOf(of.sprite_index(id)), 84);
        EXPECT_EQ(RealOf(of.image_speed(id)), 0.5);
        EXPECT_NEAR(std::hypot(RealOf(of.xsp(id)), RealOf(of.ysp(id))), 2, 1e-4);
        EXPECT_LE(RealOf(of.ysp(id)), 0) << "0 to 20 degrees above the horizontal";
        EXPECT_EQ(RealOf(of.x(id)), 50);
    }
    EXPECT_GT(RealOf(of.xsp(spurts[0])), 0) << "to the right first";
    EXPECT_LT(RealOf(of.xsp(spurts[1])), 0);
}

TEST_F(EffectSpawningTest, EmittedSmokeLeavesExactlyAsAsked)
{
    emitSmoke(50, 60, 90, 3);
    const Value smoke = self.mySmoke;
    EXPECT_EQ(RealOf(of.smokedir(smoke)), 90);
    EXPECT_EQ(RealOf(of.smokesp(smoke)), 3);
    std::vector<double> heights;
    for (int32_t step = 0; step < 3; step++) {
        ASSERT_TRUE(harness->Step(1));
        heights.push_back(RealOf(of.yy(smoke)));
    }
    // The speed shrinks by a tenth a step: 3, 2.7, 2.43, which takes yy from 60 to 57, 54.3 and
    // 51.87.
    EXPECT_NEAR(heights[0], 57, 1e-4) << "3 up in its first step";
    EXPECT_NEAR(heights[1], 57 - 2.7, 1e-4);
    EXPECT_NEAR(heights[2], 57 - 2.7 - 2.43, 1e-4);
    EXPECT_NEAR(RealOf(of.xx(smoke)), 50, 1e-4);
    EXPECT_EQ(RealOf(of.y(smoke)), RealOf(game::round(of.yy(smoke))));
}

TEST_F(EffectSpawningTest, ThreeTimeShardsAwayFromTheFieldOrAlongTheMotion)
{
    const auto directions = [this] {
        std::vector<double> out;
        for (int32_t id : Made("fxTimeShard")) {
            out.push_back(RealOf(point_direction(0, 0, of.xsp(id), of.ysp(id))));
            const double speed = std::hypot(RealOf(of.xsp(id)), RealOf(of.ysp(id)));
            EXPECT_GE(speed, 1 - 1e-4);
            EXPECT_LT(speed, 6 + 1e-4);
        }
        return out;
    };
    // Off 45 degrees or less, either way round.
    const auto near = [](double direction, double centre) {
        // Adding 540 keeps the remainder positive and the result between -180 and 180. For
        // direction 0 and centre 315 it is 225 - 180 = 45, not -315.
        const double off = std::fmod(direction - centre + 540, 360) - 180;
        return std::abs(off) <= 45 + 1e-3;
    };

    // Moving right and down: two shards around 315 degrees, one around 135.
    self.xsp = 2;
    self.ysp = 2;
    scrTimeShard();
    std::vector<double> d = directions();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(near(d[0], 315) && near(d[1], 315) && near(d[2], 135)) << d[0] << " " << d[1] << " " << d[2];

    // In a time field whose origin lies up and to the left: away from it, down and right.
    for (int32_t id : Made("fxTimeShard")) CallNamed("instance_destroy", {id});
    // The caller now moves left, at 180 degrees, so shards around 315 can only come from the
    // field's position.
    self.xsp = -2;
    self.ysp = 0;
    const Value field = instance_create(40, 50, TestObjects::Get().timeField);
    scrTimeShard();
    EXPECT_EQ(RealOf(self.myTimeField), RealOf(field));
    // From (40, 50) to (50, 60) is 315 degrees. The stored angle is not wrapped: 495 is the same
    // heading as 135, back towards the field.
    EXPECT_NEAR(RealOf(self.tf2p), 315 + 180, 1e-3);
    d = directions();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(near(d[0], 315) && near(d[1], 315) && near(d[2], 135)) << d[0] << " " << d[1] << " " << d[2];
}

TEST_F(EffectSpawningTest, PoisonSmokeMakesNothing)
{
    EXPECT_EQ(RealOf(scrEmitPoisonSmoke()), 0);
    EXPECT_TRUE(Made("fxSmoke").empty());
}

} // namespace
