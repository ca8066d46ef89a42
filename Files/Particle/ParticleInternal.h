// The particle records behind the indices: types, emitters, systems with their particles
// in structure-of-arrays storage, and the two tables; shared by the particle sources,
// their tests and benchmarks.
#pragma once

#include "Files/Graphics/Colour.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kParticleShapeCount = 14;
constexpr float kParticleDegToRad = 3.1415927f / 180.0f;

// The triangle wave of the wiggles: p in [0, 4) gives -1 up to 1 and back down.
inline float Particle_Tri(float p) { return p > 2 ? 3 - p : p - 1; }

struct CParticleType {
    int32_t sprite = -1;
    bool animate = true;
    bool stretch = false;
    bool randomFrame = false;
    int32_t shape = 0;
    float sizeMin = 1, sizeMax = 1, sizeIncrease = 0, sizeWiggle = 0;
    float xScale = 1, yScale = 1;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathNumber = 0;
    int32_t stepType = 0, stepNumber = 0;
    float speedMin = 0, speedMax = 0, speedIncrease = 0, speedWiggle = 0;
    float directionMin = 0, directionMax = 0, directionIncrease = 0, directionWiggle = 0;
    float gravityAmount = 0, gravityDirection = 270;
    // The gravity direction's cosine and sine, kept with it.
    float gravityCos = 0, gravitySin = -1;
    float orientationMin = 0, orientationMax = 0, orientationIncrease = 0, orientationWiggle = 0;
    bool orientationRelative = false;
    int32_t colourMode = 0;
    // Colours 1-3, or the bounds of red, green, blue (mode 3) or hue, saturation, value
    // (mode 4), each min then max.
    uint32_t colours[6] = {};
    // Colours 1-3 as reals, kept with them for the blends over the life.
    ColourReals blend[3] = {};
    float alpha1 = 1, alpha2 = 1, alpha3 = 1;
    bool additive = false;
};

struct CParticleEmitter {
    bool exists = false;
    int32_t streamNumber = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t distribution = 0;
    int32_t shape = 0;
    int32_t streamType = 0;
};

// The fields of every particle, one array each, oldest first. A particle is alive while
// its age is below its life. The direction's cosine and sine are kept with it, so that a
// particle whose direction never changes moves without trigonometry. A falling particle's
// direction is kept only as its cosine and sine, the direction itself NaN until it is read
// (Particle_Direction). Every field is four bytes wide.
#define PARTICLE_FIELDS(X)                                                                                             \
    X(int32_t, type)                                                                                                   \
    X(int32_t, age)                                                                                                    \
    X(int32_t, life)                                                                                                   \
    X(float, x)                                                                                                        \
    X(float, y)                                                                                                        \
    X(float, speed)                                                                                                    \
    X(float, direction)                                                                                                \
    X(float, dirCos)                                                                                                   \
    X(float, dirSin)                                                                                                   \
    X(float, orientation)                                                                                              \
    X(uint32_t, colour)                                                                                                \
    X(float, alpha)                                                                                                    \
    X(float, size)                                                                                                     \
    X(int32_t, frameOffset)                                                                                            \
    X(int32_t, phase)

struct ParticleFields {
#define PARTICLE_ARRAY(T, name) T* name = nullptr;
    PARTICLE_FIELDS(PARTICLE_ARRAY)
#undef PARTICLE_ARRAY

    // Particle `from` copied over particle `to`.
    void Copy(int32_t from, int32_t to) const
    {
#define PARTICLE_COPY(T, name) name[to] = name[from];
        PARTICLE_FIELDS(PARTICLE_COPY)
#undef PARTICLE_COPY
    }
};

// Particle i's direction in degrees; where a fall left only its cosine and sine, derived
// from them (from 0 up to 360).
inline float Particle_Direction(const ParticleFields& p, int32_t i)
{
    const float direction = p.direction[i];
    if (!std::isnan(direction)) return direction;
    const float c = p.dirCos[i], sn = p.dirSin[i];
    if (c == 0) return sn < 0 ? 270.0f : 90.0f;
    const float degrees = std::atan2(sn, c) / kParticleDegToRad;
    return degrees - 360 * std::floor(degrees / 360);
}

// The most particles a system holds (60 bytes each): creation stops there, so that a
// script's count, or types that make each other at every step, cannot take the memory.
constexpr int32_t kParticleSystemCap = 1000000;

// The arrays share one block. The oldest particles die first, so the dead at the front
// are let go by moving the arrays' starts on; the room they leave is used again once the
// end is reached.
class ParticleArrays : public ParticleFields {
public:
    int32_t count = 0;
    int32_t capacity = 0; // particles that fit from the first on

    // Room for at least n particles, the ones there kept, up to kParticleSystemCap; when
    // memory runs out the block stays as it was.
    void Reserve(int64_t n);
    int32_t Room() const { return kParticleSystemCap - count; }
    // The first n particles are let go.
    void DropFront(int32_t n);
    void Clear();

private:
    void Place(uint32_t* block, int32_t stride);

    struct FreeBlock {
        void operator()(uint32_t* block) const;
    };
    std::unique_ptr<uint32_t[], FreeBlock> m_block; // each field's array in turn, m_stride words each
    int32_t m_stride = 0;
    int32_t m_front = 0; // particles let go before the first
};

struct CParticleSystem {
    ParticleArrays particles;
    std::vector<CParticleEmitter> emitters;
    bool oldestFirst = true;
    float depth = 0;
    float xOffset = 0, yOffset = 0;
    bool automaticUpdate = true;
    bool automaticDraw = true;
    int32_t element = -1; // its layer element in the current room, version-2 games only
    bool destroyAtRoomEnd = false;
    bool depthChanged = false; // listed in the depth-change list
    // The layer it left at room end, to come back to in the next room.
    std::string rememberedLayer;
};

extern std::vector<std::unique_ptr<CParticleType>> g_ParticleTypes;
extern std::vector<std::unique_ptr<CParticleSystem>> g_ParticleSystems;

inline CParticleType* Particle_GetType(int32_t index)
{
    return index >= 0 && size_t(index) < g_ParticleTypes.size() ? g_ParticleTypes[size_t(index)].get() : nullptr;
}
inline CParticleSystem* Particle_GetSystem(int32_t index)
{
    return index >= 0 && size_t(index) < g_ParticleSystems.size() ? g_ParticleSystems[size_t(index)].get()
                                                                    : nullptr;
}

// A new system in the first empty slot.
int32_t Particle_TakeSystemSlot();
// The system's layer element comes out of the current room; it has none afterwards.
void Particle_LeaveLayer(int32_t index, CParticleSystem& system);
// Forgets the system's place in the depth-change list.
void Particle_ForgetDepthChange(int32_t index);
void Particle_FreeShapeTextures();
