// Contacts: the record of one fixture pair's manifolds in a frame, the listener that
// records them during the library step, and the filter that decides with 32 collision
// categories which fixtures meet.
#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>

class CInstance;
class CPhysicsWorld;

constexpr int32_t PHYSICS_CONTACT_MANIFOLDS = 8;

struct PhysicsContactRecord {
    int32_t manifoldCount;
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    b2Manifold manifolds[PHYSICS_CONTACT_MANIFOLDS];
    // Each manifold in the world: the normal from A to B and its first two points, metres.
    struct WorldContact {
        b2Vec2 normal;
        b2Vec2 points[2];
    } world[PHYSICS_CONTACT_MANIFOLDS];
    // The two instances while the record's events run.
    CInstance* instanceA;
    CInstance* instanceB;
};

class CRunnerContactListener : public b2ContactListener {
public:
    explicit CRunnerContactListener(CPhysicsWorld* world) : m_world(world) {}
    // Sensors meet once, when they begin to overlap; solid pairs after every solved step.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    CPhysicsWorld* m_world;
};

// The library's filter bits are 16 wide: each fixture keeps its 32-bit category and mask
// bits in its user data, and this filter reads them (the group index stays in the
// library's filter).
class CRunnerContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

// A fixture's category and mask bits.
uintptr_t PhysicsFilter_Pack(uint32_t category, uint32_t mask);
void PhysicsFilter_Get(const b2Fixture* fixture, uint32_t* category, uint32_t* mask);
