// The legacy effects: each effect writes its recipe into its own particle types again,
// scaled by the speed factor, then makes its particles in the system above or below.
#include "Files/Particle/Effect.h"

#include "Files/Function/Random.h"
#include "Files/Particle/Particle.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/GameFile.h"

#include <cmath>

namespace {

// Turns one effect request into ordinary particles. Effect_Create first lets Effect_Init make any
// missing system or type, packs the request with a size of 0 to 2 and the current speed factor
// into an Effect, and passes it to the recipe for its kind. The recipe rewrites its particle type
// for that size and speed, then creates the particles in the chosen system. The system and type
// indices are kept between calls, so Effect_Forget must run when the particle data behind them is
// discarded.
int32_t g_below = -1, g_above = -1;
// One flag covers all the types, which are created together in Effect_Init.
bool g_typesExist = false;
// Six for the explosion (two per size), three each for ring, ellipse, firework, smoke,
// smokeup, star, spark, flare and cloud, then rain and snow.
constexpr int32_t kTypeCount = 35;
// Explosion types take slots 0 to 5, as 2 * size and 2 * size + 1. The other groups start at the
// constants below.
int32_t g_types[kTypeCount];

// Except for firework, rain and snow, the slot is the group's start plus the size: a large star
// uses 21 + 2 = 23. A changed group length moves every later start and kTypeCount.
enum : int32_t {
    TYPES_RING = 6,
    TYPES_ELLIPSE = 9,
    TYPE_FIREWORK = 13, // the medium one serves every size
    TYPES_SMOKE = 15,
    TYPES_SMOKEUP = 18,
    TYPES_STAR = 21,
    TYPES_SPARK = 24,
    TYPES_FLARE = 27,
    TYPES_CLOUD = 30,
    TYPE_RAIN = 33,
    TYPE_SNOW = 34,
};

// Shape numbers as Particle_TypeSetShape takes them. They are not tied to one effect: smoke and
// cloud also use the explosion shape, and firework uses the flare.
enum : int32_t {
    SHAPE_LINE = 3,
    SHAPE_STAR = 4,
    SHAPE_RING = 6,
    SHAPE_FLARE = 8,
    SHAPE_SPARK = 9,
    SHAPE_EXPLOSION = 10,
    SHAPE_SNOW = 13,
};

// A life of a steps at the speed factor, to the nearest whole step (ties to even).
int32_t Life(double a, double e) { return int32_t(std::nearbyint(a / e)); }

// Scaled by the speed factor.
float By(double value, double e) { return float(value * e); }

// One request, shared by the recipes. They index three-entry tables with size unchecked, so it
// must be 0 to 2; e divides lives and must not be 0.
struct Effect {
    int32_t system;
    int32_t size; // 0 small, 1 medium, 2 large
    float x, y;
    uint32_t colour;
    double e;
};

// Builds two layers: 20 coloured particles that fly out and slow down, and one particle of colour
// 0 that stays in place and grows faster. For medium at e = 0.5 the outer speed is 4 * 0.5 = 2 and
// the outer life 24 to 34 steps.
void Explosion(const Effect& f)
{
    static const double kSize[3] = {0.1, 0.3, 0.4}, kGrowFirst[3] = {0.05, 0.1, 0.2}, kGrowSecond[3] = {0.1, 0.2, 0.4};
    static const double kSpeed[3] = {2, 4, 7}, kSlowing[3] = {-0.1, -0.18, -0.2};
    static const double kLifeMin[3] = {10, 12, 15}, kLifeMax[3] = {15, 17, 20};
    const int32_t s = f.size, first = g_types[2 * s], second = g_types[2 * s + 1];
    const float size = float(kSize[s]);
    Particle_TypeSetShape(first, SHAPE_EXPLOSION);
    Particle_TypeSetSize(first, size, size, By(kGrowFirst[s], f.e), 0);
    Particle_TypeSetOrientation(first, 0, 360, 0, 0, false);
    Particle_TypeSetDirection(first, 0, 360, 0, 0);
    // Minimum and maximum are equal, so the particles differ in direction but not in starting
    // speed.
    Particle_TypeSetSpeed(first, By(kSpeed[s], f.e), By(kSpeed[s], f.e), By(kSlowing[s], f.e), 0);
    Particle_TypeSetAlpha2(first, 0.6f, 0);
    Particle_TypeSetLife(first, Life(kLifeMin[s], f.e), Life(kLifeMax[s], f.e));
    Particle_TypeSetShape(second, SHAPE_EXPLOSION);
    Particle_TypeSetSize(second, size, size, By(kGrowSecond[s], f.e), 0);
    Particle_TypeSetOrientation(second, 0, 360, 0, 0, false);
    Particle_TypeSetAlpha2(second, 0.8f, 0);
    // Both limits are the first layer's longest life, so the centre lasts at least as long as the
    // particles around it.
    Particle_TypeSetLife(second, Life(kLifeMax[s], f.e), Life(kLifeMax[s], f.e));
    Particle_CreateParticlesColour(f.system, f.x, f.y, first, f.colour, 20);
    Particle_CreateParticlesColour(f.system, f.x, f.y, second, 0, 1);
}

// Ring and ellipse: a ring shape growing from nothing and fading.
void Ring(const Effect& f, int32_t type, const double grow[3], float yScale)
{
    static const double kLifeMin[3] = {10, 13, 18}, kLifeMax[3] = {12, 15, 20};
    const int32_t s = f.size;
    Particle_TypeSetShape(type, SHAPE_RING);
    Particle_TypeSetAlpha2(type, 1, 0);
    // Growth is multiplied by e and life divided by it, so the final size holds. A medium ring
    // grows 0.25 for 13 to 15 steps, ending at 3.25 to 3.75; at e = 0.5 it grows 0.125 for 26 to
    // 30 steps and ends the same.
    Particle_TypeSetSize(type, 0, 0, By(grow[s], f.e), 0);
    // A yScale of 0.5 flattens the ring into the ellipse; the ring itself passes 1.
    Particle_TypeSetScale(type, 1, yScale);
    Particle_TypeSetLife(type, Life(kLifeMin[s], f.e), Life(kLifeMax[s], f.e));
    Particle_CreateParticlesColour(f.system, f.x, f.y, type, f.colour, 1);
}

void Firework(const Effect& f)
{
    static const double kSpeedMax[3] = {3, 6, 8}, kGravity[3] = {0.1, 0.15, 0.17};
    static const double kLifeMin[3] = {15, 20, 30}, kLifeMax[3] = {25, 30, 40};
    static const int32_t kCount[3] = {75, 150, 250};
    // All sizes share this type, so everything that depends on the size must be written again on
    // each call.
    const int32_t s = f.size, type = g_types[TYPE_FIREWORK];
    Particle_TypeSetShape(type, SHAPE_FLARE);
    Particle_TypeSetSize(type, 0.1f, 0.2f, 0, 0);
    // The wide range from 0.5 up fills the burst; equal limits would give a hollow circle.
    Particle_TypeSetSpeed(type, By(0.5, f.e), By(kSpeedMax[s], f.e), 0, 0);
    Particle_TypeSetDirection(type, 0, 360, 0, 0);
    Particle_TypeSetAlpha2(type, 1, 0.4f);
    Particle_TypeSetLife(type, Life(kLifeMin[s], f.e), Life(kLifeMax[s], f.e));
    // Direction 270 is down, so the sparks arc and fall.
    Particle_TypeSetGravity(type, By(kGravity[s], f.e), 270);
    Particle_CreateParticlesColour(f.system, f.x, f.y, type, f.colour, kCount[s]);
}

// Smoke, and with its speed upwards smokeup: puffs scattered around the point.
void Smoke(const Effect& f, bool up)
{
    static const double kSizeMin[3] = {0.2, 0.4, 0.4}, kSizeMax[3] = {0.4, 0.7, 1.0}, kLife[3] = {25, 30, 50};
    static const double kSpeedMin[3] = {3, 5, 6}, kSpeedMax[3] = {4, 6, 7};
    static const int32_t kCount[3] = {6, 11, 16}, kSpread[3] = {5, 15, 30};
    // Smokeup has types of its own because only it sets a speed. On shared types, plain smoke
    // would start to drift after the first smokeup.
    const int32_t s = f.size, type = g_types[(up ? TYPES_SMOKEUP : TYPES_SMOKE) + s];
    Particle_TypeSetShape(type, SHAPE_EXPLOSION);
    Particle_TypeSetSize(type, float(kSizeMin[s]), float(kSizeMax[s]), By(-0.01, f.e), 0);
    Particle_TypeSetAlpha2(type, 0.4f, 0);
    Particle_TypeSetLife(type, Life(kLife[s], f.e), Life(kLife[s], f.e));
    if (up) {
        Particle_TypeSetSpeed(type, By(kSpeedMin[s], f.e), By(kSpeedMax[s], f.e), 0, 0);
        Particle_TypeSetDirection(type, 90, 90, 0, 0);
    }
    // Subtracting d centres the scatter on the point: for medium, draws of 0 to 29 become offsets
    // of -15 to 14.
    const int32_t d = kSpread[s];
    for (int32_t i = 0; i < kCount[s]; i++) {
        // Drawn in separate statements, y before x, which fixes the order of the random numbers.
        // Inside the call's argument list C++ would leave that order open.
        const float dy = float(Random_IntBelow(2 * d));
        const float dx = float(Random_IntBelow(2 * d));
        Particle_CreateParticlesColour(f.system, f.x - float(d) + dx, f.y - float(d) + dy, type, f.colour, 1);
    }
}

// Star, spark and flare: one shrinking, turned shape.
void Star(const Effect& f, int32_t types, int32_t shape)
{
    static const double kSize[3] = {0.4, 0.75, 1.2}, kShrink[3] = {-0.02, -0.03, -0.04}, kLife[3] = {20, 25, 30};
    const int32_t s = f.size, type = g_types[types + s];
    Particle_TypeSetShape(type, shape);
    // Each size shrinks to nothing just as its life ends: 0.4 - 20 * 0.02, 0.75 - 25 * 0.03 and
    // 1.2 - 30 * 0.04 are all 0. A change to one table needs a matching change in the others.
    Particle_TypeSetSize(type, float(kSize[s]), float(kSize[s]), By(kShrink[s], f.e), 0);
    Particle_TypeSetOrientation(type, 0, 360, 0, 0, false);
    Particle_TypeSetLife(type, Life(kLife[s], f.e), Life(kLife[s], f.e));
    Particle_CreateParticlesColour(f.system, f.x, f.y, type, f.colour, 1);
}

// One still, half-height puff that fades in to 0.3 and out again over 100 steps, longer when e is
// below 1.
void Cloud(const Effect& f)
{
    static const float kSize[3] = {2, 4, 8};
    const int32_t s = f.size, type = g_types[TYPES_CLOUD + s];
    Particle_TypeSetShape(type, SHAPE_EXPLOSION);
    Particle_TypeSetSize(type, kSize[s], kSize[s], 0, 0);
    Particle_TypeSetScale(type, 1, 0.5f);
    Particle_TypeSetAlpha3(type, 0, 0.3f, 0);
    Particle_TypeSetLife(type, Life(100, f.e), Life(100, f.e));
    Particle_CreateParticlesColour(f.system, f.x, f.y, type, f.colour, 1);
}

// Rain and snow start above the room's top edge, anywhere across it.
void Weather(const Effect& f, bool snow)
{
    static const int32_t kRain[3] = {2, 5, 9}, kSnow[3] = {1, 3, 7};
    // Without a room both are 0, which also makes the lives below 0.
    const double width = Run_Room ? Run_Room->m_width : 0, height = Run_Room ? Run_Room->m_height : 0;
    const int32_t type = g_types[snow ? TYPE_SNOW : TYPE_RAIN];
    if (snow) {
        Particle_TypeSetShape(type, SHAPE_SNOW);
        Particle_TypeSetSize(type, 0.1f, 0.25f, 0, 0);
        Particle_TypeSetAlpha1(type, 0.6f);
        Particle_TypeSetOrientation(type, 0, 360, 0, 0, false);
        Particle_TypeSetSpeed(type, By(2.5, f.e), By(3, f.e), 0, 0);
        Particle_TypeSetDirection(type, 240, 300, 0, 20);
        // The life follows the room's height so that flakes reach the bottom: 2.5 to 3 a step for
        // height * 0.5 steps covers 1.25 to 1.5 heights of path, enough even at the slanted limits
        // 240 and 300.
        Particle_TypeSetLife(type, Life(height * 0.5, f.e), Life(height * 0.5, f.e));
    } else {
        Particle_TypeSetShape(type, SHAPE_LINE);
        Particle_TypeSetSize(type, 0.2f, 0.3f, 0, 0);
        // The final true makes the angle relative to the motion, so the line lies along its fall.
        Particle_TypeSetOrientation(type, 0, 0, 0, 0, true);
        Particle_TypeSetSpeed(type, By(7, f.e), By(7, f.e), 0, 0);
        Particle_TypeSetDirection(type, 260, 260, 0, 0);
        Particle_TypeSetAlpha1(type, 0.4f);
        // 7 a step for height * 0.2 steps is 1.4 heights: 96 steps and 672 pixels in a room 480
        // high.
        Particle_TypeSetLife(type, Life(height * 0.2, f.e), Life(height * 0.2, f.e));
    }
    // The number added by one call, so lasting weather needs repeated calls.
    const int32_t count = (snow ? kSnow : kRain)[f.size];
    for (int32_t i = 0; i < count; i++) {
        const float y = float(Random_Real(20) - 30);
        // The range is wider than the room because particles drift sideways. At a width of 1000,
        // rain starts between 0 and 1200, since it falls slightly to the left, and snow between
        // -60 and 1140.
        const float x = float(Random_Real(1) * 1.2000000476837158 * width - (snow ? 60 : 0));
        Particle_CreateParticlesColour(f.system, x, y, type, f.colour, 1);
    }
}

} // namespace

// The systems are checked one by one, so a script that destroys one gets it replaced on the next
// effect while the other keeps its particles.
void Effect_Init()
{
    if (!Particle_SystemExists(g_below)) {
        g_below = Particle_CreateSystem(-1, true);
        // A greater depth is drawn earlier, hence the large value behind and the negative one in
        // front.
        Particle_SetDepth(g_below, g_Version2 ? 50.0f : 100000.0f);
    }
    if (!Particle_SystemExists(g_above)) {
        g_above = Particle_CreateSystem(-1, true);
        Particle_SetDepth(g_above, g_Version2 ? -15000.0f : -100000.0f);
    }
    if (!g_typesExist) {
        for (int32_t& type : g_types) type = Particle_CreateType();
        g_typesExist = true;
    }
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour)
{
    // Must come before the Effect is built, which copies a system index.
    Effect_Init();
    static const double kEllipseGrow[3] = {0.2, 0.35, 0.6}, kRingGrow[3] = {0.15, 0.25, 0.4};
    // Sizes other than 0 and 2 become 1 here, which keeps the recipes' table lookups in range. The
    // speed factor is taken once, so the whole recipe uses the same value.
    const Effect f{below ? g_below : g_above, size == 0 ? 0 : size == 2 ? 2 : 1, x, y, colour, Effect_SpeedFactor()};
    switch (kind) {
    case EFFECT_EXPLOSION: Explosion(f); break;
    case EFFECT_RING: Ring(f, g_types[TYPES_RING + f.size], kRingGrow, 1); break;
    case EFFECT_ELLIPSE: Ring(f, g_types[TYPES_ELLIPSE + f.size], kEllipseGrow, 0.5f); break;
    case EFFECT_FIREWORK: Firework(f); break;
    case EFFECT_SMOKE: Smoke(f, false); break;
    case EFFECT_SMOKEUP: Smoke(f, true); break;
    case EFFECT_STAR: Star(f, TYPES_STAR, SHAPE_STAR); break;
    case EFFECT_SPARK: Star(f, TYPES_SPARK, SHAPE_SPARK); break;
    case EFFECT_FLARE: Star(f, TYPES_FLARE, SHAPE_FLARE); break;
    case EFFECT_CLOUD: Cloud(f); break;
    case EFFECT_RAIN: Weather(f, false); break;
    case EFFECT_SNOW: Weather(f, true); break;
    default: break;
    }
}

// Empties both systems but keeps them and the types for the next effect.
void Effect_Clear()
{
    Particle_ClearParticles(g_below);
    Particle_ClearParticles(g_above);
}

// Compares the wanted speed s with the measured rate f and returns 1 if either is at most 30. Near
// the target it uses s, so small swings in the rate do not show: 60 wanted and 55 measured give 30
// / 60 = 0.5. Further behind it uses the measured rate: 60 and 40 give 30 / 40 = 0.75.
double Effect_SpeedFactor()
{
    const double s = g_Version2 ? double(int32_t(g_FrameTimer.GetFPS())) : Run_Room ? Run_Room->m_speed : 30;
    if (s <= 30) return 1;
    const double f = g_FrameClock.fps;
    if (f <= 30) return 1;
    return s / f < 1.2 ? 30 / s : 30 / f;
}

int32_t Effect_GetSystem(bool below) { return below ? g_below : g_above; }

// Destroys nothing; it only drops the indices. Kept after the particle data is gone, they could
// name systems or types that a script makes later.
void Effect_Forget()
{
    g_below = g_above = -1;
    g_typesExist = false;
}
