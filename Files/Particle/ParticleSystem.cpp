// Particle systems: the table, particle creation, the per-step update and the emitters.
// The update is linear: ageing (with the particles that dying and living particles
// make), then the dead let go, then motion and appearance over each run of particles of
// one type.
#include "Files/Particle/Particle.h"
#include "Files/Particle/ParticleInternal.h"

#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/Profiler.h"
#include "Files/Function/Random.h"
#include "Files/Graphics/Colour.h"
#include "Files/Particle/Effect.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

// Keeps the table of particle systems, whose index is the system's number, and advances each
// system one step at a time. A step ages the particles and appends what they make, squeezes out
// the dead, moves and recolours the living, and only then lets streaming emitters add more.
// Creation, from a call, a parent particle or an emitter, ends in Spawn, which appends to parallel
// arrays that share one block. Those arrays can move whenever room is reserved, so raw field
// pointers last only until the next creation. Particles made together lie together, which gives
// the long runs of one type that the motion loops work on.
std::vector<std::unique_ptr<CParticleSystem>> g_ParticleSystems;

namespace {

constexpr float kRadToDeg = 180.0f / 3.1415927f;

// min + a random fraction of the range; no draw when the range is empty.
double Uniform(double min, double max) { return max > min ? min + Random_Real(1) * (max - min) : min; }

// The chance "one in n" of a negative count, as a truncated real.
bool OneIn(int32_t negative) { return int64_t(Random_Real(1) * -double(negative)) == 0; }

// Modes 3 and 4 read the six words as three min and max pairs, cast back to signed because the
// setters store signed ranges in unsigned words. Modes 0, 1 and 2 start from the first colour, and
// for 1 and 2 Appear replaces it at the next step.
uint32_t BirthColour(const CParticleType& t)
{
    const uint32_t* w = t.colours;
    switch (t.colourMode) {
    case 3: {
        // Truncation comes after the draw: a range of 10 to 20 with a fraction of 0.57 gives 15.7,
        // so 15. The three channels are drawn separately, red going to the lowest byte.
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
    // Room must be made before any field is written, since Reserve can repoint every array.
    if (p.count == p.capacity) p.Reserve(int64_t(p.count) + 1);
    if (p.count == p.capacity) return; // at the cap, or out of memory
    const int32_t i = p.count++;
    p.type[i] = typeIndex;
    p.x[i] = x;
    p.y[i] = y;
    p.speed[i] = float(Uniform(t.speedMin, t.speedMax));
    p.direction[i] = float(Uniform(t.directionMin, t.directionMax));
    // Cosine and sine are stored beside the direction so that steady motion needs no trigonometry.
    // Whoever changes the direction must renew both.
    p.dirCos[i] = std::cos(p.direction[i] * kParticleDegToRad);
    p.dirSin[i] = std::sin(p.direction[i] * kParticleDegToRad);
    p.orientation[i] = float(Uniform(t.orientationMin, t.orientationMax));
    p.age[i] = 0;
    // Life is a whole number of steps. A particle with life 1 is dead at its first ageing, because
    // age 1 is already not below life 1.
    p.life[i] = int32_t(Uniform(t.lifeMin, t.lifeMax));
    p.colour[i] = BirthColour(t);
    p.alpha[i] = t.alpha1;
    p.size[i] = float(Uniform(t.sizeMin, t.sizeMax));
    p.frameOffset[i] = t.randomFrame ? int32_t(Random_IntBelow(10000)) : 0;
    // The phase is drawn for every particle, whether or not its type swings, and keeps particles
    // of the same age from swinging in step.
    p.phase[i] = int32_t(Random_IntBelow(100000));
}

// A null colour leaves the one drawn by Spawn. A number of zero or less makes nothing: the request
// to Reserve is then no more than the present count, and the loop does not start.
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
    number = std::min(number, p.Room());
    p.Reserve(p.count + int64_t(number));
    // Reserve may have failed or stopped short, so the loop also watches the capacity and makes as
    // many as fit.
    for (int32_t n = 0; n < number && p.count < p.capacity; n++) {
        Spawn(p, *t, typeIndex, x, y);
        // The override comes after Spawn has drawn its own colour, so the order of random draws is
        // the same with and without it. In colour modes 1 and 2 it lasts only until the next
        // step's Appear.
        if (colour) p.colour[p.count - 1] = *colour;
    }
}

// The end of the run of particles of one type that starts at `from`.
int32_t RunEnd(const int32_t* type, int32_t from, int32_t count)
{
    // Starting one past `from` makes every run at least one long, so the callers' loops always
    // advance. `from` must be below count.
    int32_t end = from + 1;
    while (end < count && type[end] == type[from]) end++;
    return end;
}

// What an aged particle makes: its death particles when it died, else its step particles.
void Offspring(CParticleSystem& s, const CParticleType& t, int32_t i)
{
    // A reference to the arrays object, not a copy of its pointers, because Create may move the
    // block while the caller is still walking the run.
    ParticleArrays& p = s.particles;
    const float x = p.x[i], y = p.y[i];
    if (p.age[i] >= p.life[i]) {
        // A positive number is a count, a negative one a chance: with -4, OneIn is true when the
        // draw times 4 truncates to 0, so for a quarter of the deaths.
        const int32_t n = t.deathNumber;
        if (n > 0) Create(&s, x, y, t.deathType, n, nullptr);
        else if (n < 0 && OneIn(n)) Create(&s, x, y, t.deathType, 1, nullptr);
        return;
    }
    int32_t m = t.stepNumber;
    if (m < 0) m = OneIn(m) ? 1 : 0;
    if (m <= 0) return;
    // New particles are reached by the same ageing pass, so a type that made itself could go on
    // appending within a single step until the cap. The test comes after the chance, so the error
    // is reported only when a particle would really be made.
    if (t.stepType == p.type[i]) {
        Error_ReportWithCallStack("Error: a particle cannot spawn another of the same type", false);
        return;
    }
    Create(&s, x, y, t.stepType, m, nullptr);
}

// Pass 1: every particle ages; the dying make their death particles, the living their
// step particles, in order. What they make is appended, so this pass reaches it too.
void Age(CParticleSystem& s)
{
    ParticleArrays& p = s.particles;
    // The count is read afresh each time round, as Offspring raises it.
    for (int32_t i = 0; i < p.count;) {
        // The run's end is fixed before anything is made. Offspring of the same type that land
        // right behind it form a run of their own and are aged once, on a later round.
        const int32_t end = RunEnd(p.type, i, p.count);
        // This pointer serves the ageing loop only; the Offspring calls below may move the array.
        int32_t* age = p.age;
        for (int32_t k = i; k < end; k++) age[k]++;
        const CParticleType* t = Particle_GetType(p.type[i]);
        // Particles whose type has been destroyed still age, and so still die, but make nothing.
        if (t && (t->deathNumber != 0 || t->stepNumber != 0))
            for (int32_t k = i; k < end; k++) Offspring(s, *t, k);
        i = end;
    }
}

// Closes the gaps the dead leave, keeping the order of the living; the dead at the front
// are simply let go.
void Compact(ParticleArrays& p)
{
    // With dead, living, dead, living, the first is dropped by moving the pointers. Of the three
    // left, w stops at 1, the last is copied from 2 to 1, and the count becomes 2.
    int32_t lead = 0;
    while (lead < p.count && p.age[lead] >= p.life[lead]) lead++;
    p.DropFront(lead);
    // Copied after DropFront, which shifts the pointers. Nothing below reserves room, so the copy
    // stays good.
    const ParticleFields f = p;
    const int32_t n = p.count;
    int32_t w = 0;
    while (w < n && f.age[w] < f.life[w]) w++;
    // Slot w holds a dead particle, or is the end when none died, so the search for the next
    // living one starts after it. Copies go only towards the front and never overwrite a living
    // particle still to be read.
    for (int32_t i = w + 1; i < n; i++)
        if (f.age[i] < f.life[i]) f.Copy(i, w++);
    p.count = w;
}

// Motion of particles whose direction neither turns nor swings and whose speed does not
// swing: no trigonometry, and the same sums as MoveTurning. The arrays come as parameters, so
// that the loop is vectorised.
void MovePlain(float* __restrict speed, float* __restrict x, float* __restrict y, float* __restrict orientation,
               const float* __restrict c, const float* __restrict sn, float increase, float turn, int32_t n)
{
    for (int32_t i = 0; i < n; i++) {
        const float v = speed[i] + increase;
        // Slowing down ends at rest: a speed of 1 with an increase of -3 becomes 0, not a move
        // backwards.
        const float used = v < 0 ? 0.0f : v;
        speed[i] = used;
        orientation[i] += turn;
        x[i] += c[i] * used;
        // The sine is subtracted because y grows downwards while directions turn anticlockwise:
        // direction 90 lowers y.
        y[i] -= sn[i] * used;
    }
}

// Motion of particles that fall and neither turn nor swing: the fall's sum gives the new
// speed, and the sum over it the new direction's cosine and sine, the direction itself
// left to be derived when it is read. Vectorised as MovePlain.
void MoveFalling(float* __restrict speed, float* __restrict x, float* __restrict y, float* __restrict orientation,
                 float* __restrict direction, float* __restrict c, float* __restrict sn, float increase, float turn,
                 float gravityX, float gravityY, int32_t n)
{
    // NaN marks a direction that no longer matches the stored cosine and sine. Code that needs the
    // angle must go through Particle_Direction, as MoveTurning does, and not read the field.
    const float unknown = std::numeric_limits<float>::quiet_NaN();
    for (int32_t i = 0; i < n; i++) {
        const float v = speed[i] + increase;
        const float used = v < 0 ? 0.0f : v;
        // Speed 3 to the right with a pull of 4 at direction 270 gives vx 3 and vy 4, so the new
        // speed is 5, the cosine 0.6 and the sine -0.8. The particle then moves by 3 and 4, its
        // new velocity.
        const float vx = used * c[i] + gravityX;
        const float vy = -used * sn[i] - gravityY;
        const float s = std::sqrt(vx * vx + vy * vy);
        // At rest the direction stays as it was.
        const bool moving = s > 0;
        // Both sides of the choice may be computed in a vectorised loop, so the divisor becomes 1
        // at rest to avoid 0 / 0.
        const float over = moving ? s : 1.0f;
        const float nc = moving ? vx / over : c[i], ns = moving ? -vy / over : sn[i];
        direction[i] = moving ? unknown : direction[i];
        c[i] = nc;
        sn[i] = ns;
        speed[i] = s;
        orientation[i] += turn;
        x[i] += nc * s;
        y[i] -= ns * s;
    }
}

// Motion of one particle that turns, falls or swings.
void MoveTurning(const ParticleFields& p, const CParticleType& t, int32_t i)
{
    float speed = p.speed[i] + t.speedIncrease;
    if (speed < 0) speed = 0;
    // A type's properties can change while its particles live, so this one may have been moved by
    // MoveFalling before and have NaN in its direction field.
    float direction = Particle_Direction(p, i);
    float c = p.dirCos[i], sn = p.dirSin[i];
    // Set once the direction has changed, meaning that the stored cosine and sine are out of date.
    bool turned = false;
    if (t.directionIncrease != 0) {
        direction += t.directionIncrease;
        turned = true;
    }
    p.orientation[i] += t.orientationIncrease;
    if (t.gravityAmount != 0) {
        // The velocity must be split along the new direction, so a turn made above needs fresh
        // values before gravity is added.
        if (turned) {
            c = std::cos(direction * kParticleDegToRad);
            sn = std::sin(direction * kParticleDegToRad);
        }
        const float vx = speed * c + t.gravityAmount * t.gravityCos;
        const float vy = -speed * sn - t.gravityAmount * t.gravitySin;
        speed = std::sqrt(vx * vx + vy * vy);
        // Straight up or down is settled without atan2. When vy is zero too, the particle is at
        // rest and keeps its direction.
        if (vx == 0) {
            if (vy > 0) direction = 270;
            else if (vy < 0) direction = 90;
        } else {
            // The angle is negated for the downward y and then wrapped into 0 to 360: vx 3 and vy
            // 4 give -53.13, whose floor term is -1, so 306.87.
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
    // Stored before the swings are added. They alter only this step's displacement, so they do not
    // build up from step to step.
    p.speed[i] = speed;

    // Widened to 64 bits so that a large age plus a multiple of the phase cannot overflow.
    const int64_t age = p.age[i], phase = p.phase[i];
    if (t.directionWiggle != 0) {
        // The direction swing repeats every 24 steps and the speed swing every 20. Age 5 with
        // phase 7 gives 26 % 24 = 2, so 0.33 here, and 33 % 20 = 13, so 2.6 for the speed. The
        // phase spreads particles over 8 starting points here and 5 there.
        const float used = direction + t.directionWiggle * Particle_Tri(float((age + 3 * phase) % 24) / 6);
        c = std::cos(used * kParticleDegToRad);
        sn = std::sin(used * kParticleDegToRad);
    }
    if (t.speedWiggle != 0) speed += t.speedWiggle * Particle_Tri(float((age + 4 * phase) % 20) / 5);
    p.x[i] += c * speed;
    p.y[i] -= sn * speed;
}

// Size, colour and alpha over the life, for colour mode Mode (0 for the modes whose
// colour stays as it was born). Every choice picks one of two values, so that the loop
// is vectorised.
template <int Mode>
void Appear(float* __restrict size, float* __restrict alpha, uint32_t* __restrict colour,
            const int32_t* __restrict age, const int32_t* __restrict life, const CParticleType& t, int32_t n)
{
    const float grow = t.sizeIncrease, a1 = t.alpha1, a2 = t.alpha2, a3 = t.alpha3;
    // The reals come ready made from the type, where KeepBlend renews them with the colours, so no
    // colour is unpacked inside the loop.
    const ColourReals c1 = t.blend[0], c2 = t.blend[1], c3 = t.blend[2];
    for (int32_t i = 0; i < n; i++) {
        const float grown = size[i] + grow;
        size[i] = grown < 0 ? 0.0f : grown;
        // Twice age / life (1 without a life); halving it gives age / life exactly.
        const float ratio = 2 * float(age[i]) / float(std::max(life[i], 1));
        // k runs from 0 at birth through 1 at half life to 2 at the end. Compact has already
        // removed the dead, so age is below life here.
        const float k = life[i] >= 1 ? ratio : 1.0f;
        if (Mode == 1) {
            colour[i] = Colour_MergeReals(c1, c2, std::min(1.0f, k / 2));
        } else if (Mode == 2) {
            // Colours 1 to 2 over the first half, 2 to 3 over the second.
            const float g = std::min(2.0f, k);
            // At age 30 of life 40, k is 1.5: the second half is chosen, and the mix is 0.5 of the
            // way from colour 2 to colour 3. Mode 1 would use 0.75 between its two colours.
            const bool first = g < 1;
            ColourReals from, to;
            for (int c = 0; c < 3; c++) {
                from.channel[c] = first ? c1.channel[c] : c2.channel[c];
                to.channel[c] = first ? c2.channel[c] : c3.channel[c];
            }
            colour[i] = Colour_MergeReals(from, to, first ? g : g - 1);
        }
        // Both lines meet at alpha2 when k is 1, so there is no jump at half life. With k at 1.5,
        // falling is half of alpha2 plus half of alpha3.
        const float rising = (1 - k) * a1 + k * a2, falling = (2 - k) * a2 + (k - 1) * a3;
        alpha[i] = k < 1 ? rising : falling;
    }
}

// Passes 2 and 3 over the living, a run of one type at a time.
void MoveAndAppear(CParticleSystem& s)
{
    // The dead go first, so that they are not moved and no longer split the runs.
    Compact(s.particles);
    const ParticleFields f = s.particles;
    const int32_t n = s.particles.count;
    for (int32_t i = 0; i < n;) {
        const int32_t end = RunEnd(f.type, i, n);
        // Particles without a type stay where they are, unchanged, until their age reaches their
        // life.
        if (const CParticleType* t = Particle_GetType(f.type[i])) {
            // These three need the angle itself or a speed that differs from the stored one.
            // Gravity alone does not, so it has its own loop.
            const bool steady = t->directionIncrease == 0 && t->directionWiggle == 0 && t->speedWiggle == 0;
            if (steady && t->gravityAmount == 0)
                MovePlain(f.speed + i, f.x + i, f.y + i, f.orientation + i, f.dirCos + i, f.dirSin + i,
                          t->speedIncrease, t->orientationIncrease, end - i);
            else if (steady)
                MoveFalling(f.speed + i, f.x + i, f.y + i, f.orientation + i, f.direction + i, f.dirCos + i,
                            f.dirSin + i, t->speedIncrease, t->orientationIncrease,
                            t->gravityAmount * t->gravityCos, t->gravityAmount * t->gravitySin, end - i);
            else
                for (int32_t k = i; k < end; k++) MoveTurning(f, *t, k);
            // Modes 0, 3, 4 and 5 share Appear<0>, which leaves the colour alone. The mode is
            // picked once per run and is a constant inside the loop.
            auto appear = t->colourMode == 1 ? Appear<1> : t->colourMode == 2 ? Appear<2> : Appear<0>;
            appear(f.size + i, f.alpha + i, f.colour + i, f.age + i, f.life + i, *t, end - i);
        }
        i = end;
    }
}

// A destroyed emitter's slot is returned as well, so a caller that cares must test `exists`. The
// pointer lasts until the emitter list grows or is cleared.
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
    n = std::min(n, p.Room());
    p.Reserve(p.count + int64_t(n));
    const CParticleType* t = Particle_GetType(typeIndex);
    if (!t) return;
    const bool line = e.shape == 3;
    for (int32_t made = 0; made < n && p.count < p.capacity; made++) {
        double u, v;
        // u and v are fractions of the region. A point outside the shape sends both back to be
        // drawn again, which keeps the spread inside the shape undistorted.
        for (;;) {
            u = Particle_RandomByDistribution(0, 1, e.distribution);
            v = Particle_RandomByDistribution(0, 1, e.distribution);
            // Distribution 2 favours both ends of a range, so two such draws would gather in the
            // corners. Making one of them uniform, chosen evenly, spreads the particles along the
            // edges.
            if (e.distribution == 2 && !line) {
                if (Random_Real(1) < 0.5) u = Random_Real(1);
                else v = Random_Real(1);
            }
            const double a = u - 0.5, b = v - 0.5;
            // Seen from the middle, radius 0.5 bounds the ellipse: u = v = 0.9 gives 0.32 and is
            // redrawn. For the diamond, u 0.8 and v 0.6 give 0.4 and are kept.
            if (e.shape == 1 && a * a + b * b > 0.25) continue;
            if (e.shape == 2 && std::fabs(a) + std::fabs(b) > 0.5) continue;
            break;
        }
        // One fraction for both axes puts the point on the line from (xMin, yMin) to (xMax, yMax).
        if (line) v = u;
        Spawn(p, *t, typeIndex, float(e.xMin + (e.xMax - e.xMin) * u), float(e.yMin + (e.yMax - e.yMin) * v));
    }
}

void FreeAll()
{
    // Each system is destroyed by number, not just cleared away with the table, so that its layer
    // and pending depth change are let go too. Destroying leaves the table's size alone, so the
    // index stays good.
    for (size_t i = 0; i < g_ParticleSystems.size(); i++)
        if (g_ParticleSystems[i]) Particle_DestroySystem(int32_t(i));
    g_ParticleSystems.clear();
    g_ParticleTypes.clear();
    Effect_Forget();
}

} // namespace

// ---- the particle arrays ----

namespace {
#define PARTICLE_COUNT_FIELD(T, name) +1
// Each field of the list expands to +1, so the count follows the list by itself.
constexpr int32_t kFieldCount = 0 PARTICLE_FIELDS(PARTICLE_COUNT_FIELD);
#undef PARTICLE_COUNT_FIELD
// Place counts in 32-bit words and copies 4 bytes per particle, so a field of another size would
// break the layout.
#define PARTICLE_FIELD_SIZE(T, name) static_assert(sizeof(T) == 4);
PARTICLE_FIELDS(PARTICLE_FIELD_SIZE)
#undef PARTICLE_FIELD_SIZE
static_assert(int64_t(kParticleSystemCap) * 4 * kFieldCount < UINT32_MAX, "a block's size must fit the allocator");
} // namespace

void ParticleArrays::FreeBlock::operator()(uint32_t* block) const { Memory_Free(block); }

// Points the arrays at the block, each stride words after the last, with the particles
// copied to their starts.
void ParticleArrays::Place(uint32_t* block, int32_t stride)
{
    int32_t field = 0;
// The block may be the one in use, when the particles slide back over the room at its front. With
// stride 100 and 60 let go, the third field moves from word 260 to 200. Source and target can
// overlap, hence memmove, but each field stays within its own stride.
#define PARTICLE_PLACE(T, name)                                                                                        \
    {                                                                                                                  \
        T* to = reinterpret_cast<T*>(block + size_t(field++) * size_t(stride));                                        \
        if (count > 0 && to != name) std::memmove(to, name, size_t(count) * 4);                                        \
        name = to;                                                                                                     \
    }
    PARTICLE_FIELDS(PARTICLE_PLACE)
#undef PARTICLE_PLACE
    m_stride = stride;
    m_front = 0;
    capacity = stride;
}

void ParticleArrays::Reserve(int64_t n)
{
    // Requests are 64-bit so that count plus a large number cannot wrap. No result is returned:
    // callers must compare count with capacity afterwards, as the cap or a failed allocation can
    // leave less than was asked.
    if (n <= capacity) return;
    // The front's room is taken back when it holds at least half as many again as live,
    // else the block grows by half: either way appending stays linear.
    if (n <= m_stride && m_front >= count / 2) {
        Place(m_block.get(), m_stride);
        return;
    }
    if (m_stride == kParticleSystemCap) return;
    // From nothing, a request for 1 gives 100 slots, the next growth 250, then 475, up to the cap.
    const int64_t stride =
        std::min(std::max<int64_t>(n, int64_t(m_stride) + m_stride / 2 + 100), int64_t(kParticleSystemCap));
    std::unique_ptr<uint32_t[], FreeBlock> block(static_cast<uint32_t*>(
        Memory_Alloc(uint32_t(stride * 4 * kFieldCount), __FILE__, __LINE__, false)));
    // On failure the old block and its particles stay as they were.
    if (!block) return;
    // Place copies out of the old block, so that block may be released only by the assignment
    // after it.
    Place(block.get(), int32_t(stride));
    m_block = std::move(block);
}

void ParticleArrays::DropFront(int32_t n)
{
// Only pointers move, so the cost does not depend on the number of particles. Dropping 10 of 40 in
// a block of 100 leaves count 30, capacity 90 and front 10; capacity plus front always makes up
// the stride. n must not exceed count.
#define PARTICLE_DROP(T, name) name += n;
    PARTICLE_FIELDS(PARTICLE_DROP)
#undef PARTICLE_DROP
    count -= n;
    capacity -= n;
    m_front += n;
}

void ParticleArrays::Clear()
{
#define PARTICLE_FORGET(T, name) name = nullptr;
    PARTICLE_FIELDS(PARTICLE_FORGET)
#undef PARTICLE_FORGET
    m_block.reset();
    // With every size at zero, the next Reserve allocates afresh and Place has nothing to copy.
    count = capacity = m_stride = m_front = 0;
}

// ---- systems ----

int32_t Particle_TakeSystemSlot()
{
    // The lowest empty slot is taken, so the number of a destroyed system comes back into use.
    size_t slot = 0;
    while (slot < g_ParticleSystems.size() && g_ParticleSystems[slot]) slot++;
    if (slot == g_ParticleSystems.size()) g_ParticleSystems.emplace_back();
    g_ParticleSystems[slot] = std::make_unique<CParticleSystem>();
    return int32_t(slot);
}

void Particle_DestroySystem(int32_t system)
{
    if (!Particle_GetSystem(system)) return;
    // Clearing takes the system off its layer and must run while the system is still in the table.
    // The slot is then emptied but not removed, which keeps the other systems' numbers.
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
    // From here the settings go back to their starting values; the system keeps its number.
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
        // The offset is kept apart from the particles' own coordinates, which the update neither
        // shifts nor reads it for.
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
    // Offspring made while ageing are also moved in this step. What the emitters add afterwards
    // stays at its birth position with age 0 until the next step.
    Age(*s);
    MoveAndAppear(*s);
    for (size_t i = 0; i < s->emitters.size(); i++) {
        const CParticleEmitter e = s->emitters[i];
        // A negative stream number passes this test as well, and Burst treats it as a chance.
        if (e.exists && e.streamNumber != 0) Burst(*s, e, e.streamType, e.streamNumber);
    }
}

void Particle_UpdateAll()
{
    ProfileScope marker(PROFILE_PASS, PROFILE_PARTICLES);
    // Systems with automatic update off are skipped here but still advance when
    // Particle_UpdateSystem is called for them.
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
    // The slot may have belonged to a destroyed emitter, whose region and stream must not carry
    // over.
    s->emitters[slot] = CParticleEmitter{};
    s->emitters[slot].exists = true;
    return int32_t(slot);
}

void Particle_DestroyEmitter(int32_t system, int32_t emitter)
{
    // Only the flag changes: the slot stays, so other emitters keep their numbers, and the update
    // stops its stream.
    if (CParticleEmitter* e = EmitterOf(Particle_GetSystem(system), emitter)) e->exists = false;
}

void Particle_DestroyAllEmitters(int32_t system)
{
    if (CParticleSystem* s = Particle_GetSystem(system)) {
        // The slots go as well, so the next emitter created is number 0 again.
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
        // Kept across the reset, so that clearing a destroyed emitter does not bring it back.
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
    // One stream per emitter: a new call replaces the old, and number 0 stops it. The type is
    // looked up only when the particles are made.
    e->streamType = type;
    e->streamNumber = number;
}

void Particle_EmitterBurst(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    CParticleSystem* s = Particle_GetSystem(system);
    // s is dereferenced only when EmitterOf has found an emitter, which it does not for a null
    // system.
    if (CParticleEmitter* e = EmitterOf(s, emitter)) Burst(*s, *e, type, number);
}

double Particle_RandomByDistribution(double a, double b, int32_t distribution)
{
    const double r = b - a;
    if (r <= 0) return a;
    if (distribution != 1 && distribution != 2) return a + Random_Real(1) * r;
    double x;
    // Draws a bell curve by rejection: x is uniform from -3 to 3 and kept with chance exp(-x * x /
    // 2), so 0 is always kept and 2 about 13.5% of the time.
    do {
        x = (Random_Real(1) - 0.5) * 6;
    } while (!(Random_Real(1) < std::exp(-x * x / 2)));
    // Distribution 1 puts the peak in the middle of 0 to 6. Distribution 2 moves the negative half
    // up instead, so the peaks lie at both ends: -1 becomes 5 and lands 0.83 of the way from a to
    // b, while 1 lands at 0.17.
    if (distribution == 1) x += 3;
    else if (x < 0) x += 6;
    return a + x * 0.16666667 * r;
}

// ---- life cycle and counts ----

void Particle_Init() { FreeAll(); }

void Particle_Shutdown()
{
    // The systems and types go before the shape textures.
    FreeAll();
    Particle_FreeShapeTextures();
}

int32_t ParticleSystem_CountLive()
{
    int32_t n = 0;
    // Counts occupied slots, since the table keeps empty ones for reuse.
    for (const auto& s : g_ParticleSystems) n += s != nullptr;
    return n;
}

int32_t Particle_CountEmitters()
{
    int32_t n = 0;
    for (const auto& s : g_ParticleSystems)
        if (s)
            for (const CParticleEmitter& e : s->emitters) n += e.exists;
    return n;
}
