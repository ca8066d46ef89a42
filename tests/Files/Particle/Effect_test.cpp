// The legacy effects: the speed factor, the recipes' lives, sizes and particles, the two
// systems at their depths, and effects cleared when a room starts.
#include "Files/Particle/Effect.h"

#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/GameFile.h"
#include "support/ObjectWorld.h"
#include "tests/Files/Particle/ParticleFixture.h"

namespace {

// The effects' own types, made first in an empty table.
enum : int32_t {
    // The numbers follow from the order in which the effects create their types, so they hold only
    // while no other type is made before them.
    TYPE_SMALL_RING = 6,
    TYPE_FIREWORK = 13,
    TYPE_MEDIUM_STAR = 22,
};

class Effects : public ParticleTest {
protected:
    // Room speed and measured frame rate are both 30, which gives a speed factor of 1, so tests
    // see the recipes' plain numbers unless they change the rates. The room's 200 by 100 is what
    // the weather test counts on.
    void SetUp() override
    {
        ParticleTest::SetUp();
        room.m_speed = 30;
        room.m_width = 200;
        room.m_height = 100;
        Run_Room = &room;
        g_FrameClock.fps = 30;
    }
    void TearDown() override
    {
        // Run_Room points at a member of this fixture and must not outlive it.
        Run_Room = nullptr;
        g_FrameClock.fps = 0;
        g_FrameTimer.SetFPS(0);
        g_Version2 = false;
        ParticleTest::TearDown();
    }
    // Looks the system up on every call, since its index can change. It needs the system to exist,
    // so tests call it after the first Effect_Create.
    ParticleArrays& Above() { return Particle_GetSystem(Effect_GetSystem(false))->particles; }

    CRoom room;
};

TEST_F(Effects, TheSpeedFactorKeepsEffectsAtTheirPaceAboveThirtyFramesASecond)
{
    struct Case {
        // A room speed up to 30, or a measured rate of 30, gives 1. At speed 60 a rate of 45 gives
        // 30 / 45, but 55 is near enough to count as the full 60 and gives 30 / 60, not 30 / 55.
        int32_t speed, fps;
        double factor;
    } cases[] = {{30, 60, 1}, {20, 20, 1}, {60, 60, 0.5}, {60, 30, 1}, {60, 45, 30.0 / 45}, {60, 55, 0.5}};
    for (const Case& c : cases) {
        room.m_speed = c.speed;
        g_FrameClock.fps = c.fps;
        EXPECT_DOUBLE_EQ(Effect_SpeedFactor(), c.factor) << c.speed << " " << c.fps;
    }
    // Version-2 games take the game speed of the frame timer.
    g_Version2 = true;
    room.m_speed = 30;
    // The result has to be 30 / 60. An unrounded 60.7 would give about 0.494, and the room's speed
    // of 30 would give 1.
    g_FrameTimer.SetFPS(60.7);
    g_FrameClock.fps = 60;
    EXPECT_DOUBLE_EQ(Effect_SpeedFactor(), 0.5);
}

TEST_F(Effects, ASmallRingLivesTenToTwelveStepsAndTwiceThatAtSixtyFrames)
{
    Effect_Create(false, EFFECT_RING, 5, 6, 0, 0x00FF00);
    ASSERT_EQ(Above().count, 1);
    EXPECT_EQ(Above().type[0], TYPE_SMALL_RING);
    EXPECT_EQ(T(TYPE_SMALL_RING).lifeMin, 10);
    EXPECT_EQ(T(TYPE_SMALL_RING).lifeMax, 12);
    EXPECT_FLOAT_EQ(T(TYPE_SMALL_RING).sizeIncrease, 0.15f);
    EXPECT_EQ(Above().colour[0], 0x00FF00u);

    // The factor is now 0.5. Lives are divided by it, 10 to 12 becoming 20 to 24, and growth per
    // step is multiplied by it, 0.15 becoming 0.075, so the ring reaches the same size in the same
    // time.
    room.m_speed = 60;
    g_FrameClock.fps = 60;
    Effect_Create(false, EFFECT_RING, 5, 6, 0, 0);
    EXPECT_EQ(T(TYPE_SMALL_RING).lifeMin, 20);
    EXPECT_EQ(T(TYPE_SMALL_RING).lifeMax, 24);
    EXPECT_FLOAT_EQ(T(TYPE_SMALL_RING).sizeIncrease, 0.075f);
    // Index 1 is the second ring. Its life is drawn from the type's range with the upper end left
    // out.
    EXPECT_GE(Above().life[1], 20);
    EXPECT_LT(Above().life[1], 24);
}

TEST_F(Effects, AnUnknownKindMakesNothingButTheSystemsAndTypes)
{
    // No effect has kind 12. The call still sets up both systems and all 35 types before it finds
    // nothing to create.
    Effect_Create(false, 12, 0, 0, 1, 0);
    const int32_t above = Effect_GetSystem(false), below = Effect_GetSystem(true);
    ASSERT_TRUE(Particle_SystemExists(above));
    ASSERT_TRUE(Particle_SystemExists(below));
    EXPECT_EQ(Particle_GetSystem(above)->depth, -100000);
    EXPECT_EQ(Particle_GetSystem(below)->depth, 100000);
    EXPECT_EQ(ParticleType_CountLive(), 35);
    EXPECT_EQ(Particle_CountParticles(above) + Particle_CountParticles(below), 0);
    Effect_Create(true, EFFECT_STAR, 0, 0, 1, 0);
    EXPECT_EQ(ParticleType_CountLive(), 35) << "made once";
    EXPECT_EQ(Effect_GetSystem(true), below);
}

TEST_F(Effects, AnySizeButSmallAndLargeIsMedium)
{
    // Size 0 is small and 2 is large; 1, 5 and -3 all end up as medium.
    for (int32_t size : {1, 5, -3}) Effect_Create(false, EFFECT_STAR, 0, 0, size, 0);
    ASSERT_EQ(Above().count, 3);
    for (int32_t i = 0; i < 3; i++) {
        EXPECT_EQ(Above().type[i], TYPE_MEDIUM_STAR);
        EXPECT_FLOAT_EQ(Above().size[i], 0.75f);
    }
    // Firework has one type for all sizes.
    Effect_Create(false, EFFECT_FIREWORK, 0, 0, 0, 0);
    // For the firework the size changes the number of particles: 75 for small and 250 for large.
    EXPECT_EQ(Above().count, 3 + 75);
    EXPECT_EQ(Above().type[3], TYPE_FIREWORK);
    Effect_Create(false, EFFECT_FIREWORK, 0, 0, 2, 0);
    EXPECT_EQ(Above().count, 3 + 75 + 250);
    EXPECT_FLOAT_EQ(T(TYPE_FIREWORK).gravityAmount, 0.17f);
}

TEST_F(Effects, AnExplosionLeavesOneBlackParticleAtItsCentre)
{
    Effect_Create(true, EFFECT_EXPLOSION, 30, 40, 2, 0x0000FF);
    const ParticleArrays& p = Particle_GetSystem(Effect_GetSystem(true))->particles;
    // Twenty particles in the given colour, then the black one, which therefore sits at index 20
    // and has a type of its own.
    ASSERT_EQ(p.count, 21);
    for (int32_t i = 0; i < 20; i++) EXPECT_EQ(p.colour[i], 0x0000FFu) << i;
    EXPECT_EQ(p.colour[20], 0u);
    EXPECT_EQ(p.x[20], 30);
    EXPECT_EQ(p.y[20], 40);
    EXPECT_EQ(p.type[0], 4);
    EXPECT_EQ(p.type[20], 5);
}

TEST_F(Effects, SmokeScattersAndWeatherFallsFromAboveTheRoom)
{
    Effect_Create(false, EFFECT_SMOKE, 100, 50, 2, 0);
    ASSERT_EQ(Above().count, 16);
    // Large smoke spreads up to 30 to either side of (100, 50).
    for (int32_t i = 0; i < 16; i++) {
        EXPECT_GE(Above().x[i], 70);
        EXPECT_LT(Above().x[i], 130);
        EXPECT_GE(Above().y[i], 20);
        EXPECT_LT(Above().y[i], 80);
    }
    // Empties the system but keeps it, so Above() stays valid and the weather starts at index 0.
    Particle_ClearParticles(Effect_GetSystem(false));
    // Weather ignores the position passed in, which is why 999 does no harm. Rain makes the first
    // 5 particles and snow the next 7.
    Effect_Create(false, EFFECT_RAIN, 999, 999, 1, 0);
    Effect_Create(false, EFFECT_SNOW, 999, 999, 2, 0);
    ASSERT_EQ(Above().count, 5 + 7);
    for (int32_t i = 0; i < 12; i++) {
        // Both cover a band 240 wide in a room 200 wide; snow's band starts 60 to the left of the
        // room.
        const float left = i < 5 ? 0 : -60;
        EXPECT_GE(Above().x[i], left) << i;
        EXPECT_LT(Above().x[i], left + 240) << i;
        EXPECT_GE(Above().y[i], -30) << i;
        EXPECT_LT(Above().y[i], -10) << i;
    }
    EXPECT_EQ(Above().life[0], 20) << "a fifth of the room's height";
    EXPECT_EQ(Above().life[5], 50) << "half the room's height";
}

TEST_F(Effects, ARoomStartClearsTheEffectsButKeepsTheirSystems)
{
    // The fixture's room is not part of the game loaded here, so it is taken away before the room
    // switch.
    Run_Room = nullptr;
    ObjectWorld world;
    datafile::Room second;
    second.name = "room1";
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objNothing")}, 17, {datafile::Room{}, second}));
    Effect_Create(false, EFFECT_CLOUD, 0, 0, 0, 0);
    Effect_Create(true, EFFECT_SPARK, 0, 0, 0, 0);
    const int32_t above = Effect_GetSystem(false);
    // A depth other than the default shows that the system survives the switch and is not made
    // anew.
    Particle_SetDepth(above, -7);
    Run_SwitchRoom(1);
    EXPECT_EQ(Particle_CountParticles(above), 0);
    EXPECT_EQ(Particle_CountParticles(Effect_GetSystem(true)), 0);
    EXPECT_EQ(Effect_GetSystem(false), above);
    EXPECT_EQ(Particle_GetSystem(above)->depth, -7);

    Effect_Create(false, EFFECT_FLARE, 0, 0, 0, 0);
    Effect_Clear();
    EXPECT_EQ(Particle_CountParticles(above), 0);
}

TEST_F(Effects, Version2EffectsSitAtDepthsFiftyAndMinusFifteenThousand)
{
    g_Version2 = true;
    // Without a current room, Effect_Init and the later Effect_Create still have to work.
    Run_Room = nullptr;
    Effect_Init();
    EXPECT_EQ(Particle_GetSystem(Effect_GetSystem(true))->depth, 50);
    EXPECT_EQ(Particle_GetSystem(Effect_GetSystem(false))->depth, -15000);
    // Every system gone: both are made again.
    Particle_Init();
    // The remembered index must not outlive the systems. The next effect makes both again, with 35
    // types as before and not a second set.
    EXPECT_EQ(Effect_GetSystem(false), -1);
    Effect_Create(false, EFFECT_RING, 0, 0, 0, 0);
    EXPECT_EQ(ParticleType_CountLive(), 35);
    EXPECT_EQ(Particle_CountParticles(Effect_GetSystem(false)), 1);
}

} // namespace
