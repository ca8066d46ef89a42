// The world's physics particles. The library has no particle system, so the world keeps
// its own: positions, velocities, colours, flags and categories in index order, groups as
// runs of neighbouring indexes in numbered slots, each particle moved by gravity and
// pushed out of the fixtures it enters. Particles do not press on each other or on bodies.
#pragma once

#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

class b2Fixture;
class b2Shape;
class CPhysicsWorld;

// Type flags with a meaning here (the others are kept and read back unchanged).
enum : uint32_t {
    PHYSICS_PARTICLE_ZOMBIE = 1u << 1, // removed at the next step
    PHYSICS_PARTICLE_WALL = 1u << 2,   // never moves
};
// Group flags with a meaning here.
enum : uint32_t {
    PHYSICS_GROUP_CAN_BE_EMPTY = 1u << 2,
};

struct PhysicsParticleColour {
    uint8_t r, g, b, a;
};

struct PhysicsParticleGroup {
    int32_t first = 0;
    int32_t count = 0;
    uint32_t flags = 0;
    // Where the group was made (it does not move as a rigid body).
    b2Vec2 position{0, 0};
    float angle = 0;
    float strength = 1;
    bool destroyAutomatically = true;
    int32_t userData = 0;
};

// What physics_particle_group_begin describes; the shape survives from group to group.
struct PhysicsParticleGroupDef {
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0, 0};
    float angle = 0;
    b2Vec2 linearVelocity{0, 0};
    float angularVelocity = 0;
    PhysicsParticleColour colour{0, 0, 0, 0};
    float strength = 1;
    bool destroyAutomatically = true;
    int32_t userData = 0;
    // A circle (radius) or a polygon (its points, up to 8), metres.
    enum class Shape { None, Circle, Box, Polygon } shape = Shape::None;
    float radius = 0;
    b2Vec2 halfExtents{0, 0};
    std::vector<b2Vec2> points;
};

// The most cells of the grid a group's shape is filled on (each cell may hold a
// particle): a larger group is refused.
constexpr int64_t kPhysicsMaxGroupCells = 1 << 20;

class CPhysicsParticles {
public:
    explicit CPhysicsParticles(CPhysicsWorld* world) : m_world(world) {}
    ~CPhysicsParticles();
    CPhysicsParticles(const CPhysicsParticles&) = delete;
    CPhysicsParticles& operator=(const CPhysicsParticles&) = delete;

    // Metres and metres per second; the index, or -1 when the maximum count is reached.
    int32_t Create(uint32_t flags, b2Vec2 position, b2Vec2 velocity, PhysicsParticleColour colour, int32_t category);
    // Marked, and gone at the next step.
    void Destroy(int32_t index);
    void DestroyInside(const b2Shape& shape);
    int32_t Count() const { return int32_t(m_positions.size()); }

    // ---- groups ----
    // The group the definition describes: the slot it takes. A shape whose grid would have
    // more than kPhysicsMaxGroupCells cells takes none: -1, with the cells in *cells.
    int32_t EndGroup(double* cells);
    // The group in a slot, or null for a slot outside the array or free.
    PhysicsParticleGroup* Group(int32_t slot);
    // b joins a, and b's slot is freed.
    void Join(int32_t a, int32_t b);
    // The group's particles go at the next step; the slot is freed now.
    void DestroyGroup(int32_t slot);
    float GroupMass(const PhysicsParticleGroup& group) const;
    float GroupInertia(const PhysicsParticleGroup& group) const;
    b2Vec2 GroupCentre(const PhysicsParticleGroup& group) const;
    b2Vec2 GroupVelocity(const PhysicsParticleGroup& group) const;
    float GroupAngularVelocity(const PhysicsParticleGroup& group) const;

    // One sub-step of `dt` seconds.
    void Step(float dt);

    std::vector<b2Vec2> m_positions;
    std::vector<b2Vec2> m_velocities;
    std::vector<PhysicsParticleColour> m_colours;
    std::vector<uint32_t> m_flags;
    std::vector<int32_t> m_categories;
    // The slot of each particle's group, -1 for none.
    std::vector<int32_t> m_groupOf;
    std::vector<PhysicsParticleGroup*> m_slots;
    PhysicsParticleGroupDef m_groupDef;

    int32_t m_maxCount = 0; // 0: no limit
    float m_radius = 1;     // positive and finite
    float m_density = 1;
    float m_damping = 1;
    float m_gravityScale = 1;

private:
    // The distance between neighbours of a group when it is filled, and one particle's mass.
    float Stride() const { return 1.5f * m_radius; }
    float ParticleMass() const { return m_density * Stride() * Stride(); }
    void Append(uint32_t flags, b2Vec2 position, b2Vec2 velocity, PhysicsParticleColour colour, int32_t category,
                int32_t group);
    // Marked particles leave; groups find their runs again.
    void RemoveZombies();
    void RegroupRuns();
    // Groups left without particles go, unless their flags keep them.
    void DropEmptyGroups();
    void Collide(int32_t index);

    CPhysicsWorld* m_world;
    std::vector<b2Fixture*> m_nearby;
};
