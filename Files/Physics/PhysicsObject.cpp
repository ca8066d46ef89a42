// An instance's physics object: the fixtures bound to its body by index, the body's
// setters behind the phy_ variables, and forces and impulses.
#include "Files/Physics/PhysicsObject.h"

#include "Files/Object/Instance.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsWorld_Class.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

namespace {
constexpr float kPi = 3.1415927f;

void Wake(b2Body* body) { body->SetAwake(true); }
} // namespace

CPhysicsObject::CPhysicsObject(CPhysicsWorld* world, b2Body* body, int32_t category, float offsetX, float offsetY)
    : m_world(world), m_body(body), m_xOffset(offsetX), m_yOffset(offsetY), m_category(category)
{
    // Starts at the body's own place, not at the zeros the header gives.
    m_previousX = body->GetPosition().x;
    m_previousY = body->GetPosition().y;
}

// ---- fixtures ----

int32_t CPhysicsObject::AddFixture(b2Fixture* fixture, b2Fixture* twin)
{
    // A number is used up even when nothing is bound: a null fixture added first returns 0, the
    // next good one gets 1, and only 1 is in the list. Appending growing numbers keeps the list
    // sorted, which FindBound needs.
    const int32_t index = m_fixtureCounter++;
    if (fixture && fixture->GetBody() == m_body) m_fixtures.push_back({index, fixture, twin});
    return index;
}

const PhysicsBoundFixture* CPhysicsObject::FindBound(int32_t index) const
{
    // Removals leave gaps, so the search may stop on a higher index: with 0, 2 and 5 bound, a
    // lookup of 3 stops at 5 and gives null. The returned pointer is into the vector and lasts
    // only until the next add or remove.
    auto at = std::lower_bound(m_fixtures.begin(), m_fixtures.end(), index,
                               [](const PhysicsBoundFixture& f, int32_t i) { return f.index < i; });
    return at != m_fixtures.end() && at->index == index ? &*at : nullptr;
}

b2Fixture* CPhysicsObject::FindFixture(int32_t index) const
{
    const PhysicsBoundFixture* bound = FindBound(index);
    return bound ? bound->fixture : nullptr;
}

bool CPhysicsObject::RemoveFixture(int32_t index)
{
    const PhysicsBoundFixture* bound = FindBound(index);
    if (!bound) return false;
    for (b2Fixture* f : {bound->fixture, bound->twin}) {
        if (!f) continue;
        // DestroyFixture frees the fixture, so whatever needs its pointer must come first.
        m_world->m_contacts.ClearFixture(f);
        m_body->DestroyFixture(f);
    }
    // The erase keeps the order and leaves the counter alone, so a removed index is not given out
    // again.
    m_fixtures.erase(m_fixtures.begin() + (bound - m_fixtures.data()));
    return true;
}

void CPhysicsObject::Destroy()
{
    if (m_body) m_world->DestroyBody(this);
    m_fixtures.clear();
}

// ---- setters ----

void CPhysicsObject::SetLinearVelocity(float vx, float vy)
{
    const b2Vec2 v(vx, vy);
    if (!Physics_Check(v.IsValid(), L"v.IsValid()")) return;
    const bool moving = vx != 0 || vy != 0;
    // The library ignores a velocity set on a static body, so a moving one becomes kinematic
    // first. It stays kinematic when later set to zero; a static body given zero stays static.
    if (moving && m_body->GetType() == b2_staticBody) m_body->SetType(b2_kinematicBody);
    if (m_body->GetType() != b2_staticBody) m_body->SetLinearVelocity(v);
    Wake(m_body);
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond)
{
    // The library turns in radians: 90 degrees per second becomes about 1.5708. Unlike the linear
    // setter, this one leaves a static body static.
    const float w = degreesPerSecond * kPi / 180.0f;
    if (!Physics_Check(b2IsValid(w), L"b2IsValid(w)")) return;
    if (m_body->GetType() != b2_staticBody) m_body->SetAngularVelocity(w);
    Wake(m_body);
}

void CPhysicsObject::SetPosition(float x, float y)
{
    const b2Vec2 p(x, y);
    if (!Physics_Check(p.IsValid(), L"position.IsValid()")) return;
    m_body->SetTransform(p, m_body->GetAngle());
    Wake(m_body);
}

void CPhysicsObject::SetRotation(float degrees)
{
    const float angle = degrees * kPi / 180.0f;
    if (!Physics_Check(b2IsValid(angle), L"b2IsValid(angle)")) return;
    m_body->SetTransform(m_body->GetPosition(), angle);
    Wake(m_body);
}

// ---- forces ----

void CPhysicsObject::ApplyForce(float px, float py, float fx, float fy)
{
    m_body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyImpulse(float px, float py, float ix, float iy)
{
    m_body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyLocalForce(float px, float py, float fx, float fy)
{
    // The force is only turned, the point is turned and moved: for a body at (5, 0) turned by 90
    // degrees, local force (1, 0) acts as (0, 1) and local point (1, 0) is (5, 1).
    m_body->ApplyForce(m_body->GetWorldVector(b2Vec2(fx, fy)), m_body->GetWorldPoint(b2Vec2(px, py)), true);
}

void CPhysicsObject::ApplyLocalImpulse(float px, float py, float ix, float iy)
{
    m_body->ApplyLinearImpulse(m_body->GetWorldVector(b2Vec2(ix, iy)), m_body->GetWorldPoint(b2Vec2(px, py)), true);
}

void CPhysicsObject::ApplyTorque(float torque) { m_body->ApplyTorque(torque, true); }

void CPhysicsObject::ApplyAngularImpulse(float impulse) { m_body->ApplyAngularImpulse(impulse, true); }

// ---- the instance's link ----

void Physics_ReleaseBody(CInstance* instance)
{
    CPhysicsObject* object = instance->m_physicsObject;
    if (!object) return;
    // The destructor does not end the body, so Destroy must come before the delete. The cleared
    // link makes a second call do nothing.
    object->Destroy();
    delete object;
    instance->m_physicsObject = nullptr;
}
