// The phy_ variables of the instance group: an instance's body in pixels, pixels per
// second or per step and degrees, the body's flags, and the current contact's points.
#include "Files/Variable/Variable.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsFixture_Class.h"
#include "Files/Physics/PhysicsObject.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Variable/VariableInternal.h"

#include <box2d/b2_body.h>

#include <cmath>

namespace {
// Exposes an instance's physics body to scripts as built-in variables. Registration pairs each
// name with a getter and, where it can be assigned, a setter; both are templates stamped out
// around a small function that does just the reading or the assignment. The templates do the
// shared checks for a body and for the current room's world, so the small functions rely on those
// checks having passed. Lengths are divided by the world's scale on reading and multiplied by it
// on writing. A getter answers undefined when its body or world is missing, while a setter raises
// an error.
constexpr float kPi = 3.1415927f;

// Gives null for a null instance, for one without a physics object and for a physics object
// without a body, so callers need a single test.
b2Body* BodyOf(const CInstance* instance)
{
    return instance && instance->m_physicsObject ? instance->m_physicsObject->m_body : nullptr;
}

// ---- getters ----

using BodyReading = double (*)(const b2Body* body);
using ScaledReading = double (*)(const CInstance* instance, const b2Body* body, float scale);

// A reading of the body; undefined without one.
template <BodyReading Read>
bool GetBody(CInstance* self, int32_t, ScriptValue* out)
{
    const b2Body* body = BodyOf(self);
    if (body) ScriptValue_SetReal(out, Read(body));
    else ScriptValue_SetUndefined(out);
    // Reports success even when the result is undefined: an instance without physics can be read
    // without an error, though assigning to it raises one.
    return true;
}

// A reading in pixels: undefined without a body or without the room's world.
template <ScaledReading Read>
bool GetScaled(CInstance* self, int32_t, ScriptValue* out)
{
    const b2Body* body = BodyOf(self);
    const CPhysicsWorld* world = Physics_CurrentWorld();
    // The scale is world units per pixel: at 0.1, a body at x 3.2 reads as pixel 32.
    if (body && world) ScriptValue_SetReal(out, Read(self, body, world->m_scale));
    else ScriptValue_SetUndefined(out);
    return true;
}

// Turns per-second into per-step values. Both directions use it, so a speed written and read back
// agrees as long as the rate has not changed in between.
float Rate() { return float(Physics_FrameRate()); }

// Box2D keeps angles in radians; an angle of kPi / 2 reads as 90. The angle is not wrapped, so a
// body that has turned twice reads 720.
double Rotation(const b2Body* b) { return b->GetAngle() * 180.0f / kPi; }
double AngularVelocity(const b2Body* b) { return b->GetAngularVelocity() * 180.0f / kPi; }
double AngularDamping(const b2Body* b) { return b->GetAngularDamping(); }
double LinearDamping(const b2Body* b) { return b->GetLinearDamping(); }
double Bullet(const b2Body* b) { return b->IsBullet() ? 1 : 0; }
double FixedRotation(const b2Body* b) { return b->IsFixedRotation() ? 1 : 0; }
double Active(const b2Body* b) { return b->IsEnabled() ? 1 : 0; }
double Sleeping(const b2Body* b) { return b->IsAwake() ? 0 : 1; }
// A static body reads 0 here and in Kinematic as well.
double Dynamic(const b2Body* b) { return b->GetType() == b2_dynamicBody ? 1 : 0; }
double Kinematic(const b2Body* b) { return b->GetType() == b2_kinematicBody ? 1 : 0; }
double Mass(const b2Body* b) { return b->GetMass(); }
double Inertia(const b2Body* b) { return b->GetInertia(); }

double PositionX(const CInstance*, const b2Body* b, float s) { return b->GetPosition().x / s; }
double PositionY(const CInstance*, const b2Body* b, float s) { return b->GetPosition().y / s; }
double VelocityX(const CInstance*, const b2Body* b, float s) { return b->GetLinearVelocity().x / s; }
double VelocityY(const CInstance*, const b2Body* b, float s) { return b->GetLinearVelocity().y / s; }
// With a scale of 0.1 and a rate of 60, 6 units per second is 60 pixels per second, which reads as
// 1 pixel per step.
double SpeedX(const CInstance*, const b2Body* b, float s) { return b->GetLinearVelocity().x / s / Rate(); }
double SpeedY(const CInstance*, const b2Body* b, float s) { return b->GetLinearVelocity().y / s / Rate(); }
// Length of the per-step velocity, so it is never negative: 3 across and 4 down give 5.
double Speed(const CInstance* i, const b2Body* b, float s)
{
    const float x = float(SpeedX(i, b, s)), y = float(SpeedY(i, b, s));
    return std::sqrt(x * x + y * y);
}
double CentreX(const CInstance*, const b2Body* b, float s) { return b->GetWorldCenter().x / s; }
double CentreY(const CInstance*, const b2Body* b, float s) { return b->GetWorldCenter().y / s; }
// Dereferences the physics object without a test, because GetScaled calls it only after BodyOf has
// found a body through that same object.
double PreviousX(const CInstance* i, const b2Body*, float s) { return i->m_physicsObject->m_previousX / s; }
double PreviousY(const CInstance* i, const b2Body*, float s) { return i->m_physicsObject->m_previousY / s; }

// The contact variables need the room's world, not a body.
bool GetCollisionPoints(CInstance* self, int32_t, ScriptValue* out)
{
    const CPhysicsWorld* world = Physics_CurrentWorld();
    if (world) ScriptValue_SetReal(out, world->GetCollisionPointCount(self));
    else ScriptValue_SetUndefined(out);
    return true;
}

// The two flags choose the contact's normal or its point, and the y or x part. The script's array
// index picks the contact, where the body getters ignore it. No scale is applied here: the world's
// numbers are passed on as they come.
template <bool Normal, bool Y>
bool GetContact(CInstance* self, int32_t index, ScriptValue* out)
{
    const CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) {
        ScriptValue_SetUndefined(out);
        return true;
    }
    float x, y;
    const bool found = Normal ? world->GetCollisionNormal(self, index, &x, &y)
                              : world->GetCollisionPoint(self, index, &x, &y);
    // When the world finds nothing for this index, the result is left as it was on entry.
    if (found) ScriptValue_SetReal(out, Y ? y : x);
    return true;
}

// ---- setters ----

using Assignment = void (*)(CPhysicsObject* object, double value, float scale);

// Position, velocity and speed need the room's world first; every setter needs a body.
template <bool NeedsWorld, Assignment Assign>
bool SetPhysics(CInstance* self, int32_t, const ScriptValue* value)
{
    // Converted before the checks, so an error from the conversion comes ahead of those about a
    // missing world or body.
    const double number = Variable_Number(value);
    const CPhysicsWorld* world = Physics_CurrentWorld();
    if (NeedsWorld && !world) {
        Error_Raise("Can not set any physics properties as physics has not been in this room.");
        return false;
    }
    if (!self || !self->m_physicsObject) {
        Error_Raise("Can not set the physics property for object \"%s\", as physics have not been enabled for this object.",
                    Object_GetName(self ? self->m_objectIndex : -1));
        return false;
    }
    // The scale of 1 is reached only by setters registered with NeedsWorld false, and those ignore
    // the scale.
    Assign(self->m_physicsObject, number, world ? world->m_scale : 1.0f);
    return true;
}

void SetRotation(CPhysicsObject* o, double v, float) { o->SetRotation(float(v)); }
// The body is set with both coordinates at once, so the other axis is read back and passed
// unchanged. The velocity and speed setters do the same.
void SetPositionX(CPhysicsObject* o, double v, float s) { o->SetPosition(float(v) * s, o->m_body->GetPosition().y); }
void SetPositionY(CPhysicsObject* o, double v, float s) { o->SetPosition(o->m_body->GetPosition().x, float(v) * s); }
void SetAngularVelocity(CPhysicsObject* o, double v, float) { o->SetAngularVelocity(float(v)); }
void SetVelocityX(CPhysicsObject* o, double v, float s)
{
    o->SetLinearVelocity(float(v) * s, o->m_body->GetLinearVelocity().y);
}
void SetVelocityY(CPhysicsObject* o, double v, float s)
{
    o->SetLinearVelocity(o->m_body->GetLinearVelocity().x, float(v) * s);
}
// Inverse of SpeedX: 1 pixel per step at a scale of 0.1 and a rate of 60 becomes 6 units per
// second.
void SetSpeedX(CPhysicsObject* o, double v, float s)
{
    o->SetLinearVelocity(float(v) * s * Rate(), o->m_body->GetLinearVelocity().y);
}
void SetSpeedY(CPhysicsObject* o, double v, float s)
{
    o->SetLinearVelocity(o->m_body->GetLinearVelocity().x, float(v) * s * Rate());
}
// Damping has no length in it, so it goes to the body without the scale.
void SetAngularDamping(CPhysicsObject* o, double v, float) { o->m_body->SetAngularDamping(float(v)); }
void SetLinearDamping(CPhysicsObject* o, double v, float) { o->m_body->SetLinearDamping(float(v)); }
void SetBullet(CPhysicsObject* o, double v, float) { o->m_body->SetBullet(v > 0.5); }
void SetFixedRotation(CPhysicsObject* o, double v, float)
{
    // When the mass check fails, the body keeps its present setting and the assignment still
    // counts as done, with no error raised from here.
    b2Body* body = o->m_body;
    // Turning rotation back on makes a dynamic body compute its inertia again.
    if (v <= 0.5 && body->GetType() == b2_dynamicBody && !Physics_MassUsable(body, nullptr, 0, false)) return;
    body->SetFixedRotation(v > 0.5);
}
void SetActive(CPhysicsObject* o, double v, float) { o->m_body->SetEnabled(v > 0.5); }
} // namespace

// A null setter marks a variable that has no assignment. A setter that uses the scale must be
// registered with true: with false and no world it would get a scale of 1 and take pixels for
// world units. Its getter goes through GetScaled for the same reason.
void Variable_RegisterPhysics()
{
    Variable_BuiltIn_Add("phy_rotation", GetBody<Rotation>, SetPhysics<false, SetRotation>);
    Variable_BuiltIn_Add("phy_position_x", GetScaled<PositionX>, SetPhysics<true, SetPositionX>);
    Variable_BuiltIn_Add("phy_position_y", GetScaled<PositionY>, SetPhysics<true, SetPositionY>);
    Variable_BuiltIn_Add("phy_angular_velocity", GetBody<AngularVelocity>, SetPhysics<false, SetAngularVelocity>);
    Variable_BuiltIn_Add("phy_linear_velocity_x", GetScaled<VelocityX>, SetPhysics<true, SetVelocityX>);
    Variable_BuiltIn_Add("phy_linear_velocity_y", GetScaled<VelocityY>, SetPhysics<true, SetVelocityY>);
    Variable_BuiltIn_Add("phy_speed_x", GetScaled<SpeedX>, SetPhysics<true, SetSpeedX>);
    Variable_BuiltIn_Add("phy_speed_y", GetScaled<SpeedY>, SetPhysics<true, SetSpeedY>);
    Variable_BuiltIn_Add("phy_angular_damping", GetBody<AngularDamping>, SetPhysics<false, SetAngularDamping>);
    Variable_BuiltIn_Add("phy_linear_damping", GetBody<LinearDamping>, SetPhysics<false, SetLinearDamping>);
    Variable_BuiltIn_Add("phy_bullet", GetBody<Bullet>, SetPhysics<false, SetBullet>);
    Variable_BuiltIn_Add("phy_fixed_rotation", GetBody<FixedRotation>, SetPhysics<false, SetFixedRotation>);
    Variable_BuiltIn_Add("phy_active", GetBody<Active>, SetPhysics<false, SetActive>);
    Variable_BuiltIn_Add("phy_mass", GetBody<Mass>, nullptr);
    Variable_BuiltIn_Add("phy_inertia", GetBody<Inertia>, nullptr);
    Variable_BuiltIn_Add("phy_com_x", GetScaled<CentreX>, nullptr);
    Variable_BuiltIn_Add("phy_com_y", GetScaled<CentreY>, nullptr);
    Variable_BuiltIn_Add("phy_speed", GetScaled<Speed>, nullptr);
    Variable_BuiltIn_Add("phy_dynamic", GetBody<Dynamic>, nullptr);
    Variable_BuiltIn_Add("phy_kinematic", GetBody<Kinematic>, nullptr);
    Variable_BuiltIn_Add("phy_sleeping", GetBody<Sleeping>, nullptr);
    Variable_BuiltIn_Add("phy_position_xprevious", GetScaled<PreviousX>, nullptr);
    Variable_BuiltIn_Add("phy_position_yprevious", GetScaled<PreviousY>, nullptr);
    Variable_BuiltIn_Add("phy_collision_points", GetCollisionPoints, nullptr);
    // The flags read as normal, then y: false, true is the y of the point, and true, false the x
    // of the normal.
    Variable_BuiltIn_Add("phy_collision_x", GetContact<false, false>, nullptr);
    Variable_BuiltIn_Add("phy_collision_y", GetContact<false, true>, nullptr);
    Variable_BuiltIn_Add("phy_col_normal_x", GetContact<true, false>, nullptr);
    Variable_BuiltIn_Add("phy_col_normal_y", GetContact<true, true>, nullptr);
}
