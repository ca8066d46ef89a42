// Particle systems: the table, particle creation, the per-step update and the emitters.
// The update is linear: ageing (with the particles that dying and living particles
// make) in one pass, then motion and appearance in a second pass that also closes the
// gaps the dead leave.
#include "Files/Particle/Particle.h"
#include "Files/Particle/ParticleInternal.h"

#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Random.h"
#include "Files/Graphics/Colour.h"
#include "Files/Particle/Effect.h"

#include <algorithm>
#include <climits>
#include <cmath>

std::vector<std::unique_ptr<CParticleSystem>> g_ParticleSystems;

namespace {

constexpr float kRadToDeg = 180.0f / 3.1415927f;

// min + a random fraction of the range; no draw when the range is empty.
double Uniform(double min, double max) { return max > min ? min + Random_Real(1) * (max - min) : min; }

// The chance "one in n" of a negative count, as a truncated real.
bool OneIn(int32_t negative) { return int64_t(Random_Real(1) * -double(negative)) == 0; }

float Tri(float p) { return p > 2 ? 3 - p : p - 1; }

uint32_t BirthColour(const CParticleType& t)
{
    const uint32_t* w = t.colours;
    switch (t.colourMode) {
    case 3: {
        const int32_t r = int32_t(Uniform(int32_t(w[0]), int32_t(w[1])));
        const int32_t g = int32_t(Uniform(int32_t(w[2]), int32_t(w[3])));
        const int32_t b = int32_t(Uniform(int32_t(w[4]), int32_t(w[5])));
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
    }
    case 4: {
        const float h = float(int32_t(Uniform(int32_t(w[0]), int32_t(w[1]))));
        const float s = float(int32_t(Uniform(int32_t(w[2]), int32_t(w[3]))));
        const float v = float(int32_t(Uniform(int32_t(w[4]), int32_t(w[5]))));
        return Colour_HSVToRGB(Colour_SetHSVClamped(h, s, v));
    }
    case 5: return Colour_Merge(w[0], w[1], float(Random_Real(1)));
    default: return w[0];
    }
}

// One particle of the type at the end of the system, its random values drawn in order.
void Spawn(ParticleArrays& p, const CParticleType& t, int32_t typeIndex, float x, float y)
{
    if (p.count == p.capacity) p.Reserve(int64_t(p.count) + 1);
    if (p.count == p.capacity) return; // as many as an index can count
    const int32_t i = p.count++;
    p.type[i] = typeIndex;
    p.x[i] = x;
    p.y[i] = y;
    p.speed[i] = float(Uniform(t.speedMin, t.speedMax));
    p.direction[i] = float(Uniform(t.directionMin, t.directionMax));
    p.dirCos[i] = std::cos(p.direction[i] * kParticleDegToRad);
    p.dirSin[i] = std::sin(p.direction[i] * kParticleDegToRad);
    p.orientation[i] = float(Uniform(t.orientationMin, t.orientationMax));
    p.age[i] = 0;
    p.life[i] = int32_t(Uniform(t.lifeMin, t.lifeMax));
    p.colour[i] = BirthColour(t);
    p.alpha[i] = t.alpha1;
    p.size[i] = float(Uniform(t.sizeMin, t.sizeMax));
    p.frameOffset[i] = t.randomFrame ? int32_t(Random_IntBelow(10000)) : 0;
    p.phase[i] = int32_t(Random_IntBelow(100000));
}

void Create(CParticleSystem* s, float x, float y, int32_t typeIndex, int32_t number, const uint32_t* colour)
{
    if (!s) {
        DebugConsole->Output("part_particles_create :: particle system does not exist!");
        return;
    }
    const CParticleType* t = Particle_GetType(typeIndex);
    if (!t) {
        DebugConsole->Output("part_particles_create :: particle type does not exist!");
        return;
    }
    ParticleArrays& p = s->particles;
    p.Reserve(p.count + int64_t(number));
    for (int32_t n = 0; n < number; n++) {
        Spawn(p, *t, typeIndex, x, y);
        if (colour) p.colour[p.count - 1] = *colour;
    }
}

// Pass 1: every particle ages; the dying make their death particles, the living their
// step particles. What they make is appended, so this pass reaches it too.
void Age(CParticleSystem& s)
{
    ParticleArrays& p = s.particles;
    for (int32_t i = 0; i < p.count; i++) {
        const int32_t age = ++p.age[i];
        const CParticleType* t = Particle_GetType(p.type[i]);
        if (!t) continue;
        const float x = p.x[i], y = p.y[i];
        if (age >= p.life[i]) {
            const int32_t n = t->deathNumber;
            if (n > 0) Create(&s, x, y, t->deathType, n, nullptr);
            else if (n < 0 && OneIn(n)) Create(&s, x, y, t->deathType, 1, nullptr);
            continue;
        }
        int32_t m = t->stepNumber;
        if (m == 0) continue;
        if (m < 0) m = OneIn(m) ? 1 : 0;
        if (m <= 0) continue;
        if (t->stepType == p.type[i]) {
            Error_ReportWithCallStack("Error: a particle cannot spawn another of the same type", false);
            continue;
        }
        Create(&s, x, y, t->stepType, m, nullptr);
    }
}

void Move(ParticleArrays& p, const CParticleType& t, int32_t i)
{
    float speed = p.speed[i] + t.speedIncrease;
    if (speed < 0) speed = 0;
    float direction = p.direction[i];
    float c = p.dirCos[i], sn = p.dirSin[i];
    bool turned = false;
    if (t.directionIncrease != 0) {
        direction += t.directionIncrease;
        turned = true;
    }
    p.orientation[i] += t.orientationIncrease;
    if (t.gravityAmount != 0) {
        if (turned) {
            c = std::cos(direction * kParticleDegToRad);
            sn = std::sin(direction * kParticleDegToRad);
        }
        const float vx = speed * c + t.gravityAmount * t.gravityCos;
        const float vy = -speed * sn - t.gravityAmount * t.gravitySin;
        speed = std::sqrt(vx * vx + vy * vy);
        if (vx == 0) {
            if (vy > 0) direction = 270;
            else if (vy < 0) direction = 90;
        } else {
            direction = -std::atan2(vy, vx) * kRadToDeg;
            direction -= 360 * std::floor(direction / 360);
        }
        turned = true;
    }
    if (turned) {
        c = std::cos(direction * kParticleDegToRad);
        sn = std::sin(direction * kParticleDegToRad);
        p.direction[i] = direction;
        p.dirCos[i] = c;
        p.dirSin[i] = sn;
    }
    p.speed[i] = speed;

    const int64_t age = p.age[i], phase = p.phase[i];
    if (t.directionWiggle != 0) {
        const float used = direction + t.directionWiggle * Tri(float((age + 3 * phase) % 24) / 6);
        c = std::cos(used * kParticleDegToRad);
        sn = std::sin(used * kParticleDegToRad);
    }
    if (t.speedWiggle != 0) speed += t.speedWiggle * Tri(float((age + 4 * phase) % 20) / 5);
    p.x[i] += c * speed;
    p.y[i] -= sn * speed;
}

void Appear(ParticleArrays& p, const CParticleType& t, int32_t i)
{
    float size = p.size[i] + t.sizeIncrease;
    p.size[i] = size < 0 ? 0 : size;
    const int32_t life = p.life[i];
    const float age = float(p.age[i]);
    if (t.colourMode == 1) {
        p.colour[i] = Colour_Merge(t.colours[0], t.colours[1], std::min(1.0f, age / float(life)));
    } else if (t.colourMode == 2) {
        const float f = std::min(2.0f, 2 * age / float(life));
        p.colour[i] = f < 1 ? Colour_Merge(t.colours[0], t.colours[1], f)
                            : Colour_Merge(t.colours[1], t.colours[2], f - 1);
    }
    const float f = life < 1 ? 1.0f : 2 * age / float(life);
    p.alpha[i] = f < 1 ? (1 - f) * t.alpha1 + f * t.alpha2 : (2 - f) * t.alpha2 + (f - 1) * t.alpha3;
}

// Passes 2 and 3 over the living, which close up over the dead as they go.
void MoveAndAppear(CParticleSystem& s)
{
    ParticleArrays& p = s.particles;
    int32_t w = 0;
    for (int32_t i = 0; i < p.count; i++) {
        if (p.age[i] >= p.life[i]) continue;
        if (w != i) p.Move(i, w);
        if (const CParticleType* t = Particle_GetType(p.type[w])) {
            Move(p, *t, w);
            Appear(p, *t, w);
        }
        w++;
    }
    p.count = w;
}

CParticleEmitter* EmitterOf(CParticleSystem* s, int32_t emitter)
{
    if (!s || emitter < 0 || size_t(emitter) >= s->emitters.size()) return nullptr;
    return &s->emitters[size_t(emitter)];
}

void Burst(CParticleSystem& s, const CParticleEmitter& e, int32_t typeIndex, int32_t n)
{
    if (!e.exists) return;
    if (n < 0) {
        if (Random_IntBelow(n == INT_MIN ? INT_MAX : -n) != 0) return;
        n = 1;
    }
    ParticleArrays& p = s.particles;
    p.Reserve(p.count + int64_t(n));
    const CParticleType* t = Particle_GetType(typeIndex);
    if (!t) return;
    const bool line = e.shape == 3;
    for (int32_t made = 0; made < n; made++) {
        double u, v;
        for (;;) {
            u = Particle_RandomByDistribution(0, 1, e.distribution);
            v = Particle_RandomByDistribution(0, 1, e.distribution);
            if (e.distribution == 2 && !line) {
                if (Random_Real(1) < 0.5) u = Random_Real(1);
                else v = Random_Real(1);
            }
            const double a = u - 0.5, b = v - 0.5;
            if (e.shape == 1 && a * a + b * b > 0.25) continue;
            if (e.shape == 2 && std::fabs(a) + std::fabs(b) > 0.5) continue;
            break;
        }
        if (line) v = u;
        Spawn(p, *t, typeIndex, float(e.xMin + (e.xMax - e.xMin) * u), float(e.yMin + (e.yMax - e.yMin) * v));
    }
}

void FreeAll()
{
    for (size_t i = 0; i < g_ParticleSystems.size(); i++)
        if (g_ParticleSystems[i]) Particle_DestroySystem(int32_t(i));
    g_ParticleSystems.clear();
    g_ParticleTypes.clear();
    Effect_Forget();
}

} // namespace

// ---- the particle arrays ----

void ParticleArrays::Reserve(int64_t n)
{
    if (n <= capacity || capacity == INT_MAX) return;
    // Growth by half again keeps appending one at a time linear.
    const int32_t grown = int32_t(std::min<int64_t>(std::max<int64_t>(n, int64_t(capacity) + capacity / 2 + 100), INT_MAX));
#define PARTICLE_GROW(T, name)                                                                                         \
    {                                                                                                                  \
        std::unique_ptr<T[]> more(new T[size_t(grown)]);                                                               \
        if (count > 0) std::copy(name.get(), name.get() + count, more.get());                                          \
        name = std::move(more);                                                                                        \
    }
    PARTICLE_FIELDS(PARTICLE_GROW)
#undef PARTICLE_GROW
    capacity = grown;
}

void ParticleArrays::Move(int32_t from, int32_t to)
{
#define PARTICLE_MOVE(T, name) name[to] = name[from];
    PARTICLE_FIELDS(PARTICLE_MOVE)
#undef PARTICLE_MOVE
}

void ParticleArrays::Clear()
{
#define PARTICLE_FREE(T, name) name.reset();
    PARTICLE_FIELDS(PARTICLE_FREE)
#undef PARTICLE_FREE
    count = capacity = 0;
}

// ---- systems ----

int32_t Particle_TakeSystemSlot()
{
    size_t slot = 0;
    while (slot < g_ParticleSystems.size() && g_ParticleSystems[slot]) slot++;
    if (slot == g_ParticleSystems.size()) g_ParticleSystems.emplace_back();
    g_ParticleSystems[slot] = std::make_unique<CParticleSystem>();
    return int32_t(slot);
}

void Particle_DestroySystem(int32_t system)
{
    if (!Particle_GetSystem(system)) return;
    Particle_ClearSystem(system);
    Particle_ForgetDepthChange(system);
    g_ParticleSystems[size_t(system)].reset();
}

void Particle_ClearSystem(int32_t system)
{
    CParticleSystem* s = Particle_GetSystem(system);
    if (!s) return;
    s->particles.Clear();
    s->emitters.clear();
    s->emitters.shrink_to_fit();
    s->oldestFirst = true;
    s->depth = s->xOffset = s->yOffset = 0;
    s->automaticUpdate = s->automaticDraw = true;
    Particle_LeaveLayer(system, *s);
    s->destroyAtRoomEnd = false;
}

bool Particle_SystemExists(int32_t system) { return Particle_GetSystem(system) != nullptr; }

void Particle_SetDrawOrder(int32_t system, bool oldestFirst)
{
    if (CParticleSystem* s = Particle_GetSystem(system)) s->oldestFirst = oldestFirst;
}

void Particle_SetAutomaticUpdate(int32_t system, bool on)
{
    if (CParticleSystem* s = Particle_GetSystem(system)) s->automaticUpdate = on;
}

void Particle_SetAutomaticDraw(int32_t system, bool on)
{
    if (CParticleSystem* s = Particle_GetSystem(system)) s->automaticDraw = on;
}

void Particle_SetPosition(int32_t system, float x, float y)
{
    if (CParticleSystem* s = Particle_GetSystem(system)) {
        s->xOffset = x;
        s->yOffset = y;
    }
}

// ---- particles ----

void Particle_CreateParticles(int32_t system, float x, float y, int32_t type, int32_t number)
{
    Create(Particle_GetSystem(system), x, y, type, number, nullptr);
}

void Particle_CreateParticlesColour(int32_t system, float x, float y, int32_t type, uint32_t colour, int32_t number)
{
    Create(Particle_GetSystem(system), x, y, type, number, &colour);
}

void Particle_ClearParticles(int32_t system)
{
    if (CParticleSystem* s = Particle_GetSystem(system)) s->particles.Clear();
}

int32_t Particle_CountParticles(int32_t system)
{
    const CParticleSystem* s = Particle_GetSystem(system);
    return s ? s->particles.count : 0;
}

void Particle_UpdateSystem(int32_t system)
{
    CParticleSystem* s = Particle_GetSystem(system);
    if (!s) return;
    Age(*s);
    MoveAndAppear(*s);
    for (size_t i = 0; i < s->emitters.size(); i++) {
        const CParticleEmitter e = s->emitters[i];
        if (e.exists && e.streamNumber != 0) Burst(*s, e, e.streamType, e.streamNumber);
    }
}

void Particle_UpdateAll()
{
    for (size_t i = 0; i < g_ParticleSystems.size(); i++)
        if (g_ParticleSystems[i] && g_ParticleSystems[i]->automaticUpdate) Particle_UpdateSystem(int32_t(i));
}

// ---- emitters ----

int32_t Particle_CreateEmitter(int32_t system)
{
    CParticleSystem* s = Particle_GetSystem(system);
    if (!s) return -1;
    size_t slot = 0;
    while (slot < s->emitters.size() && s->emitters[slot].exists) slot++;
    if (slot == s->emitters.size()) s->emitters.emplace_back();
    s->emitters[slot] = CParticleEmitter{};
    s->emitters[slot].exists = true;
    return int32_t(slot);
}

void Particle_DestroyEmitter(int32_t system, int32_t emitter)
{
    if (CParticleEmitter* e = EmitterOf(Particle_GetSystem(system), emitter)) e->exists = false;
}

void Particle_DestroyAllEmitters(int32_t system)
{
    if (CParticleSystem* s = Particle_GetSystem(system)) {
        s->emitters.clear();
        s->emitters.shrink_to_fit();
    }
}

bool Particle_EmitterExists(int32_t system, int32_t emitter)
{
    const CParticleEmitter* e = EmitterOf(Particle_GetSystem(system), emitter);
    return e && e->exists;
}

void Particle_EmitterClear(int32_t system, int32_t emitter)
{
    if (CParticleEmitter* e = EmitterOf(Particle_GetSystem(system), emitter)) {
        const bool exists = e->exists;
        *e = CParticleEmitter{};
        e->exists = exists;
    }
}

void Particle_EmitterRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin, float yMax,
                            int32_t shape, int32_t distribution)
{
    if (CParticleEmitter* e = EmitterOf(Particle_GetSystem(system), emitter)) {
        e->xMin = xMin;
        e->xMax = xMax;
        e->yMin = yMin;
        e->yMax = yMax;
        e->shape = shape;
        e->distribution = distribution;
    }
}

void Particle_EmitterStream(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    CParticleSystem* s = Particle_GetSystem(system);
    if (!s) {
        DebugConsole->Output("part_emitter_stream :: particle system does not exist!");
        return;
    }
    CParticleEmitter* e = EmitterOf(s, emitter);
    if (!e) {
        DebugConsole->Output("part_emitter_stream :: specified emitter does not exist");
        return;
    }
    e->streamType = type;
    e->streamNumber = number;
}

void Particle_EmitterBurst(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    CParticleSystem* s = Particle_GetSystem(system);
    if (CParticleEmitter* e = EmitterOf(s, emitter)) Burst(*s, *e, type, number);
}

double Particle_RandomByDistribution(double a, double b, int32_t distribution)
{
    const double r = b - a;
    if (r <= 0) return a;
    if (distribution != 1 && distribution != 2) return a + Random_Real(1) * r;
    double x;
    do {
        x = (Random_Real(1) - 0.5) * 6;
    } while (!(Random_Real(1) < std::exp(-x * x / 2)));
    if (distribution == 1) x += 3;
    else if (x < 0) x += 6;
    return a + x * 0.16666667 * r;
}

// ---- life cycle and counts ----

void Particle_Init() { FreeAll(); }

void Particle_Shutdown()
{
    FreeAll();
    Particle_FreeShapeTextures();
}

int32_t ParticleSystem_CountLive()
{
    int32_t n = 0;
    for (const auto& s : g_ParticleSystems) n += s != nullptr;
    return n;
}

int32_t Particle_CountEmitters()
{
    int32_t n = 0;
    for (const auto& s : g_ParticleSystems)
        if (s) n += int32_t(s->emitters.size());
    return n;
}
