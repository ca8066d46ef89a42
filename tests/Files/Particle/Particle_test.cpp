// Particle types over a particle's life on a seeded generator: birth values and their
// draw order, motion, gravity and wiggle, size, colour and alpha blends, life, death and
// step particles; emitters with their region shapes and distributions.
#include "tests/Files/Particle/ParticleFixture.h"

#include "Files/Graphics/Colour.h"

#include <array>
#include <cmath>
#include <functional>

namespace particle_test {

// Colours hold red in the lowest byte and blue in the highest of the three.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

TEST_F(ParticleTest, ANewTypeHasItsDefaultsAndAResetKeepsTheLastColourWordsAndTheBlend)
{
    type = Particle_CreateType();
    // A reference into the type, so the checks after the setters and the reset read its current
    // state. It must not be used once the type is destroyed.
    const CParticleType& t = T(type);
    EXPECT_EQ(t.sprite, -1);
    EXPECT_TRUE(t.animate);
    EXPECT_EQ(t.lifeMin, 100);
    EXPECT_EQ(t.lifeMax, 100);
    EXPECT_FLOAT_EQ(t.sizeMin, 1);
    EXPECT_FLOAT_EQ(t.gravityDirection, 270);
    EXPECT_EQ(t.colours[0], 0xFFFFFFu);
    // The words past the third start at zero, unlike the white ones before them.
    EXPECT_EQ(t.colours[3], 0u);
    EXPECT_FALSE(t.additive);

    // Fills all six colour words with different values, which shows afterwards which of them a
    // reset touches.
    Particle_TypeSetColorRgb(type, 1, 2, 3, 4, 5, 6);
    Particle_TypeSetBlend(type, true);
    Particle_TypeSetSprite(type, 3, false, true, true);
    Particle_TypeSetShape(type, 4);
    EXPECT_EQ(t.sprite, -1) << "a shape replaces the sprite";
    // The reset writes white into the first three words only: words 3 and 5 still hold 4 and 6,
    // and the blend stays additive.
    Particle_ResetType(type);
    EXPECT_EQ(t.colourMode, 0);
    EXPECT_EQ(t.colours[0], 0xFFFFFFu);
    EXPECT_EQ(t.colours[2], 0xFFFFFFu);
    EXPECT_EQ(t.colours[3], 4u);
    EXPECT_EQ(t.colours[5], 6u);
    EXPECT_TRUE(t.additive);
    EXPECT_EQ(t.shape, 0);
    EXPECT_TRUE(t.animate);

    Particle_DestroyType(type);
    EXPECT_FALSE(Particle_TypeExists(type));
    // An index is therefore not unique over time; one kept after a destroy can come to mean a
    // different type.
    EXPECT_EQ(Particle_CreateType(), type) << "the first empty slot is taken again";
}

TEST_F(ParticleTest, BirthDrawsItsRandomValuesInOrderAndNoneForAnEmptyRange)
{
    MakeSystemAndType();
    Particle_TypeSetSpeed(type, 1, 3, 0, 0);
    Particle_TypeSetDirection(type, 10, 20, 0, 0);
    Particle_TypeSetOrientation(type, 30, 40, 0, 0, false);
    Particle_TypeSetLife(type, 50, 60);
    Particle_TypeSetSize(type, 0.5f, 1.5f, 0, 0);
    // The last flag asks for a random first frame, and the draw for it happens even with no sprite
    // set.
    Particle_TypeSetSprite(type, -1, true, false, true);
    // Seeded directly before the birth, so that the values drawn by it can be replayed below.
    Random_SetSeed(77);
    Particle_CreateParticles(system, 5, 6, type, 1);

    // Replays the birth from the same seed. The order is speed, direction, orientation, life,
    // size, first frame, phase, each range as minimum + share * width; moving one draw would shift
    // those after it.
    Random_SetSeed(77);
    const double speed = 1 + Random_Real(1) * 2, direction = 10 + Random_Real(1) * 10;
    const double orientation = 30 + Random_Real(1) * 10, life = 50 + Random_Real(1) * 10;
    const double size = 0.5 + Random_Real(1) * 1.0;
    const uint32_t frame = Random_IntBelow(10000), phase = Random_IntBelow(100000);
    ParticleArrays& p = P();
    ASSERT_EQ(p.count, 1);
    // The values are worked out in double and narrowed when stored. The life is cut to a whole
    // number, so 50 to 60 gives at most 59 for a share below 1.
    EXPECT_EQ(p.speed[0], float(speed));
    EXPECT_EQ(p.direction[0], float(direction));
    EXPECT_EQ(p.orientation[0], float(orientation));
    EXPECT_EQ(p.life[0], int32_t(life));
    EXPECT_EQ(p.size[0], float(size));
    EXPECT_EQ(p.frameOffset[0], int32_t(frame));
    EXPECT_EQ(p.phase[0], int32_t(phase));
    EXPECT_EQ(p.age[0], 0);
    EXPECT_EQ(p.x[0], 5);
    EXPECT_EQ(p.y[0], 6);
    EXPECT_FLOAT_EQ(p.alpha[0], 1);

    // A type of fixed values draws only the wiggle phase.
    const int32_t fixed = Particle_CreateType();
    // Compares the generator's next output after a birth with its next output after a single phase
    // draw. They agree only if the birth drew exactly that and nothing more.
    Random_SetSeed(5);
    Particle_CreateParticles(system, 0, 0, fixed, 1);
    const uint32_t after = Random_Next();
    Random_SetSeed(5);
    Random_IntBelow(100000);
    EXPECT_EQ(after, Random_Next());
}

TEST_F(ParticleTest, ALifeOfOneEndsInTheFirstUpdate)
{
    MakeSystemAndType();
    Particle_TypeSetLife(type, 1, 1);
    Particle_CreateParticles(system, 0, 0, type, 3);
    EXPECT_EQ(Particle_CountParticles(system), 3);
    // The age goes up to 1 and reaches the life at once, so a particle dies in the update in which
    // its age equals its life.
    Update();
    EXPECT_EQ(Particle_CountParticles(system), 0);

    Particle_TypeSetLife(type, 3, 3);
    Particle_CreateParticles(system, 0, 0, type, 1);
    Update(2);
    EXPECT_EQ(Particle_CountParticles(system), 1);
    Update();
    EXPECT_EQ(Particle_CountParticles(system), 0);
}

// Many steps of births and deaths, past every growth of the arrays and every reuse of the
// room the dead leave at the front, with short lives among the long ones.
TEST_F(ParticleTest, TheDeadLeaveAndTheLivingKeepTheirOrderAndValues)
{
    MakeSystemAndType();
    Particle_TypeSetLife(type, 5, 5);
    const int32_t brief = Particle_CreateType();
    Particle_TypeSetLife(brief, 2, 2);
    for (int32_t step = 0; step < 300; step++) {
        // The particles do not move, so x serves as a label holding the step of birth.
        Particle_CreateParticles(system, float(step), 0, type, 30);
        // The brief ones are placed between two groups of long-lived ones, so their deaths leave
        // gaps in the middle of the arrays and not only at the front.
        if (step % 3 == 0) Particle_CreateParticles(system, float(step), 1, brief, 20);
        Particle_CreateParticles(system, float(step), 0, type, 7);
        Update();
        // A life of 5 is seen after four updates, so at most four groups of 37 are alive; the
        // brief ones show only in the step that made them. Step 3 gives 37 * 4 + 20 = 168.
        const int32_t alive = 37 * (std::min(step, 3) + 1) + (step % 3 == 0 ? 20 : 0);
        ASSERT_EQ(P().count, alive) << step;
        for (int32_t i = 0; i < P().count; i++) {
            // Age and x live in separate arrays, so a particle whose values were moved unevenly
            // when the dead were removed fails here.
            ASSERT_EQ(P().age[i], step - int32_t(P().x[i]) + 1) << step << " " << i;
            if (i > 0) {
                ASSERT_GE(P().x[i], P().x[i - 1]) << step << " " << i;
            }
        }
        // The front of the arrays holds the oldest survivors, born three steps ago.
        ASSERT_EQ(int32_t(P().x[0]), std::max(0, step - 3));
    }
}

// One row is a type setting, a number of updates, and the state expected of a particle born at
// (100, 100).
struct MotionCase {
    const char* name;
    std::function<void(int32_t type)> set;
    int32_t steps;
    float x, y, speed, direction;
};

TEST_F(ParticleTest, MotionFollowsSpeedDirectionTheirIncreasesAndGravity)
{
    // The increase applies before the move. Slowing from 5 by 2 moves 3, 1, 0, 0 and ends at 104.
    // Turning by 90 moves up, left and down and ends at (99, 100). Falling from rest moves 1 and
    // then 2. Gravity of 4 across a speed of 3 gives a speed of 5 at 306.87 degrees.
    const MotionCase cases[] = {
        {"speed to the right", [](int32_t t) { Particle_TypeSetSpeed(t, 2, 2, 0, 0); }, 3, 106, 100, 2, 0},
        {"upwards is minus y",
         [](int32_t t) {
             Particle_TypeSetSpeed(t, 2, 2, 0, 0);
             Particle_TypeSetDirection(t, 90, 90, 0, 0);
         },
         3, 100, 94, 2, 90},
        {"slowing stops at zero", [](int32_t t) { Particle_TypeSetSpeed(t, 5, 5, -2, 0); }, 4, 104, 100, 0, 0},
        {"turning a quarter a step",
         [](int32_t t) {
             Particle_TypeSetSpeed(t, 1, 1, 0, 0);
             Particle_TypeSetDirection(t, 0, 0, 90, 0);
         },
         3, 99, 100, 1, 270},
        {"falling from rest", [](int32_t t) { Particle_TypeSetGravity(t, 1, 270); }, 2, 100, 103, 2, 270},
        {"gravity across the motion",
         [](int32_t t) {
             Particle_TypeSetSpeed(t, 3, 3, 0, 0);
             Particle_TypeSetGravity(t, 4, 270);
         },
         1, 103, 104, 5, 306.8699f},
        {"gravity straight up", [](int32_t t) { Particle_TypeSetGravity(t, 2, 90); }, 1, 100, 98, 2, 90},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from empty tables, so no setting of an earlier type remains.
        Particle_Init();
        MakeSystemAndType();
        c.set(type);
        Particle_CreateParticles(system, 100, 100, type, 1);
        Update(c.steps);
        ASSERT_EQ(P().count, 1);
        EXPECT_NEAR(P().x[0], c.x, 1e-4);
        EXPECT_NEAR(P().y[0], c.y, 1e-4);
        EXPECT_NEAR(P().speed[0], c.speed, 1e-4);
        // Asked through Particle_Direction and not read from the array, because gravity keeps the
        // direction in another form.
        EXPECT_NEAR(Particle_Direction(P(), 0), c.direction, 1e-3);
    }
}

// A fall keeps the direction as its cosine and sine: a turn that starts later turns from
// the direction they give.
TEST_F(ParticleTest, ATurnAfterAFallStartsFromTheFallsDirection)
{
    MakeSystemAndType();
    Particle_TypeSetSpeed(type, 3, 3, 0, 0);
    Particle_TypeSetGravity(type, 4, 270);
    Particle_CreateParticles(system, 100, 100, type, 1);
    // The particle is now at (103, 104) with speed 5 and a direction of 306.87 degrees.
    Update();
    Particle_TypeSetGravity(type, 0, 270);
    // The first two zeros concern new particles only; the increase of 90 acts on the living one.
    Particle_TypeSetDirection(type, 0, 0, 90, 0);
    Update();
    EXPECT_NEAR(P().direction[0], 396.8699f, 1e-3) << "a turn does not wrap";
    // 396.87 degrees has cosine 0.8 and sine 0.6, so a speed of 5 adds 4 to x and takes 3 from y.
    EXPECT_NEAR(P().x[0], 107, 1e-4);
    EXPECT_NEAR(P().y[0], 101, 1e-4);
}

// Orientation turns the same whether the motion takes its plain path or turns and falls.
TEST_F(ParticleTest, OrientationTurnsByItsIncreaseEveryStep)
{
    for (bool falling : {false, true}) {
        SCOPED_TRACE(falling);
        Particle_Init();
        MakeSystemAndType();
        Particle_TypeSetSpeed(type, 1, 1, 0, 0);
        Particle_TypeSetOrientation(type, 10, 10, 5, 0, false);
        if (falling) Particle_TypeSetGravity(type, 1, 270);
        Particle_CreateParticles(system, 0, 0, type, 1);
        Update(3);
        // 10 at birth and three increases of 5; a path that skipped a turn or made it twice would
        // differ.
        EXPECT_FLOAT_EQ(P().orientation[0], 25);
    }
}

TEST_F(ParticleTest, WiggleSwingsSpeedAndDirectionByThePhaseWithoutKeepingIt)
{
    MakeSystemAndType();
    // A swing of 1 around a speed of 2, with many particles so that the different phases are met.
    Particle_TypeSetSpeed(type, 2, 2, 0, 1);
    Particle_CreateParticles(system, 0, 0, type, 200);
    Update();
    // The same triangle wave as for drawing: over 0 to 4 it goes from -1 up to 1 at 2 and back.
    auto tri = [](float p) { return p > 2 ? 3 - p : p - 1; };
    float least = 10, most = -10;
    for (int32_t i = 0; i < P().count; i++) {
        const int64_t phase = P().phase[i];
        // The period is 20 counts and the phase enters four times. Phase 2 at age 1 gives 9 / 5 =
        // 1.8, a swing of 0.8, and a first move of 2.8.
        EXPECT_FLOAT_EQ(P().x[i], 2 + tri(float((1 + 4 * phase) % 20) / 5)) << i;
        EXPECT_EQ(P().speed[i], 2) << "the swung speed is not kept";
        least = std::min(least, P().x[i]);
        most = std::max(most, P().x[i]);
    }
    // At age 1 the count can only be 1, 5, 9, 13 or 17, so the moves lie between 1.2 and 2.8.
    // These bounds prove that both ends were reached and the swing is not stuck in the middle.
    EXPECT_LT(least, 1.3f);
    EXPECT_GT(most, 2.7f);

    Particle_Init();
    MakeSystemAndType();
    Particle_TypeSetSpeed(type, 1, 1, 0, 0);
    Particle_TypeSetDirection(type, 0, 0, 0, 90);
    Particle_CreateParticles(system, 0, 0, type, 50);
    Update();
    for (int32_t i = 0; i < P().count; i++) {
        // The direction swings on a period of its own, 24 counts with the phase taken three times.
        // Phase 2 gives 7 / 6, a swing of one sixth, and so 15 degrees.
        const float used = 90 * tri(float((1 + 3 * int64_t(P().phase[i])) % 24) / 6);
        EXPECT_NEAR(P().x[i], std::cos(used * kParticleDegToRad), 1e-5) << i;
        EXPECT_NEAR(P().y[i], -std::sin(used * kParticleDegToRad), 1e-5) << i;
        EXPECT_EQ(P().direction[i], 0);
    }
}

TEST_F(ParticleTest, SizeGrowsAndStopsAtZero)
{
    MakeSystemAndType();
    Particle_TypeSetSize(type, 0.5f, 0.5f, -0.3f, 0);
    Particle_CreateParticles(system, 0, 0, type, 1);
    Update();
    EXPECT_FLOAT_EQ(P().size[0], 0.2f);
    // 0.2 less 0.3 would be negative; the size is held at 0 and stays there in the next update.
    Update();
    EXPECT_EQ(P().size[0], 0);
    Update();
    EXPECT_EQ(P().size[0], 0);
}

TEST_F(ParticleTest, AlphaAndColourBlendOverTheLife)
{
    MakeSystemAndType();
    Particle_TypeSetLife(type, 10, 10);
    // alpha2 (1, 0): 1 at birth, 0.5 at half life, on its way to 0 at death.
    Particle_TypeSetAlpha2(type, 1, 0);
    Particle_TypeSetColor2(type, kRed, kBlue);
    const int32_t three = Particle_CreateType();
    Particle_TypeSetLife(three, 10, 10);
    // The three-value blend passes its middle value at half life: from 0 up to 1, then down to
    // 0.5.
    Particle_TypeSetAlpha3(three, 0, 1, 0.5f);
    Particle_TypeSetColor3(three, kRed, kGreen, kBlue);
    Particle_CreateParticles(system, 0, 0, type, 1);
    Particle_CreateParticles(system, 0, 0, three, 1);
    EXPECT_FLOAT_EQ(P().alpha[0], 1);
    EXPECT_EQ(P().colour[0], kRed);
    EXPECT_FLOAT_EQ(P().alpha[1], 0);

    Update();
    EXPECT_FLOAT_EQ(P().alpha[0], 0.9f);
    // At age 1 of 10 the first half of the life is 0.2 done, so the merge share is twice the share
    // of the whole life.
    EXPECT_EQ(P().colour[1], Colour_Merge(kRed, kGreen, 0.2f));
    Update(4);
    EXPECT_FLOAT_EQ(P().alpha[0], 0.5f);
    // Half of 255 is 127.5, and the blend gives 0x80 in both red and blue.
    EXPECT_EQ(P().colour[0], 0x800080u);
    EXPECT_FLOAT_EQ(P().alpha[1], 1);
    EXPECT_EQ(P().colour[1], kGreen);
    Update(3);
    EXPECT_FLOAT_EQ(P().alpha[0], 0.2f);
    // Age 8 lies 0.6 into the second half: 1 + 0.6 * (0.5 - 1) = 0.7 for alpha, and the same 0.6
    // for the colour from green to blue.
    EXPECT_FLOAT_EQ(P().alpha[1], 0.7f);
    EXPECT_EQ(P().colour[1], Colour_Merge(kGreen, kBlue, 0.6f));
}

TEST_F(ParticleTest, ColourModesPickTheBirthColour)
{
    MakeSystemAndType();
    // The numbers are a minimum and a maximum for red, then green, then blue. The upper end is not
    // reached, and equal ends, as for green, give that value itself.
    Particle_TypeSetColorRgb(type, 10, 20, 100, 100, 200, 250);
    Particle_CreateParticles(system, 0, 0, type, 200);
    for (int32_t i = 0; i < P().count; i++) {
        const uint32_t c = P().colour[i];
        EXPECT_GE(c & 0xFF, 10u);
        EXPECT_LT(c & 0xFF, 20u);
        EXPECT_EQ((c >> 8) & 0xFF, 100u);
        EXPECT_GE(c >> 16, 200u);
        EXPECT_LT(c >> 16, 250u);
    }
    // Cleared between the modes so that the indices checked next belong to the new particles.
    Particle_ClearParticles(system);
    // Hue 0 at full saturation and value is pure red.
    Particle_TypeSetColorHsv(type, 0, 0, 255, 255, 255, 255);
    Particle_CreateParticles(system, 0, 0, type, 1);
    EXPECT_EQ(P().colour[0], kRed);
    Particle_ClearParticles(system);
    Particle_TypeSetColorMix(type, kRed, kBlue);
    Particle_CreateParticles(system, 0, 0, type, 100);
    for (int32_t i = 0; i < P().count; i++) {
        const uint32_t c = P().colour[i];
        // Red and blue are mixed by one shared random amount, so what one loses the other gains.
        // Separate draws per channel would not add up to 255; the 1 allows for rounding.
        EXPECT_NEAR(int(c & 0xFF) + int(c >> 16), 255, 1);
        EXPECT_EQ((c >> 8) & 0xFF, 0u);
    }
    // A colour given at creation wins over the type's mode, which is still the mix here. New
    // particles are appended, so the last one is checked.
    Particle_CreateParticlesColour(system, 0, 0, type, 0x123456, 2);
    EXPECT_EQ(P().colour[P().count - 1], 0x123456u);
}

TEST_F(ParticleTest, DyingParticlesMakeTheirDeathParticlesWhichAgeInTheSameUpdate)
{
    MakeSystemAndType();
    const int32_t ash = Particle_CreateType();
    Particle_TypeSetLife(type, 2, 2);
    Particle_TypeSetSpeed(type, 1, 1, 0, 0);
    Particle_TypeSetDeath(type, 3, ash);
    Particle_CreateParticles(system, 10, 20, type, 2);
    Update();
    EXPECT_EQ(P().count, 2);
    Update();
    // Both parents are gone and each left three particles. An age of 1 shows that the same update
    // also reached the particles appended during it.
    ASSERT_EQ(P().count, 6);
    for (int32_t i = 0; i < 6; i++) {
        EXPECT_EQ(P().type[i], ash);
        EXPECT_EQ(P().age[i], 1);
        // The parents stood at x 11 after the first update; had they moved before dying, the new
        // particles would be at 12. The ash has no speed and stays.
        EXPECT_FLOAT_EQ(P().x[i], 11) << "made where the parent was before it moved";
    }
}

TEST_F(ParticleTest, NegativeDeathAndStepNumbersAreChances)
{
    MakeSystemAndType();
    const int32_t child = Particle_CreateType();
    Particle_TypeSetLife(type, 1, 1);
    // A count of -4 means one particle with a chance of one in four.
    Particle_TypeSetDeath(type, -4, child);
    Particle_CreateParticles(system, 0, 0, type, 4000);
    Update();
    // The parents have all died, so the count is the children alone: 4000 / 4 = 1000. The standard
    // deviation is about 27, so 150 leaves ample room.
    EXPECT_NEAR(P().count, 1000, 150);

    Particle_ClearParticles(system);
    Particle_TypeSetLife(type, 100, 100);
    // The death setting is switched off first, which leaves the step particles as the only source
    // of new ones.
    Particle_TypeSetDeath(type, 0, 0);
    Particle_TypeSetStep(type, -4, child);
    Particle_CreateParticles(system, 0, 0, type, 4000);
    Update();
    // The parents live on this time and are taken out of the count.
    EXPECT_NEAR(P().count - 4000, 1000, 150);
}

TEST_F(ParticleTest, StepParticlesComeEveryStepButNeverOfTheSameType)
{
    MakeSystemAndType();
    const int32_t trail = Particle_CreateType();
    Particle_TypeSetStep(type, 2, trail);
    Particle_CreateParticles(system, 0, 0, type, 1);
    Update();
    // The parent and its two new particles; the new ones were already aged in this update.
    EXPECT_EQ(P().count, 3);
    EXPECT_EQ(P().age[2], 1);
    Update();
    // Two more from the one parent. The trail type has no step setting, so its particles add
    // nothing.
    EXPECT_EQ(P().count, 5);

    Particle_ClearParticles(system);
    // A type that made itself at each step would multiply without end; the update refuses it,
    // reports an error and leaves the particle alive.
    Particle_TypeSetStep(type, 2, type);
    Particle_CreateParticles(system, 0, 0, type, 1);
    for (int step = 0; step < 2; step++) {
        Update();
        EXPECT_EQ(P().count, 1);
        // TakeReport clears the error state, so the second round proves that the report comes
        // again and is not left over from the first.
        EXPECT_TRUE(TakeReport("Error: a particle cannot spawn another of the same type")) << step;
    }

    // A death type that is not there is the creation's message.
    Particle_TypeSetStep(type, 0, 0);
    Particle_TypeSetLife(type, 1, 1);
    Particle_TypeSetDeath(type, 1, 99);
    Particle_CreateParticles(system, 0, 0, type, 1);
    Update();
    // The missing type is found only when the particle dies, and the message carries the name of
    // the creation builtin.
    EXPECT_EQ(console->Count("part_particles_create :: particle type does not exist!"), 1);
}

TEST_F(ParticleTest, CreationStopsAtTheSystemsCapForACountTypesThatMakeEachOtherAndBursts)
{
    MakeSystemAndType();
    // The count is far above the cap: the request is cut down to fit and not refused as a whole.
    Particle_CreateParticles(system, 0, 0, type, 80000000);
    EXPECT_EQ(P().count, kParticleSystemCap);
    // A full system takes no further particles, not even a few.
    Particle_CreateParticles(system, 0, 0, type, 5);
    EXPECT_EQ(P().count, kParticleSystemCap);

    // Two types that make each other at every step: the update's own pass reaches what it
    // appends, so without the cap one update never ends.
    Particle_ClearParticles(system);
    const int32_t other = Particle_CreateType();
    Particle_TypeSetStep(type, 1, other);
    Particle_TypeSetStep(other, 1, type);
    Particle_CreateParticles(system, 0, 0, type, 1);
    // The first update fills the system up to the cap, and the second starts with it full and must
    // finish too.
    Update(2);
    EXPECT_EQ(P().count, kParticleSystemCap);

    Particle_ClearParticles(system);
    const int32_t emitter = Particle_CreateEmitter(system);
    // The largest 32-bit count, so a sum of it and the present count would overflow if it were
    // formed before the cap is applied.
    Particle_EmitterBurst(system, emitter, other, 2147483647);
    EXPECT_EQ(P().count, kParticleSystemCap);
}

TEST_F(ParticleTest, ParticlesOfADestroyedTypeStayUntouchedAndAParticleOfAMissingSystemIsRefused)
{
    MakeSystemAndType();
    Particle_TypeSetSpeed(type, 1, 1, 0, 0);
    Particle_CreateParticles(system, 0, 0, type, 1);
    // The living particle keeps the index of a type that is gone. Its age still goes up, but it is
    // not moved, although the type had a speed of 1.
    Particle_DestroyType(type);
    Update();
    EXPECT_EQ(P().x[0], 0);
    EXPECT_EQ(P().age[0], 1);

    Particle_CreateParticles(system + 1, 0, 0, 0, 1);
    Particle_CreateParticles(system, 0, 0, type, 1);
    // One message per refused call, in the order of the calls; the captured text puts nothing
    // between them.
    EXPECT_EQ(console->text, "part_particles_create :: particle system does not exist!"
                             "part_particles_create :: particle type does not exist!");
}

TEST_F(ParticleTest, ClearingASystemRestoresItsSettings)
{
    MakeSystemAndType();
    // Each setting is moved away from its default first, so that the checks below cannot pass by
    // chance.
    Particle_SetDrawOrder(system, false);
    Particle_SetDepth(system, 40);
    Particle_SetPosition(system, 3, 4);
    Particle_SetAutomaticDraw(system, false);
    Particle_SetAutomaticUpdate(system, false);
    Particle_CreateEmitter(system);
    Particle_CreateParticles(system, 0, 0, type, 5);
    Particle_ClearSystem(system);
    const CParticleSystem& s = *Particle_GetSystem(system);
    EXPECT_TRUE(s.oldestFirst);
    EXPECT_EQ(s.depth, 0);
    EXPECT_EQ(s.xOffset, 0);
    EXPECT_TRUE(s.automaticDraw);
    EXPECT_TRUE(s.automaticUpdate);
    EXPECT_TRUE(s.emitters.empty());
    EXPECT_EQ(s.particles.count, 0);

    // The clear has switched the automatic update on again, so it must be turned off anew for the
    // check of Particle_UpdateAll.
    Particle_SetAutomaticUpdate(system, false);
    Particle_CreateParticles(system, 0, 0, type, 1);
    Particle_UpdateAll();
    EXPECT_EQ(P().age[0], 0) << "automatic update off";
    Particle_DestroySystem(system);
    EXPECT_FALSE(Particle_SystemExists(system));
    // Counting the particles of a destroyed system gives 0 and needs no check beforehand.
    EXPECT_EQ(Particle_CountParticles(system), 0);
}

TEST_F(ParticleTest, EmittersTakeFreeSlotsAndStreamEveryStepAfterTheMotion)
{
    MakeSystemAndType();
    Particle_TypeSetSpeed(type, 5, 5, 0, 0);
    EXPECT_EQ(Particle_CreateEmitter(system), 0);
    EXPECT_EQ(Particle_CreateEmitter(system), 1);
    // Destroying an emitter leaves the others at their indices; the gap is filled by the next
    // creation, so emitter 1 can still be used below.
    Particle_DestroyEmitter(system, 0);
    EXPECT_FALSE(Particle_EmitterExists(system, 0));
    EXPECT_EQ(Particle_CountEmitters(), 1) << "the live ones";
    EXPECT_EQ(Particle_CreateEmitter(system), 0);
    EXPECT_EQ(Particle_CreateEmitter(-1), -1);

    // Both ranges are empty, which puts each streamed particle exactly at (10, 20) and makes later
    // movement easy to see.
    Particle_EmitterRegion(system, 1, 10, 10, 20, 20, 0, 0);
    Particle_EmitterStream(system, 1, type, 3);
    Update();
    ASSERT_EQ(P().count, 3);
    EXPECT_EQ(P().x[0], 10) << "streamed after the motion";
    // The streamed particles come after the pass that ages and moves, unlike death and step
    // particles, which that pass still reaches.
    EXPECT_EQ(P().age[0], 0);
    Update();
    EXPECT_EQ(P().count, 6);
    // The first three have moved by 5 once, while the newest three still stand at x 10.
    EXPECT_EQ(P().x[0], 15);

    Particle_EmitterClear(system, 1);
    // A clear resets the emitter but keeps its slot taken; destroying it is what frees the slot.
    EXPECT_TRUE(Particle_EmitterExists(system, 1));
    Update();
    EXPECT_EQ(P().count, 6) << "a cleared emitter streams nothing";
    Particle_DestroyAllEmitters(system);
    EXPECT_FALSE(Particle_EmitterExists(system, 0));
    EXPECT_EQ(Particle_CountEmitters(), 0);

    Particle_EmitterStream(system, 5, type, 1);
    Particle_EmitterStream(system + 1, 0, type, 1);
    EXPECT_EQ(console->text, "part_emitter_stream :: specified emitter does not exist"
                             "part_emitter_stream :: particle system does not exist!");
}

TEST_F(ParticleTest, ANegativeBurstIsAChanceOfOne)
{
    MakeSystemAndType();
    const int32_t emitter = Particle_CreateEmitter(system);
    // Each call makes one particle with a chance of one in three, so about 1000 of 3000 calls do;
    // the standard deviation is about 26.
    for (int i = 0; i < 3000; i++) Particle_EmitterBurst(system, emitter, type, -3);
    EXPECT_NEAR(P().count, 1000, 120);
    Particle_DestroyEmitter(system, emitter);
    Particle_ClearParticles(system);
    Particle_EmitterBurst(system, emitter, type, 10);
    EXPECT_EQ(P().count, 0) << "a destroyed emitter bursts nothing";
}

TEST_F(ParticleTest, RegionShapesKeepTheirParticlesInside)
{
    MakeSystemAndType();
    const int32_t emitter = Particle_CreateEmitter(system);
    for (int32_t distribution : {0, 1, 2}) {
        for (int32_t shape : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " distribution " << distribution);
            Particle_ClearParticles(system);
            Particle_EmitterRegion(system, emitter, 100, 200, 50, 90, shape, distribution);
            Particle_EmitterBurst(system, emitter, type, 2000);
            // No particle is lost to the shape: the full number asked for arrives in each
            // combination.
            ASSERT_EQ(P().count, 2000);
            for (int32_t i = 0; i < P().count; i++) {
                // Brings the region to the unit square, so the same formulas serve although it is
                // 100 wide and 40 high.
                const double u = (P().x[i] - 100) / 100.0, v = (P().y[i] - 50) / 40.0;
                ASSERT_GE(u, 0);
                ASSERT_LE(u, 1);
                ASSERT_GE(v, 0);
                ASSERT_LE(v, 1);
                // Measured from the centre, shape 1 is an ellipse touching the four sides, shape 2
                // a diamond, and shape 3 the line from one corner to the opposite one. Shape 0
                // fills the rectangle and needs only the bounds above. The small margins absorb
                // float rounding.
                const double e = u - 0.5, f = v - 0.5;
                if (shape == 1) {
                    ASSERT_LE(e * e + f * f, 0.25 + 1e-6);
                } else if (shape == 2) {
                    ASSERT_LE(std::fabs(e) + std::fabs(f), 0.5 + 1e-6);
                } else if (shape == 3) {
                    ASSERT_NEAR(u, v, 1e-5);
                }
            }
        }
    }
}

// Ten bins over [0, 1) of 100,000 draws, against the shares each distribution gives.
TEST_F(ParticleTest, DistributionsFillTheirHistograms)
{
    // The share of a standard normal distribution below x.
    auto normal = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
    // The bin from 0.5 to 0.6 covers 0 to 0.6 of the normal and holds about 0.226 of the draws, so
    // the middle bins are the fullest.
    auto gaussianShare = [&](double lo, double hi) {
        // The accepted x is a normal cut to [-3, 3); the value is (x + 3) / 6.
        return (normal(hi * 6 - 3) - normal(lo * 6 - 3)) / (normal(3) - normal(-3));
    };
    // The same bell cut in the middle with its halves swapped, so the first and the last bin are
    // the fullest with about 0.226 each.
    auto inverseShare = [&](double lo, double hi) {
        // x >= 0 gives x / 6 in [0, 0.5); x < 0 gives (x + 6) / 6 in [0.5, 1).
        const double l = lo < 0.5 ? lo * 6 : lo * 6 - 6, h = hi <= 0.5 ? hi * 6 : hi * 6 - 6;
        return (normal(h) - normal(l)) / (normal(3) - normal(-3));
    };
    for (int32_t distribution : {0, 1, 2}) {
        SCOPED_TRACE(distribution);
        std::array<int, 10> bins{};
        constexpr int kDraws = 100000;
        for (int i = 0; i < kDraws; i++) {
            const double value = Particle_RandomByDistribution(0, 1, distribution);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, 1);
            // The min keeps the index inside the ten bins even if the product were to round up to
            // 10.
            bins[size_t(std::min(9, int(value * 10)))]++;
        }
        for (int b = 0; b < 10; b++) {
            const double lo = b / 10.0, hi = (b + 1) / 10.0;
            const double share = distribution == 0   ? 0.1
                                 : distribution == 1 ? gaussianShare(lo, hi)
                                                     : inverseShare(lo, hi);
            // For the fullest bins the standard deviation of the measured share is about 0.0013,
            // so 0.006 allows more than four of them.
            EXPECT_NEAR(bins[size_t(b)] / double(kDraws), share, 0.006) << "bin " << b;
        }
    }
    EXPECT_EQ(Particle_RandomByDistribution(4, 4, 1), 4) << "an empty range draws nothing";
}

} // namespace
