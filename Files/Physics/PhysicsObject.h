// An instance's physics object: its one body in the room's world and the fixtures bound
// to it by index, with the body operations that builtins and variables call.
#pragma once

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;
class CPhysicsWorld;

// One bound fixture. A chain is two one-sided library chains back to back (`twin`, the
// reversed one), so that it collides from both sides; every other shape is one.
struct PhysicsBoundFixture {
    int32_t index;
    b2Fixture* fixture;
    b2Fixture* twin;
};

class CPhysicsObject {
public:
    CPhysicsObject(CPhysicsWorld* world, b2Body* body, int32_t category, float offsetX, float offsetY);
    ~CPhysicsObject() = default;
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    // The next index for the fixture (and its twin); the entry when the body holds it.
    int32_t AddFixture(b2Fixture* fixture, b2Fixture* twin);
    // False when no fixture has the index.
    bool RemoveFixture(int32_t index);
    // The fixture bound under the index, or null.
    b2Fixture* FindFixture(int32_t index) const;
    const PhysicsBoundFixture* FindBound(int32_t index) const;
    // The body leaves its world; the fixtures are forgotten.
    void Destroy();

    // Metres, metres per second, degrees (the body's own sense). Each wakes the body.
    void SetLinearVelocity(float vx, float vy);
    void SetAngularVelocity(float degreesPerSecond);
    void SetPosition(float x, float y);
    void SetRotation(float degrees);

    // Points in metres, in the room (or the body's frame for the local forms). A body
    // that is not dynamic ignores them; a dynamic one is woken first.
    void ApplyForce(float px, float py, float fx, float fy);
    void ApplyImpulse(float px, float py, float ix, float iy);
    void ApplyLocalForce(float px, float py, float fx, float fy);
    void ApplyLocalImpulse(float px, float py, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);

    // The body's shapes and joints in the current draw colour, `k` pixels per metre.
    void DrawDebug(float k) const;

    CPhysicsWorld* m_world;
    b2Body* m_body;
    float m_xOffset, m_yOffset;
    float m_previousX = 0, m_previousY = 0;
    int32_t m_category;
    int32_t m_fixtureCounter = 0;
    // In index order; indexes only grow, so a lookup halves the list.
    std::vector<PhysicsBoundFixture> m_fixtures;
};
