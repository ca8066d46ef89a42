// The joint table, the creation of each joint kind with the runtime's units, the value
// codes, and the springs: scripts give a frequency and a damping ratio, the library
// takes a stiffness and a damping made from them and the bodies' masses.
#include "Files/Physics/PhysicsJoint.h"

#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsObject.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Platform/Hash/HashMap.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>

namespace {
constexpr float kPi = 3.1415927f;

// The table owns the records, while the library joints belong to their world. Each record points
// to its joint and the joint's user data points back, so both links must be dropped together.
CHashMapInt g_joints{64};
int32_t g_lastJointId = 0;

// The cast drops const only because the library's GetUserData is not a const method; nothing is
// written. The result is null for a joint whose user data was not set or has been cleared.
PhysicsJointRecord* RecordOf(const b2Joint* joint)
{
    return reinterpret_cast<PhysicsJointRecord*>(const_cast<b2Joint*>(joint)->GetUserData().pointer);
}

// Room pixels to metres: at 0.1 metres per pixel, (32, 64) becomes (3.2, 6.4).
b2Vec2 Scaled(const CPhysicsWorld* world, float x, float y) { return b2Vec2(x * world->m_scale, y * world->m_scale); }

// The current room's scale, which the value codes read lengths with.
float RoomScale()
{
    // With no current world the scale is 1, so the divisions in PhysicsJoint_GetValue still work
    // and lengths come out in metres.
    const CPhysicsWorld* world = Physics_CurrentWorld();
    return world ? world->m_scale : 1.0f;
}

float InverseStep(const PhysicsJointRecord* r) { return 1.0f / float(r->world->m_updateSpeed); }

// Both bodies are woken, and must be two.
bool Begin(CPhysicsObject* a, CPhysicsObject* b, b2JointDef* def, bool collide)
{
    a->m_body->SetAwake(true);
    b->m_body->SetAwake(true);
    def->bodyA = a->m_body;
    def->bodyB = b->m_body;
    def->collideConnected = collide;
    return Physics_Check(def->bodyA != def->bodyB, L"def->bodyA != def->bodyB");
}

// The default arguments stand here only, as the definition below may not repeat them. Kinds
// without a spring use them and get frequency 0 and ratio 0.
int32_t Finish(CPhysicsWorld* world, const b2JointDef* def, int32_t kind, float frequency = 0, float ratio = 0);

// A distance joint whose length stays as it is (frequency 0), or a spring around it.
void ApplyDistanceSpring(PhysicsJointRecord* r)
{
    auto* j = static_cast<b2DistanceJoint*>(r->joint);
    if (r->frequency > 0) {
        float stiffness, damping;
        // The stiffness is mass * (2 pi f)^2 and the damping 2 * mass * ratio * 2 pi f, with the
        // two bodies' combined mass. Two bodies of 1 kg combine to 0.5, so 1 Hz at ratio 0.5 gives
        // about 19.7 and 3.14.
        b2LinearStiffness(stiffness, damping, r->frequency, r->dampingRatio, j->GetBodyA(), j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        // The limits open fully, since equal limits would hold the joint rigid and the spring
        // could not move.
        j->SetMinLength(0);
        j->SetMaxLength(b2_maxFloat);
    } else {
        j->SetStiffness(0);
        j->SetDamping(0);
        // Min and max close in on the length from whichever side keeps min <= max.
        j->SetMinLength(0);
        // The library clamps each limit against the other. Going from length 2 to 5, raising the
        // minimum first would stop it at the old maximum of 2; with the maximum at 5 first, both
        // arrive at 5.
        j->SetMaxLength(j->GetLength());
        j->SetMinLength(j->GetLength());
    }
}

// The record keeps what scripts gave, the joint what the library needs, and this carries one over
// to the other. A rope is a distance joint in the library but has its own kind, so it falls to the
// default and keeps its slack between 0 and its maximum.
void ApplySpring(PhysicsJointRecord* r)
{
    b2Joint* j = r->joint;
    float stiffness = 0, damping = 0;
    switch (r->kind) {
    case PHYSICS_JOINT_DISTANCE: ApplyDistanceSpring(r); return;
    case PHYSICS_JOINT_WHEEL:
        b2LinearStiffness(stiffness, damping, r->frequency, r->dampingRatio, j->GetBodyA(), j->GetBodyB());
        // The frequency is squared in the stiffness, so a negative one would still make a spring.
        // The test turns anything not above 0 into no spring at all.
        static_cast<b2WheelJoint*>(j)->SetStiffness(r->frequency > 0 ? stiffness : 0);
        static_cast<b2WheelJoint*>(j)->SetDamping(r->frequency > 0 ? damping : 0);
        return;
    case PHYSICS_JOINT_WELD:
        // A weld's spring resists turning, so it is made from the bodies' rotational inertias
        // where the wheel uses their masses.
        b2AngularStiffness(stiffness, damping, r->frequency, r->dampingRatio, j->GetBodyA(), j->GetBodyB());
        static_cast<b2WeldJoint*>(j)->SetStiffness(r->frequency > 0 ? stiffness : 0);
        static_cast<b2WeldJoint*>(j)->SetDamping(r->frequency > 0 ? damping : 0);
        return;
    default: return;
    }
}

// The spring is applied after the joint exists, because it is set on the joint and not in the
// definition. The returned id is the one PhysicsJoint_Find takes.
int32_t Finish(CPhysicsWorld* world, const b2JointDef* def, int32_t kind, float frequency, float ratio)
{
    PhysicsJointRecord* r = PhysicsJoint_Add(world, def, kind);
    r->frequency = frequency;
    r->dampingRatio = ratio;
    ApplySpring(r);
    return r->id;
}

void Unlink(std::vector<int32_t>* gears, int32_t id) { gears->erase(std::remove(gears->begin(), gears->end(), id), gears->end()); }

void Remove(PhysicsJointRecord* r, bool destroyJoint)
{
    // Gears hold the joints they are built on: they go first.
    while (!r->gears.empty()) {
        // Deleting a gear comes back into Remove, which unlinks the gear from this very list, so
        // the loop shrinks it without an iterator. The pop covers an id no longer in the table,
        // which would otherwise keep the loop running for ever.
        const int32_t gear = r->gears.back();
        if (!PhysicsJoint_Delete(gear)) r->gears.pop_back();
    }
    // For a gear, the joints it was built on forget its id. A base whose record is already gone is
    // skipped.
    for (int32_t base : r->gearOf)
        if (PhysicsJointRecord* of = PhysicsJoint_Find(base)) Unlink(&of->gears, r->id);
    g_joints.EraseAt(g_joints.Find(r->id));
    // The record is needed for this call and so is deleted last. PhysicsJoint_Forget passes false
    // and leaves the library joint to whoever is destroying it.
    if (destroyJoint) r->world->m_world->DestroyJoint(r->joint);
    delete r;
}
} // namespace

// ---- the table ----

PhysicsJointRecord* PhysicsJoint_Add(CPhysicsWorld* world, const b2JointDef* definition, int32_t kind)
{
    auto* r = new PhysicsJointRecord();
    r->world = world;
    r->joint = world->m_world->CreateJoint(definition);
    r->id = ++g_lastJointId;
    r->kind = kind;
    r->joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(r);
    g_joints.Insert(r->id, r);
    return r;
}

PhysicsJointRecord* PhysicsJoint_Find(int32_t id)
{
    const int at = g_joints.Find(id);
    return at < 0 ? nullptr : static_cast<PhysicsJointRecord*>(g_joints.At(at).value);
}

PhysicsJointRecord* PhysicsJoint_FindByLibraryJoint(const b2Joint* joint) { return joint ? RecordOf(joint) : nullptr; }

// False means the id is unknown, which is also how Remove learns that a gear in its list has gone.
bool PhysicsJoint_Delete(int32_t id)
{
    PhysicsJointRecord* r = PhysicsJoint_Find(id);
    if (!r) return false;
    Remove(r, true);
    return true;
}

// A joint with a record goes through PhysicsJoint_Delete so that its gears are destroyed before
// it; one without a record has no gears to look after.
void PhysicsJoint_DeleteLibraryJoint(CPhysicsWorld* world, b2Joint* joint)
{
    if (PhysicsJointRecord* r = RecordOf(joint)) {
        PhysicsJoint_Delete(r->id);
    } else {
        world->m_world->DestroyJoint(joint);
    }
}

void PhysicsJoint_Forget(const b2Joint* joint)
{
    PhysicsJointRecord* r = RecordOf(joint);
    if (!r) return;
    // Its gears are in the same world and are forgotten with it.
    r->gears.clear();
    Remove(r, false);
    // `r` is deleted by now, so the joint must stop pointing to it; later lookups through this
    // joint give null.
    const_cast<b2Joint*>(joint)->GetUserData().pointer = 0;
}

// The library joints are not destroyed, but each one is written to, so they must still exist when
// this runs. Their user data is cleared first, so that no joint is left with a pointer to a
// deleted record.
void PhysicsJoint_FreeAll()
{
    int cursor = 0;
    while (CHashMapInt::Entry* e = g_joints.NextTake(cursor)) {
        auto* r = static_cast<PhysicsJointRecord*>(e->value);
        r->joint->GetUserData().pointer = 0;
        delete r;
    }
    g_joints.Init(64);
    g_lastJointId = 0;
}

// ---- creation ----

int32_t PhysicsJoint_CreateDistance(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                    float x2, float y2, bool collide)
{
    b2DistanceJointDef def;
    if (!Begin(a, b, &def, collide)) return -1;
    // Both points are in the room, and the library takes the distance between them as the joint's
    // length. Two points 50 pixels apart at scale 0.1 make a joint of 5 metres.
    def.Initialize(a->m_body, b->m_body, Scaled(world, x1, y1), Scaled(world, x2, y2));
    return Finish(world, &def, PHYSICS_JOINT_DISTANCE);
}

int32_t PhysicsJoint_CreateRope(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                float x2, float y2, float maxLength, bool collide)
{
    b2DistanceJointDef def;
    if (!Begin(a, b, &def, collide)) return -1;
    // The offset from the body is rotated back into its own axes. With the body at (2, 1) turned
    // by 90 degrees, the room point at (2, 3) metres has the offset (0, 2) and the local anchor
    // (2, 0).
    def.localAnchorA = b2MulT(a->m_body->GetTransform().q, Scaled(world, x1, y1) - a->m_body->GetPosition());
    def.localAnchorB = b2MulT(b->m_body->GetTransform().q, Scaled(world, x2, y2) - b->m_body->GetPosition());
    def.maxLength = maxLength * world->m_scale;
    def.length = def.maxLength;
    // Zero lets the bodies come together freely; only the maximum pulls on them.
    def.minLength = 0;
    return Finish(world, &def, PHYSICS_JOINT_ROPE);
}

int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float lowerAngle, float upperAngle, bool limit, float maxMotorTorque,
                                    float motorSpeed, bool motor, bool collide)
{
    b2RevoluteJointDef def;
    if (!Begin(a, b, &def, collide)) return -1;
    def.Initialize(a->m_body, b->m_body, Scaled(world, x, y));
    def.enableLimit = limit;
    // Scripts give degrees, the library takes radians: 90 becomes about 1.5708.
    def.lowerAngle = lowerAngle * kPi / 180.0f;
    def.upperAngle = upperAngle * kPi / 180.0f;
    def.enableMotor = motor;
    def.motorSpeed = motorSpeed;
    def.maxMotorTorque = maxMotorTorque;
    // Checked even when the limit is off, because a script can enable it later with value code 21.
    if (!Physics_Check(def.lowerAngle <= def.upperAngle, L"m_lowerAngle <= m_upperAngle")) return -1;
    return Finish(world, &def, PHYSICS_JOINT_REVOLUTE);
}

int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                     float axisX, float axisY, float lower, float upper, bool limit,
                                     float maxMotorForce, float motorSpeed, bool motor, bool collide)
{
    b2PrismaticJointDef def;
    if (!Begin(a, b, &def, collide)) return -1;
    // The axis is a direction and is not scaled; the anchor and the two limits are lengths and
    // are.
    def.Initialize(a->m_body, b->m_body, Scaled(world, x, y), b2Vec2(axisX, axisY));
    def.enableLimit = limit;
    def.lowerTranslation = lower * world->m_scale;
    def.upperTranslation = upper * world->m_scale;
    def.enableMotor = motor;
    def.maxMotorForce = maxMotorForce;
    def.motorSpeed = motorSpeed;
    if (!Physics_Check(def.lowerTranslation <= def.upperTranslation, L"m_lowerTranslation <= m_upperTranslation"))
        return -1;
    return Finish(world, &def, PHYSICS_JOINT_PRISMATIC);
}

int32_t PhysicsJoint_CreatePulley(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float groundX1,
                                  float groundY1, float groundX2, float groundY2, float localX1, float localY1,
                                  float localX2, float localY2, float ratio, bool collide)
{
    b2PulleyJointDef def;
    if (!Begin(a, b, &def, collide)) return -1;
    // Comes before Initialize, which asserts the same condition.
    if (!Physics_Check(ratio > b2_epsilon, L"ratio > b2_epsilon")) return -1;
    // The local anchors go through the body's transform unscaled, as metres from the body's
    // origin, while the ground anchors are room positions and are scaled. Initialize measures both
    // rope lengths from the resulting world points.
    const b2Vec2 anchorA = b2Mul(a->m_body->GetTransform(), b2Vec2(localX1, localY1));
    const b2Vec2 anchorB = b2Mul(b->m_body->GetTransform(), b2Vec2(localX2, localY2));
    def.Initialize(a->m_body, b->m_body, Scaled(world, groundX1, groundY1), Scaled(world, groundX2, groundY2), anchorA,
                   anchorB, ratio);
    return Finish(world, &def, PHYSICS_JOINT_PULLEY);
}

int32_t PhysicsJoint_CreateWheel(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                 float axisX, float axisY, bool motor, float maxMotorTorque, float motorSpeed,
                                 float frequency, float dampingRatio, bool collide)
{
    b2WheelJointDef def;
    if (!Begin(a, b, &def, collide)) return -1;
    def.Initialize(a->m_body, b->m_body, Scaled(world, x, y), b2Vec2(axisX, axisY));
    def.enableMotor = motor;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    // The frequency and the ratio go to Finish, which turns them into a stiffness and a damping
    // once the joint has its bodies.
    return Finish(world, &def, PHYSICS_JOINT_WHEEL, frequency, dampingRatio);
}

int32_t PhysicsJoint_CreateGear(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, PhysicsJointRecord* joint1,
                                PhysicsJointRecord* joint2, float ratio)
{
    auto geared = [](const PhysicsJointRecord* r) {
        return r->kind == PHYSICS_JOINT_REVOLUTE || r->kind == PHYSICS_JOINT_PRISMATIC;
    };
    // The library builds gears only on revolute and prismatic joints. This comes before Begin, so
    // a refusal here wakes nothing.
    if (!geared(joint1) || !geared(joint2)) return -1;
    b2GearJointDef def;
    if (!Begin(a, b, &def, false)) return -1;
    def.joint1 = joint1->joint;
    def.joint2 = joint2->joint;
    def.ratio = ratio;
    const int32_t id = Finish(world, &def, PHYSICS_JOINT_GEAR);
    PhysicsJointRecord* gear = PhysicsJoint_Find(id);
    // The links run both ways: deleting a base finds its gears through `gears`, and deleting a
    // gear finds its bases through `gearOf`. Both sides must be filled, or a gear could outlive a
    // joint it uses.
    gear->gearOf[0] = joint1->id;
    gear->gearOf[1] = joint2->id;
    joint1->gears.push_back(id);
    // A joint given as both bases lists the gear once.
    if (joint2 != joint1) joint2->gears.push_back(id);
    return id;
}

int32_t PhysicsJoint_CreateWeld(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                float referenceAngle, float frequency, float dampingRatio, bool collide)
{
    b2WeldJointDef def;
    if (!Begin(a, b, &def, collide)) return -1;
    def.Initialize(a->m_body, b->m_body, Scaled(world, x, y));
    // Must follow Initialize, which fills this field with the bodies' present angle difference.
    // The sign is turned on the way to radians: 90 degrees becomes about -1.5708.
    def.referenceAngle = referenceAngle * -kPi / 180.0f;
    return Finish(world, &def, PHYSICS_JOINT_WELD, frequency, dampingRatio);
}

int32_t PhysicsJoint_CreateFriction(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float maxForce, float maxTorque, bool collide)
{
    b2FrictionJointDef def;
    if (!Begin(a, b, &def, collide)) return -1;
    def.Initialize(a->m_body, b->m_body, Scaled(world, x, y));
    // Both are upper bounds on what the joint may use to slow relative motion, passed on without
    // conversion.
    def.maxForce = maxForce;
    def.maxTorque = maxTorque;
    return Finish(world, &def, PHYSICS_JOINT_FRICTION);
}

// ---- values ----

double PhysicsJoint_GetValue(const PhysicsJointRecord* r, int32_t code)
{
    b2Joint* j = r->joint;
    const int32_t kind = r->kind;
    const float scale = RoomScale();
    // Each pointer is set only when the record's kind matches, which makes the static casts valid
    // and lets the cases below use them as the kind test.
    auto* revolute = kind == PHYSICS_JOINT_REVOLUTE ? static_cast<b2RevoluteJoint*>(j) : nullptr;
    auto* prismatic = kind == PHYSICS_JOINT_PRISMATIC ? static_cast<b2PrismaticJoint*>(j) : nullptr;
    auto* wheel = kind == PHYSICS_JOINT_WHEEL ? static_cast<b2WheelJoint*>(j) : nullptr;
    switch (code) {
    case 0: return j->GetAnchorA().x / scale;
    case 1: return j->GetAnchorA().y / scale;
    case 2: return j->GetAnchorB().x / scale;
    case 3: return j->GetAnchorB().y / scale;
    case 4: return j->GetReactionForce(InverseStep(r)).x;
    case 5: return j->GetReactionForce(InverseStep(r)).y;
    case 6: return j->GetReactionTorque(InverseStep(r));
    case 7:
        return revolute ? revolute->GetMotorSpeed() : prismatic ? prismatic->GetMotorSpeed()
                                                   : wheel    ? wheel->GetMotorSpeed()
                                                              : 0;
    case 8:
        // A revolute joint gives its present angle, a weld the fixed angle it was made with, both
        // in radians. The limits under codes 19 and 20 are in degrees.
        return revolute ? revolute->GetJointAngle()
                        : kind == PHYSICS_JOINT_WELD ? static_cast<b2WeldJoint*>(j)->GetReferenceAngle() : 0;
    case 9:
        return revolute ? revolute->GetMotorTorque(InverseStep(r)) : wheel ? wheel->GetMotorTorque(InverseStep(r)) : 0;
    case 10: return revolute ? revolute->GetMaxMotorTorque() : wheel ? wheel->GetMaxMotorTorque() : 0;
    case 11:
        return prismatic ? prismatic->GetJointTranslation() / scale
                         : wheel ? wheel->GetJointTranslation() / scale : 0;
    // A wheel's joint speed is its wheel's turning speed relative to the carrier.
    case 12: return prismatic ? prismatic->GetJointSpeed() : wheel ? wheel->GetJointAngularSpeed() : 0;
    case 13: return prismatic ? prismatic->GetMotorForce(InverseStep(r)) : 0;
    case 14: return prismatic ? prismatic->GetMaxMotorForce() : 0;
    case 15:
        // These are the rest lengths the joints hold to, not the present distances between the
        // anchors.
        return kind == PHYSICS_JOINT_DISTANCE ? static_cast<b2DistanceJoint*>(j)->GetLength() / scale
               : kind == PHYSICS_JOINT_PULLEY ? static_cast<b2PulleyJoint*>(j)->GetLengthA() / scale
                                              : 0;
    case 16: return kind == PHYSICS_JOINT_PULLEY ? static_cast<b2PulleyJoint*>(j)->GetLengthB() / scale : 0;
    case 17:
    case 18: {
        // Read from the record, because the library keeps only the stiffness and damping made from
        // them.
        const bool sprung = kind == PHYSICS_JOINT_DISTANCE || kind == PHYSICS_JOINT_WHEEL || kind == PHYSICS_JOINT_WELD;
        return !sprung ? 0 : code == 17 ? r->dampingRatio : r->frequency;
    }
    case 19: return revolute ? revolute->GetLowerLimit() * 180.0f / kPi : 0;
    case 20: return revolute ? revolute->GetUpperLimit() * 180.0f / kPi : 0;
    case 21: return revolute ? (revolute->IsLimitEnabled() ? 1 : 0) : 0;
    case 22: return kind == PHYSICS_JOINT_ROPE ? static_cast<b2DistanceJoint*>(j)->GetMaxLength() / scale : 0;
    case 23: return kind == PHYSICS_JOINT_FRICTION ? static_cast<b2FrictionJoint*>(j)->GetMaxTorque() : 0;
    case 24: return kind == PHYSICS_JOINT_FRICTION ? static_cast<b2FrictionJoint*>(j)->GetMaxForce() : 0;
    default: return 0;
    }
}

// Codes that only read, such as the anchors and reactions, reach the default and are ignored, as
// is a code that does not fit the joint's kind.
void PhysicsJoint_SetValue(PhysicsJointRecord* r, int32_t code, double value)
{
    b2Joint* j = r->joint;
    const int32_t kind = r->kind;
    const float v = float(value);
    auto* revolute = kind == PHYSICS_JOINT_REVOLUTE ? static_cast<b2RevoluteJoint*>(j) : nullptr;
    auto* prismatic = kind == PHYSICS_JOINT_PRISMATIC ? static_cast<b2PrismaticJoint*>(j) : nullptr;
    auto* wheel = kind == PHYSICS_JOINT_WHEEL ? static_cast<b2WheelJoint*>(j) : nullptr;
    switch (code) {
    case 7:
        if (revolute) revolute->SetMotorSpeed(v);
        if (prismatic) prismatic->SetMotorSpeed(v);
        if (wheel) wheel->SetMotorSpeed(v);
        return;
    case 10:
        if (revolute) revolute->SetMaxMotorTorque(v);
        if (wheel) wheel->SetMaxMotorTorque(v);
        return;
    case 14:
        if (prismatic) prismatic->SetMaxMotorForce(v);
        return;
    case 15:
        if (kind != PHYSICS_JOINT_DISTANCE) return;
        static_cast<b2DistanceJoint*>(j)->SetLength(v);
        ApplyDistanceSpring(r);
        return;
    case 17:
    case 18:
        if (kind != PHYSICS_JOINT_DISTANCE && kind != PHYSICS_JOINT_WHEEL && kind != PHYSICS_JOINT_WELD) return;
        (code == 17 ? r->dampingRatio : r->frequency) = v;
        // Works out the spring again from both stored numbers. While the frequency is 0 a new
        // ratio is only remembered, and it takes effect when a frequency above 0 is set.
        ApplySpring(r);
        return;
    case 19:
    case 20: {
        if (!revolute) return;
        const float angle = v * kPi / 180.0f;
        // One limit changes and the other is read back, and the pair must stay in order. With
        // limits of 10 and 45 degrees, a lower limit of 60 is refused and both stay; to move the
        // range up, raise the upper limit first.
        const float lower = code == 19 ? angle : revolute->GetLowerLimit();
        const float upper = code == 20 ? angle : revolute->GetUpperLimit();
        if (Physics_Check(lower <= upper, L"lower <= upper")) revolute->SetLimits(lower, upper);
        return;
    }
    case 21:
        // Any value above 0.5 switches the limit on, so 1 enables it and 0.5 does not.
        if (revolute) revolute->EnableLimit(value > 0.5);
        return;
    case 22:
        if (kind == PHYSICS_JOINT_ROPE) static_cast<b2DistanceJoint*>(j)->SetMaxLength(v);
        return;
    case 23:
    case 24: {
        if (kind != PHYSICS_JOINT_FRICTION) return;
        // The message names the torque or the force according to the code. A negative, infinite or
        // NaN value is refused and the old maximum stays.
        if (!Physics_Check(b2IsValid(v) && v >= 0.0f, code == 23 ? L"b2IsValid(torque) && torque >= 0.0f"
                                                                 : L"b2IsValid(force) && force >= 0.0f"))
            return;
        auto* friction = static_cast<b2FrictionJoint*>(j);
        if (code == 23) friction->SetMaxTorque(v);
        else friction->SetMaxForce(v);
        return;
    }
    default: return;
    }
}

// Only these three kinds have a motor here; for the others the call does nothing. The speed and
// the maximum are kept in the joint, so switching the motor does not change them.
void PhysicsJoint_EnableMotor(PhysicsJointRecord* r, bool enable)
{
    switch (r->kind) {
    case PHYSICS_JOINT_REVOLUTE: static_cast<b2RevoluteJoint*>(r->joint)->EnableMotor(enable); break;
    case PHYSICS_JOINT_PRISMATIC: static_cast<b2PrismaticJoint*>(r->joint)->EnableMotor(enable); break;
    case PHYSICS_JOINT_WHEEL: static_cast<b2WheelJoint*>(r->joint)->EnableMotor(enable); break;
    default: break;
    }
}
