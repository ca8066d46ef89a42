// The particle-type table and the setters of a type's properties.
#include "Files/Particle/Particle.h"
#include "Files/Particle/ParticleInternal.h"

#include <cmath>

// Holds the particle types by number and changes their properties in place. Setters reach a type
// through WithType, which does nothing for a number without a type. Particles keep only the number
// and the update looks the type up at each step, so a new increase, gravity or alpha acts on
// living particles too, while the ranges drawn at birth affect only later ones. Values derived
// from a property, the blend reals and the gravity cosine and sine, are renewed together with it,
// because the update reads only the derived form.
std::vector<std::unique_ptr<CParticleType>> g_ParticleTypes;

namespace {
// Must follow every change to the first three colour words, as Appear blends from these reals and
// not from the words. In modes 3 and 4 the words are ranges and the reals go unused.
void KeepBlend(CParticleType& t)
{
    for (int i = 0; i < 3; i++) t.blend[i] = Colour_ToReals(t.colours[i]);
}

void Reset(CParticleType& t)
{
    // The defaults are completed on the side and assigned in one go, so whatever is to survive
    // must be copied in before the last line.
    CParticleType defaults;
    // The last three colour words and the blend outlive a reset.
    for (int i = 3; i < 6; i++) defaults.colours[i] = t.colours[i];
    defaults.additive = t.additive;
    for (int i = 0; i < 3; i++) defaults.colours[i] = 0xFFFFFF;
    KeepBlend(defaults);
    // Derived from the default direction here, so that a later change of the amount alone would
    // still find a matching pair.
    defaults.gravityCos = std::cos(defaults.gravityDirection * kParticleDegToRad);
    defaults.gravitySin = std::sin(defaults.gravityDirection * kParticleDegToRad);
    t = defaults;
}

template <typename Set> void WithType(int32_t index, Set set)
{
    if (CParticleType* t = Particle_GetType(index)) set(*t);
}

void SetColours(int32_t index, int32_t mode, std::initializer_list<uint32_t> words)
{
    WithType(index, [&](CParticleType& t) {
        t.colourMode = mode;
        int i = 0;
        // Fills from the first word on, six at most. A shorter list leaves the later words as they
        // were.
        for (uint32_t w : words) t.colours[i++] = w;
        KeepBlend(t);
    });
}
} // namespace

int32_t Particle_CreateType()
{
    // A destroyed type's number is given out again, lowest first.
    size_t slot = 0;
    while (slot < g_ParticleTypes.size() && g_ParticleTypes[slot]) slot++;
    if (slot == g_ParticleTypes.size()) g_ParticleTypes.emplace_back();
    g_ParticleTypes[slot] = std::make_unique<CParticleType>();
    Reset(*g_ParticleTypes[slot]);
    return int32_t(slot);
}

void Particle_DestroyType(int32_t type)
{
    // Particles of the type are not removed: they stop moving and making others, but age until
    // they die.
    if (Particle_GetType(type)) g_ParticleTypes[size_t(type)].reset();
}

bool Particle_TypeExists(int32_t type) { return Particle_GetType(type) != nullptr; }

void Particle_ResetType(int32_t type) { WithType(type, Reset); }

void Particle_TypeSetShape(int32_t type, int32_t shape)
{
    WithType(type, [&](CParticleType& t) {
        t.shape = shape;
        // Choosing a shape drops a sprite set earlier.
        t.sprite = -1;
    });
}

void Particle_TypeSetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool randomFrame)
{
    WithType(type, [&](CParticleType& t) {
        t.sprite = sprite;
        t.animate = animate;
        t.stretch = stretch;
        // Read only when a particle is born, where it decides whether a frame offset is drawn.
        t.randomFrame = randomFrame;
    });
}

void Particle_TypeSetSize(int32_t type, float min, float max, float increase, float wiggle)
{
    WithType(type, [&](CParticleType& t) {
        // Each particle draws its size once; a maximum not above the minimum gives the minimum.
        // The increase is then added at every step, down to size 0.
        t.sizeMin = min;
        t.sizeMax = max;
        t.sizeIncrease = increase;
        t.sizeWiggle = wiggle;
    });
}

void Particle_TypeSetScale(int32_t type, float xScale, float yScale)
{
    WithType(type, [&](CParticleType& t) {
        t.xScale = xScale;
        t.yScale = yScale;
    });
}

void Particle_TypeSetLife(int32_t type, int32_t min, int32_t max)
{
    WithType(type, [&](CParticleType& t) {
        // Counted in steps, and the draw is truncated: 20 to 30 with a fraction of 0.99 gives 29.
        t.lifeMin = min;
        t.lifeMax = max;
    });
}

void Particle_TypeSetStep(int32_t type, int32_t number, int32_t stepType)
{
    WithType(type, [&](CParticleType& t) {
        // A positive number is made at each step of a living particle; -10 means one particle in
        // about every ten steps. Offspring refuses a step type equal to the particle's own.
        t.stepNumber = number;
        t.stepType = stepType;
    });
}

void Particle_TypeSetDeath(int32_t type, int32_t number, int32_t deathType)
{
    WithType(type, [&](CParticleType& t) {
        // The sign works as for step particles, but the death type may be the particle's own.
        t.deathNumber = number;
        t.deathType = deathType;
    });
}

void Particle_TypeSetSpeed(int32_t type, float min, float max, float increase, float wiggle)
{
    WithType(type, [&](CParticleType& t) {
        t.speedMin = min;
        t.speedMax = max;
        t.speedIncrease = increase;
        // Any swing other than 0 sends the type's particles through MoveTurning one by one instead
        // of the vectorised loops.
        t.speedWiggle = wiggle;
    });
}

void Particle_TypeSetDirection(int32_t type, float min, float max, float increase, float wiggle)
{
    WithType(type, [&](CParticleType& t) {
        t.directionMin = min;
        t.directionMax = max;
        // An increase or a swing other than 0 also means MoveTurning, as the angle then changes at
        // each step.
        t.directionIncrease = increase;
        t.directionWiggle = wiggle;
    });
}

void Particle_TypeSetOrientation(int32_t type, float min, float max, float increase, float wiggle, bool relative)
{
    WithType(type, [&](CParticleType& t) {
        t.orientationMin = min;
        t.orientationMax = max;
        t.orientationIncrease = increase;
        t.orientationWiggle = wiggle;
        t.orientationRelative = relative;
    });
}

void Particle_TypeSetGravity(int32_t type, float amount, float direction)
{
    WithType(type, [&](CParticleType& t) {
        // Amount 0 turns gravity off whatever the direction. Direction 270 pulls down the screen,
        // towards larger y.
        t.gravityAmount = amount;
        t.gravityDirection = direction;
        t.gravityCos = std::cos(direction * kParticleDegToRad);
        t.gravitySin = std::sin(direction * kParticleDegToRad);
    });
}

void Particle_TypeSetColor1(int32_t type, uint32_t colour) { SetColours(type, 0, {colour}); }

void Particle_TypeSetColor2(int32_t type, uint32_t colour1, uint32_t colour2)
{
    SetColours(type, 1, {colour1, colour2});
}

void Particle_TypeSetColor3(int32_t type, uint32_t colour1, uint32_t colour2, uint32_t colour3)
{
    SetColours(type, 2, {colour1, colour2, colour3});
}

void Particle_TypeSetColorRgb(int32_t type, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                              int32_t blueMin, int32_t blueMax)
{
    // Negative bounds survive the unsigned words, because BirthColour casts them back to signed.
    SetColours(type, 3,
               {uint32_t(redMin), uint32_t(redMax), uint32_t(greenMin), uint32_t(greenMax), uint32_t(blueMin),
                uint32_t(blueMax)});
}

void Particle_TypeSetColorHsv(int32_t type, int32_t hueMin, int32_t hueMax, int32_t saturationMin,
                              int32_t saturationMax, int32_t valueMin, int32_t valueMax)
{
    SetColours(type, 4,
               {uint32_t(hueMin), uint32_t(hueMax), uint32_t(saturationMin), uint32_t(saturationMax),
                uint32_t(valueMin), uint32_t(valueMax)});
}

void Particle_TypeSetColorMix(int32_t type, uint32_t colour1, uint32_t colour2)
{
    // Uses the same two words as mode 1, but each particle takes one random mix at birth and keeps
    // it, where mode 1 blends over the life.
    SetColours(type, 5, {colour1, colour2});
}

void Particle_TypeSetAlpha1(int32_t type, float alpha) { Particle_TypeSetAlpha3(type, alpha, alpha, alpha); }

void Particle_TypeSetAlpha2(int32_t type, float alpha1, float alpha2)
{
    // The midpoint makes the two halves of the life one straight line: 1 to 0 is stored as 1, 0.5
    // and 0.
    Particle_TypeSetAlpha3(type, alpha1, (alpha1 + alpha2) / 2, alpha2);
}

void Particle_TypeSetAlpha3(int32_t type, float alpha1, float alpha2, float alpha3)
{
    WithType(type, [&](CParticleType& t) {
        t.alpha1 = alpha1;
        t.alpha2 = alpha2;
        t.alpha3 = alpha3;
    });
}

void Particle_TypeSetBlend(int32_t type, bool additive)
{
    // Unlike most properties, this one is carried over by Reset.
    WithType(type, [&](CParticleType& t) { t.additive = additive; });
}

int32_t ParticleType_CountLive()
{
    int32_t n = 0;
    for (const auto& t : g_ParticleTypes) n += t != nullptr;
    return n;
}
