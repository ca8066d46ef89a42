// Fixture definitions: the shape and material that scripts describe before binding them
// to instances, kept in one table by id; and the checks that keep the library's
// assertions from ever firing on a shape.
#pragma once

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include <cstdint>

class CInstance;
class b2ChainShape;

enum class PhysicsShapeKind : int32_t { None, Circle, Box, Edge, Polygon, Chain };

constexpr int32_t PHYSICS_POLYGON_MAX_POINTS = 8;

class CPhysicsFixture {
public:
    explicit CPhysicsFixture(int32_t id);
    ~CPhysicsFixture();
    CPhysicsFixture(const CPhysicsFixture&) = delete;
    CPhysicsFixture& operator=(const CPhysicsFixture&) = delete;

    // Lengths in metres. Each setter drops the previous shape and points first.
    void SetCircleShape(float radius);
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool loop);
    // A vertex of a polygon (at most 8, each checked for convexity) or of a chain; false
    // for any other shape, a ninth polygon point or a concave one (which stays stored).
    bool AddPoint(float x, float y);
    // The polygon or chain made from the stored points, just before binding. False when
    // the shape cannot be handed to the library (its message already given).
    bool Finalise(CInstance* instance);
    // The open chain, or the loop, with its vertices in reverse order: a chain collides
    // from both sides as two one-sided chains back to back. Finalise first.
    void MakeReversedChain(b2ChainShape* out) const;

    PhysicsShapeKind Kind() const { return m_kind; }
    const b2Shape* Shape() const { return m_definition.shape; }

    float m_linearDamping = 0;
    float m_angularDamping = 0;
    bool m_awake = true;
    int32_t m_pointCount = 0;
    int32_t m_pointCapacity = 0;
    b2Vec2* m_points = nullptr;
    bool m_kinematic = false;
    bool m_chainLoop = false;
    int32_t m_id;
    // The library's definition; its filter holds only the group index, the 32-bit
    // category and mask bits live beside it.
    b2FixtureDef m_definition;
    uint32_t m_categoryBits = 1;
    uint32_t m_maskBits = 0xFFFF;

private:
    void DropShape();
    // The new shape in place of the old, with room for points when it keeps them.
    void TakeShape(b2Shape* shape, PhysicsShapeKind kind, int32_t pointCapacity);
    bool ConvexSoFar() const;
    int32_t ChainPointCount() const;

    PhysicsShapeKind m_kind = PhysicsShapeKind::None;
    b2Shape* m_shape = nullptr;
};

// The fixture table. Ids start at 1 and are never reused.
CPhysicsFixture* PhysicsFixture_Create();
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
bool PhysicsFixture_Delete(int32_t id);
void PhysicsFixture_FreeAll();

// ---- shapes the library can take ----

// The checks below report through the library's assertion path (Physics_Check) and
// answer false for a shape the library would assert on.

// A polygon of 3 to 8 points whose hull, after the library welds close points, still
// has three corners and an area.
bool Physics_PolygonUsable(const b2Vec2* points, int32_t count);
// A chain (loop: at least 3 points, open: at least 2) whose neighbours lie apart.
bool Physics_ChainUsable(const b2Vec2* points, int32_t count, bool loop);
// A dynamic body that would compute its mass from its fixtures (the body's, when given,
// and `extra` at `extraDensity`, when given) ends with a positive rotational inertia
// about its centre of mass, unless it does not rotate.
bool Physics_MassUsable(const class b2Body* body, const b2Shape* extra, float extraDensity, bool fixedRotation);
