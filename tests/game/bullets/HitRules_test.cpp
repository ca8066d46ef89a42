// The shared hit rules on writer-made enemies, breakable walls and shootable things: the
// hit memory of piercing bullets, immune and pass-through enemies, dying enemies, the
// explosion of explosive bullets, the wall check and the culling out of the view.
#include "game/bullets/BulletsFixture.h"

using namespace game;

namespace hit_rules_test {

// Targets are mostly placed at kX - 8, kY - 8, which puts their top left corner up and left of the
// bullet's starting point, so that they lie over it.
constexpr double kX = 80, kY = 100;

// Each enemy is kept in the bullet's memory once it is hit, and the overlaps are staggered to test
// that memory. A is hit in frame 1 and B in frame 3, while A still lies on the bullet up to frame
// 5. A bullet that remembered just its latest target would hurt A again after B.
TEST_F(BulletsTest, PiercingBulletHitsEachEnemyOnceAcrossFrames)
{
    global.pBulPierce = 1;
    const Value bullet = Fire(bulletStandard, kX, kY, 270);
    const Value a = Enemy(0, 0), b = Enemy(0, 40);
    // A lies on the bullet in frames 1 to 5, B in frames 3 and 4.
    for (int frame = 1; frame <= 6; frame++) {
        of.x(a) = frame <= 5 ? kX - 8 : 0;
        of.x(b) = frame >= 3 && frame <= 4 ? kX - 8 : 0;
        of.y(a) = of.y(b) = kY - 8;
        Step();
    }
    EXPECT_EQ(DamageTo(a), std::vector<double>{4});
    EXPECT_EQ(DamageTo(b), std::vector<double>{4});
    // Two entries for two enemies: the repeated overlaps, four more for A and one more for B, add
    // nothing.
    EXPECT_EQ(RealOf(of.hitMemCount(bullet)), 2);
    EXPECT_TRUE(Exists(bullet));
    EXPECT_EQ(RealOf(of.ehp(a)), 96);
    EXPECT_EQ(RealOf(of.hitDmg(a)), 4);
    // The impact is a fifth of the damage: 4 * 0.2 = 0.8. The explosive bullet below follows the
    // same ratio, with 10 giving 2.
    EXPECT_EQ(RealOf(of.takenImpact(a)), 0.8);
}

TEST_F(BulletsTest, ImmuneAndPassThroughEnemies)
{
    struct Case {
        bool pierce, immune, through;
        bool bulletStays, enemyHit;
    } cases[] = {
        {true, true, false, false, true},  // even a piercing bullet bounces off and is gone
        {false, true, false, false, true},
        {true, false, true, true, false},  // bullets pass through
        {false, true, true, true, false},  // passing comes before immunity
    };
    for (const Case& c : cases) {
        // The gun's values have to be set before Fire, since the bullet copies them when it is
        // made.
        global.pBulPierce = c.pierce;
        const Value bullet = Fire(bulletStandard, kX, kY, 270);
        const Value enemy = Enemy(kX - 8, kY - 8);
        of.bulletImmune(enemy) = c.immune;
        of.bulletThrough(enemy) = c.through;
        Step();
        EXPECT_EQ(Exists(bullet), c.bulletStays) << c.pierce << c.immune << c.through;
        // A bounce off an immune enemy still marks it as hit though its health stays at 100.
        // Passing through leaves no mark at all.
        EXPECT_EQ(RealOf(of.hit(enemy)), c.enemyHit ? 1 : 0);
        EXPECT_EQ(RealOf(of.ehp(enemy)), 100) << "no damage";
        instance_destroy(enemy);
        instance_destroy(bullet);
        Step();
    }
    EXPECT_TRUE(g_enemyDamage.empty());
}

// An enemy at health 0 is skipped altogether: it uses up no bullet, gets no hit mark and takes no
// damage.
TEST_F(BulletsTest, DyingEnemyLetsTheBulletFlyOn)
{
    const Value bullet = Fire(bulletStandard, kX, kY, 270);
    const Value enemy = Enemy(kX - 8, kY - 8, 0);
    Step();
    EXPECT_TRUE(Exists(bullet));
    EXPECT_EQ(RealOf(of.hit(enemy)), 0);
    EXPECT_TRUE(g_enemyDamage.empty());
}

TEST_F(BulletsTest, ExplosiveBulletExplodesBeforeTheDamageUnlessItPierces)
{
    global.pBulExplode = 1;
    global.pBulDamage = 10;
    Fire(bulletStandard, kX, kY, 270);
    const Value enemy = Enemy(kX - 8, kY - 8);
    // Cleared after the shot, so that the sounds checked below come from the step with the hit.
    g_soundPlayCalls.clear();
    Step();
    EXPECT_EQ(Count(bulletExplosion1), 1);
    EXPECT_EQ(RealOf(of.takenImpact(enemy)), 2);
    // The bullet at (80, 100) and the corner at (72, 92) are 8 pixels apart on both axes. Angles
    // run counter-clockwise from the right, so up and left is 135.
    EXPECT_EQ(RealOf(of.hitAngle(enemy)), 135) << "from the bullet to the enemy's corner, up and left";
    ASSERT_FALSE(g_soundPlayCalls.empty());
    EXPECT_EQ(g_soundPlayCalls.back(), (std::vector<double>{29, 90, 0, 1}));

    global.pBulPierce = 1;
    // Fired 40 pixels to the side at an enemy of its own. The first explosion still counts, so a
    // total of 1 means that no new one was made.
    const Value piercing = Fire(bulletStandard, kX + 40, kY, 270);
    Enemy(kX + 32, kY - 8);
    Step();
    EXPECT_EQ(Count(bulletExplosion1), 1) << "a piercing bullet never explodes from a hit";
    EXPECT_TRUE(Exists(piercing));
}

// A bullet falling onto a plain wall 20 pixels below, at 8 pixels a step.
TEST_F(BulletsTest, WallCheckByKindOfBullet)
{
    // Piercing saves a bullet from a breakable wall but not from a plain one; a wave bullet is the
    // reverse. An explosive bullet bursts on either kind of wall unless it is also a wave bullet,
    // which makes no explosion even where it is stopped.
    struct Case {
        const char* what;
        bool pierce, wave, explode, breakable;
        bool bulletStays;
        double explosions;
    } cases[] = {
        {"plain bullet on a plain wall", false, false, false, false, false, 0},
        {"piercing bullet on a plain wall", true, false, false, false, false, 0},
        {"explosive bullet on a plain wall", false, false, true, false, false, 1},
        {"explosive piercing bullet on a plain wall", true, false, true, false, false, 1},
        {"wave bullet passes a plain wall", false, true, true, false, true, 0},
        {"bullet on a breakable wall", false, false, false, true, false, 0},
        {"piercing bullet on a breakable wall", true, false, true, true, true, 1},
        {"wave bullet on a breakable wall", false, true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        global.pBulPierce = c.pierce;
        global.pBulWave = c.wave;
        global.pBulExplode = c.explode;
        global.pBulSpeed = 8;
        const Value wall = c.breakable ? Breakable(kX - 8, kY + 20) : Wall(kX - 8, kY + 20);
        const Value bullet = Fire(bulletStandard, kX, kY, 270);
        // Three steps of 8 take the bullet from y 100 to 124, past the wall's top at 120; two
        // would end at 116, short of it.
        Step(3);
        EXPECT_EQ(Exists(bullet), c.bulletStays) << c.what;
        EXPECT_EQ(Count(bulletExplosion1), c.explosions) << c.what;
        if (c.breakable) {
            EXPECT_EQ(RealOf(of.wallHp(wall)), 1) << c.what << ": hit once, then walked through";
            EXPECT_EQ(RealOf(of.hit(wall)), 1) << c.what;
        }
        // Leftover explosions would be counted in the next row.
        WITH(bulletExplosion1) instance_destroy();
        instance_destroy(wall);
        instance_destroy(bullet);
        Step();
    }
}

TEST_F(BulletsTest, WallAndEnemyOnTheWayLetTheBulletOnAndBrokenWallsAreLeftAlone)
{
    global.pBulSpeed = 8;
    // The way crosses a wall and an enemy that lets bullets pass: the wall does not stop
    // the bullet this frame.
    const Value wall = Wall(kX - 8, kY + 6);
    // The step leads from y 100 to 108, so the enemy's top at 102 and the wall's at 106 are both
    // crossed in one frame.
    const Value enemy = Enemy(kX - 8, kY + 2);
    of.bulletThrough(enemy) = 1;
    const Value bullet = Fire(bulletStandard, kX, kY, 270);
    Step();
    EXPECT_TRUE(Exists(bullet));
    // The full 8 pixels: the bullet is not held back at the wall either.
    EXPECT_EQ(RealOf(of.y(bullet)), kY + 8);
    for (const Value& id : {wall, enemy, bullet}) instance_destroy(id);
    Step();

    const Value broken = Breakable(kX - 8, kY + 20);
    of.wallHp(broken) = 0;
    const Value through = Fire(bulletStandard, kX, kY, 270);
    Step(3);
    EXPECT_TRUE(Exists(through));
    EXPECT_EQ(RealOf(of.wallHp(broken)), 0);
    EXPECT_NE(RealOf(of.hit(broken)), 1);
}

// Unlike enemies, shootable things are not held in the hit memory, so one piercing bullet hurts
// them again in each frame of contact.
TEST_F(BulletsTest, ShootableThingLosesHealthEveryFrameUnderAPiercingBullet)
{
    global.pBulPierce = 1;
    const Value thing = Thing(kX - 8, kY - 8);
    of.objHp(thing) = 10;
    of.hitEffect(thing) = 1;
    const Value bullet = Fire(bulletStandard, kX, kY, 270);
    Step(2);
    // Two frames at 4 damage: 10 - 4 - 4 = 2.
    EXPECT_EQ(RealOf(of.objHp(thing)), 2);
    EXPECT_EQ(RealOf(of.hit(thing)), 1);
    EXPECT_TRUE(Exists(bullet));

    instance_destroy(bullet);
    global.pBulPierce = 0;
    const Value plain = Fire(bulletStandard, kX, kY, 270);
    Step();
    EXPECT_FALSE(Exists(plain));
    // Health is not held at zero: 2 - 4 leaves -2.
    EXPECT_EQ(RealOf(of.objHp(thing)), -2);
}

// Culled 33 pixels beyond the view's bottom edge and, mended, 33 pixels beyond either side
// of the room; 32 stays.
TEST_F(BulletsTest, LeavingTheViewOrTheRoom)
{
    // The vertical limits follow the view, the sideways ones the room's width. Above the view the
    // margin is wider: 100 pixels stays and 101 is culled.
    const double bottom = RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0));
    const double top = RealOf(__view_get(1, 0));
    const double width = RealOf(room_width);
    struct Case {
        double x, y;
        bool stays;
    } cases[] = {
        {kX, bottom + 33, false}, {kX, bottom + 32, true}, {kX, top - 101, false}, {kX, top - 100, true},
        {-33, kY, false},         {-32, kY, true},         {width + 33, kY, false}, {width + 32, kY, true},
    };
    for (const Case& c : cases) {
        const Value bullet = Fire(bulletStandard, c.x, c.y, 270);
        Step();
        EXPECT_EQ(Exists(bullet), c.stays) << c.x << ", " << c.y;
        if (Exists(bullet)) instance_destroy(bullet);
    }
}

TEST_F(BulletsTest, PropertiesComeFromTheGunOnce)
{
    global.pBulDamage = 7;
    global.pBulSpeed = 3;
    global.pBulPierce = 1;
    global.pBulWave = 1;
    global.pBulExplode = 1;
    global.pBulAccuracy = 10;
    const Value bullet = Fire(bulletStandard, kX, kY, 270);
    // Changed after the shot: the bullet must keep the 7 it was made with.
    global.pBulDamage = 1;
    EXPECT_EQ(RealOf(of.sprite_index(bullet)), TestObjects::Get().bulletSprite);
    EXPECT_EQ(RealOf(of.bdmg(bullet)), 7);
    EXPECT_EQ(RealOf(of.bSpeed(bullet)), 3);
    // Piercing is stored as bConsistent. The three flags are summed, so a single one left unset
    // would bring the total below 3.
    EXPECT_EQ(RealOf(of.bConsistent(bullet)) + RealOf(of.bWave(bullet)) + RealOf(of.bExplode(bullet)), 3);
    EXPECT_EQ(RealOf(of.mFlash(bullet)), 601);
    EXPECT_EQ(RealOf(of.hitMemCount(bullet)), 0);
    // An empty memory has count 0 and -1 in its first slot.
    EXPECT_EQ(ElementOf(of.hitMem(bullet), 0), -1);
}

} // namespace
