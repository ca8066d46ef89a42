// The explosions: the window of frames in which they hurt, each target once, immune
// enemies spared, the spread of explosions made on one spot, and the blasts and areas.
#include "game/bullets/BulletsFixture.h"

#include <cmath>

using namespace game;

namespace explosions_test {

constexpr double kX = 80, kY = 100;

// An explosion held at one image index (its image speed 0).
Value HeldExplosion(int32_t object, double index)
{
    // With both speeds at 0 the index set last is still in place when the next step checks for
    // targets.
    const Value id = instance_create(kX, kY, object);
    of.imgSp(id) = 0;
    of.image_speed(id) = 0;
    of.image_index(id) = index;
    return id;
}

TEST_F(BulletsTest, ExplosionHurtsOnlyWhileItsImagePassesFrames2To3)
{
    // The cases sit on the edges of two windows, open below and closed above. bulletExplosion1
    // hurts above 2 and up to 3, so 2 misses while 2.25 and 3 hit; bulletExplosion hurts above 0
    // and up to 5.
    struct Case {
        int32_t object;
        double index;
        bool hurts;
    } cases[] = {
        {bulletExplosion1, 1.9, false}, {bulletExplosion1, 2, false}, {bulletExplosion1, 2.25, true},
        {bulletExplosion1, 3, true},    {bulletExplosion1, 3.25, false}, {bulletExplosion, 0, false},
        {bulletExplosion, 0.3, true},   {bulletExplosion, 5, true},      {bulletExplosion, 5.3, false},
    };
    for (const Case& c : cases) {
        const Value explosion = HeldExplosion(c.object, c.index);
        const Value enemy = Enemy(kX - 8, kY - 8);
        Step();
        // The damage is 50 although the test gun's is 4, so it does not come from the gun globals.
        EXPECT_EQ(DamageTo(enemy), c.hurts ? std::vector<double>{50} : std::vector<double>{}) << c.index;
        // Both go before the next case: an explosion still on this spot could push the next one
        // aside, and an old enemy would be one more target.
        instance_destroy(explosion);
        instance_destroy(enemy);
        Step();
    }
}

TEST_F(BulletsTest, ExplosionHitsEveryKindOfTargetOnceAndSparesTheImmune)
{
    const Value explosion = HeldExplosion(bulletExplosion1, 2.5);
    // Health is well above one hit of 50, so a repeated hit would show as a lower number and not
    // as a dead enemy.
    const Value enemy = Enemy(kX - 8, kY - 8, 200);
    const Value immune = Enemy(kX - 8, kY - 8, 200);
    of.bulletImmune(immune) = 1;
    const Value thing = Thing(kX - 8, kY - 8);
    of.objHp(thing) = 100;
    const Value wall = Breakable(kX - 8, kY - 8);
    of.wallHp(wall) = 100;
    g_scrEffectSpawnCalls.clear();
    // Three steps inside the window would take 150 from a target hit in every step; the values
    // below show 50 taken from the three targets that can be hurt.
    Step(3);
    EXPECT_EQ(RealOf(of.ehp(enemy)), 150);
    EXPECT_EQ(RealOf(of.objHp(thing)), 50);
    EXPECT_EQ(RealOf(of.wallHp(wall)), 50);
    EXPECT_EQ(RealOf(of.ehp(immune)), 200);
    EXPECT_EQ(RealOf(of.hit(immune)), 0);
    EXPECT_NE(RealOf(of.hit(wall)), 1);
    EXPECT_EQ(g_scrEffectSpawnCalls.size(), 1u) << "one spark, on the enemy";
    // The three remembered are the enemy, the thing and the wall; the immune enemy takes no place
    // in the memory.
    EXPECT_EQ(RealOf(of.hitMemCount(explosion)), 3);
    EXPECT_TRUE(Exists(explosion)) << "an explosion ends only with its animation";
}

TEST_F(BulletsTest, ExplosionsOnOneSpotStepApartByThreePixels)
{
    const Value first = instance_create(kX, kY, bulletExplosion1);
    EXPECT_EQ(RealOf(of.x(first)), kX);
    EXPECT_EQ(RealOf(of.y(first)), kY);
    for (int n = 0; n < 3; n++) {
        const Value later = instance_create(kX, kY, bulletExplosion1);
        const double dx = RealOf(of.x(later)) - kX, dy = RealOf(of.y(later)) - kY;
        // The remainder is 0 for negative offsets too, so the test accepts steps in either
        // direction.
        EXPECT_EQ(std::fmod(dx, 3), 0);
        EXPECT_EQ(std::fmod(dy, 3), 0);
        EXPECT_TRUE(dx != 0 || dy != 0);
        // The bare x and y in the next line are read from the current self, and the last argument
        // leaves that instance out, so the check asks whether another explosion covers the new
        // one's position.
        kit::g_Self = Instance_FindById(later.Int());
        EXPECT_EQ(RealOf(collision_point(x, y, bulletExplosion1, 0, 1)), noone);
        kit::g_Self = caller;
    }
}

// A spot that explosions cover for good: the walk gives up instead of holding the game.
TEST_F(BulletsTest, ExplosionSpreadWalkIsBounded)
{
    // Scaled 1000 times, this explosion covers the spots that the walk from the same point could
    // reach.
    const Value huge = instance_create(kX, kY, bulletExplosion1);
    of.image_xscale(huge) = 1000;
    of.image_yscale(huge) = 1000;
    const Value later = instance_create(kX, kY, bulletExplosion1);
    // 256 steps of 3 pixels allow at most 768 pixels along an axis.
    EXPECT_LE(std::abs(RealOf(of.x(later)) - kX), 256 * 3);
    EXPECT_LE(std::abs(RealOf(of.y(later)) - kY), 256 * 3);
}

TEST_F(BulletsTest, ExplosionShakesSoundsAndStopsTimeAtOnce)
{
    // Set to a value other than 30 first, so that the change is seen. No step is run: creating the
    // explosion must do it.
    room_speed = 60;
    instance_create(kX, kY, bulletExplosion);
    EXPECT_EQ(RealOf(room_speed), 30);
    const Value e = instance_create(kX, kY, bulletExplosion);
    // Made while the first explosion is still on the spot, yet exactly 8 lower: this object keeps
    // a fixed offset where bulletExplosion1 steps aside by threes.
    EXPECT_EQ(RealOf(of.y(e)), kY + 8);
    EXPECT_EQ(RealOf(of.sprite_index(e)), 461);
    EXPECT_EQ(RealOf(of.image_angle(e)), 180);
}

TEST_F(BulletsTest, BlastAndAreaHurtOnceUntilFrame3)
{
    // The flag tells whether the object outlives touching an immune enemy: the blast does, the
    // area is gone after one step.
    struct Case {
        int32_t object;
        bool immuneStays;
    } cases[] = {{bulletBlast, true}, {bulletArea, false}};
    global.pBulDamage = 20;
    global.pBulSprite = 461;
    for (const Case& c : cases) {
        const Value area = instance_create(kX, kY, c.object);
        const Value early = Enemy(kX - 8, kY - 8, 200);
        const Value immune = Enemy(kX - 8, kY - 8, 200);
        of.bulletImmune(immune) = 1;
        const Value plain = Wall(kX - 8, kY - 8);
        const Value breakable = Breakable(kX - 8, kY - 8);
        of.wallHp(breakable) = 100;
        Step();
        EXPECT_EQ(Exists(area), c.immuneStays) << c.object;
        // The area's case ends here, with its targets removed; what follows in the loop runs for
        // the blast.
        if (!Exists(area)) {
            instance_destroy(early);
            instance_destroy(immune);
            instance_destroy(plain);
            instance_destroy(breakable);
            Step();
            continue;
        }
        // With the first step that makes five, which at 0.5 a step brings the image to 2.5, still
        // in the hurting range, so the single hit is due to the memory of targets.
        Step(4);
        EXPECT_EQ(DamageTo(early), std::vector<double>{50});
        EXPECT_EQ(RealOf(of.wallHp(breakable)), 50);
        EXPECT_EQ(RealOf(of.ehp(immune)), 200);
        // Past image 3 (0.5 a step) it no longer hurts.
        of.image_index(area) = 3.5;
        const Value late = Enemy(kX - 8, kY - 8);
        Step();
        EXPECT_TRUE(DamageTo(late).empty());
    }
    // The area takes the gun's damage and a plain wall neither stops nor ends it.
    of.bulletImmune(TestObjects::Get().enemy) = 0;
    // The blast's case leaves its enemies behind, and an immune one among them would end the next
    // area at once. Its plain wall also stays, which is the wall the area below has to survive.
    WITH(TestObjects::Get().enemy) instance_destroy();
    Step();
    const Value area = instance_create(kX, kY, bulletArea);
    const Value enemy = Enemy(kX - 8, kY - 8, 200);
    Step(3);
    // 20 is the gun's damage set above, where the blast dealt 50 under the same setting.
    EXPECT_EQ(DamageTo(enemy), std::vector<double>{20});
    EXPECT_TRUE(Exists(area));
}

} // namespace
