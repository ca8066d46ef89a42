// The library's debug drawing in room pixels through the runtime's primitives.
#pragma once

#include <box2d/b2_draw.h>

#include <cstdint>

class CPhysicsWorld;
struct PhysicsParticleColour;

// Script flags of physics_world_draw_debug.
enum : uint32_t {
    PHYSICS_DEBUG_SHAPES = 1,
    PHYSICS_DEBUG_JOINTS = 2,
    PHYSICS_DEBUG_COMS = 4,
    PHYSICS_DEBUG_AABB = 8,
    PHYSICS_DEBUG_OBB = 16,
    PHYSICS_DEBUG_CORE_SHAPES = 32,
    PHYSICS_DEBUG_COLLISION_PAIRS = 64,
};

class CPhysicsDebugRender : public b2Draw {
public:
    explicit CPhysicsDebugRender(CPhysicsWorld* world) : m_world(world) {}

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    // Circle outlines in each particle's colour; white when there are no colours.
    void DrawParticles(const b2Vec2* centres, float radius, const PhysicsParticleColour* colours, int32_t count);
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

    // The library flags for the builtin's flags.
    static uint32_t LibraryFlags(uint32_t flags);

private:
    float Scale() const;

    CPhysicsWorld* m_world;
};
