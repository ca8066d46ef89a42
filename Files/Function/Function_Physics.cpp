// The physics builtins of the world, fixture definitions, instance bodies, debug drawing
// and joints, converting the script's pixels and degrees on the way in and out, and the
// registrar of the whole family.
#include "Files/Function/Function_Physics.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsFixture_Class.h"
#include "Files/Physics/PhysicsJoint.h"
#include "Files/Physics/PhysicsObject.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Room.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Every builtin body gets the one signature the registration rows accept. PHYSICS_ROW pastes the
// same F_ prefix onto the name, so the name given here and the name in the row at the end must be
// spelled alike. Many bodies read only some of the parameters, hence the maybe_unused marks.
#define PHYSICS_BUILTIN(name)                                                                                  \
    void F_##name([[maybe_unused]] ScriptValue* result, [[maybe_unused]] CInstance* self,                     \
                  [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc, [[maybe_unused]] ScriptValue* args)

// Turns the degrees of a script into the radians of the overlap test.
constexpr float kPi = 3.1415927f;
// JointInstance divides its numbers here: 99999 is still looked up as an object index, 100000
// already as an instance id.
constexpr int32_t kObjectIndexLimit = 100000;

// These texts reach the script's user as they stand. kNoRoom is for builtins that need a room
// before they can ask for its world; kNoWorld is for a room that has none.
const char* const kNoRoom = "No room is available to create a physics world for";
const char* const kNoWorld = "The current room does not have a physics world representation";
const char* const kNoBody = "The instance does not have an associated physics representation";
const char* const kNoFixture = "The physics fixture does not exist";
const char* const kNoBindWorld = "Cannot bind a fixture if no physics world exists for the current room";
const char* const kNoJoint = "A joint does not exist";

// The false marks the error as non-fatal, so the script runs on and each caller has to return by
// itself after reporting.
void Report(const char* text) { Error_ReportWithCallStack(text, false); }

// ---- what the builtins need, each reporting what is missing ----

CPhysicsWorld* World()
{
    // Builtins with a message of their own for a missing world call Physics_CurrentWorld directly
    // instead of this, so that only one error appears.
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) Report(kNoWorld);
    return world;
}

CPhysicsObject* Body(CInstance* self)
{
    // A null self counts as an instance without a body, so a caller that gets a non-null object
    // back also knows that self is valid.
    CPhysicsObject* object = self ? self->m_physicsObject : nullptr;
    if (!object) Report(kNoBody);
    return object;
}

// The body, then the world; both or neither.
bool BodyAndWorld(CInstance* self, CPhysicsObject** object, CPhysicsWorld** world)
{
    *object = Body(self);
    // Stopping here means one error for each call, even when the world is missing too. It also
    // leaves *world unset, so both outputs may be read only after a return of true.
    if (!*object) return false;
    *world = World();
    return *world != nullptr;
}

CPhysicsFixture* Fixture(const ScriptValue* args)
{
    // The fixture id is argument 0 in every builtin that uses this, so their own values start at
    // argument 1.
    CPhysicsFixture* fixture = PhysicsFixture_Find(Arg_GetInt32(args, 0));
    if (!fixture) Report(kNoFixture);
    return fixture;
}

// The fixture of argument 0 and the world that scales its lengths.
bool FixtureAndWorld(const ScriptValue* args, CPhysicsFixture** fixture, CPhysicsWorld** world)
{
    *fixture = Fixture(args);
    // As with the body, an unknown fixture ends the search before the world is looked up, and
    // *world is then not set.
    if (!*fixture) return false;
    *world = World();
    return *world != nullptr;
}

// Every instance of the target that is neither destroyed nor deactivated.
template <typename Visit>
void ForEachTarget(int32_t target, CInstance* self, CInstance* other, Visit visit)
{
    // The visitor returns true to go on and false to end the walk. Inactive instances are passed
    // over without asking it, so it never sees one.
    CInstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* at; (at = it.Current()) != nullptr; it.Advance())
        if (at->IsActive() && !visit(at)) return;
}

// ---- the world ----

PHYSICS_BUILTIN(physics_world_create)
{
    // Returning the call is legal because Report and the builtin both return void; it reports and
    // leaves in one statement.
    if (!Run_Room) return Report(kNoRoom);
    const float scale = Arg_GetFloat(args, 0);
    const int32_t rate = Physics_FrameRate();
    // A second call in the same room keeps the existing world with its bodies and gravity, and
    // replaces just the scale and the update speed. Lengths that were converted with the earlier
    // scale are not converted again here.
    if (CPhysicsWorld* world = Run_Room->m_physicsWorld) {
        world->m_scale = scale;
        world->m_updateSpeed = rate;
        return;
    }
    // The room holds the new world from here on. The update speed starts as the current frame rate
    // until physics_world_update_speed changes it.
    Run_Room->m_physicsWorld = new CPhysicsWorld(scale, rate);
}

PHYSICS_BUILTIN(physics_world_gravity)
{
    if (!Run_Room) return Report(kNoRoom);
    // The two components are handed over as the script gave them, without multiplying by the pixel
    // scale here.
    if (CPhysicsWorld* world = World()) world->SetGravity(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

PHYSICS_BUILTIN(physics_world_update_speed)
{
    if (!Run_Room) return Report(kNoRoom);
    // Replaces the rate that physics_world_create took from the frame rate.
    if (CPhysicsWorld* world = World()) world->m_updateSpeed = Arg_GetInt32(args, 0);
}

PHYSICS_BUILTIN(physics_world_update_iterations)
{
    if (!Run_Room) return Report(kNoRoom);
    // Numbers out of range are brought to the nearest limit without an error: -5 becomes 0, and
    // anything above kPhysicsMaxIterations becomes that maximum.
    if (CPhysicsWorld* world = World())
        world->m_iterations = std::clamp(Arg_GetInt32(args, 0), 0, kPhysicsMaxIterations);
}

PHYSICS_BUILTIN(physics_pause_enable)
{
    // Looked up directly, not through World(), because the message for this builtin carries its
    // own name.
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) return Report("physics_pause_enable() The current room does not have a physics world representation");
    world->m_paused = Arg_GetBool(args, 0);
}

PHYSICS_BUILTIN(physics_world_draw_debug)
{
    if (CPhysicsWorld* world = World()) world->DrawDebug(Arg_GetUInt32(args, 0));
}

// ---- fixture definitions ----

PHYSICS_BUILTIN(physics_fixture_create) { ScriptValue_SetReal(result, PhysicsFixture_Create()->m_id); }

// The id goes straight to the delete without Fixture(), so this builtin itself reports nothing for
// an unknown id.
PHYSICS_BUILTIN(physics_fixture_delete) { PhysicsFixture_Delete(Arg_GetInt32(args, 0)); }

PHYSICS_BUILTIN(physics_fixture_set_kinematic)
{
    // There is no second argument: the call can only switch the flag on, and no builtin here
    // switches it off again.
    if (CPhysicsFixture* f = Fixture(args)) f->m_kinematic = true;
}

PHYSICS_BUILTIN(physics_fixture_set_awake)
{
    if (CPhysicsFixture* f = Fixture(args)) f->m_awake = Arg_GetBool(args, 1);
}

PHYSICS_BUILTIN(physics_fixture_set_density)
{
    // This writes the definition that physics_fixture_bind later hands to the world. The fixture
    // of a body that is already bound is changed with physics_set_density.
    if (CPhysicsFixture* f = Fixture(args)) f->m_definition.density = Arg_GetFloat(args, 1);
}

PHYSICS_BUILTIN(physics_fixture_set_restitution)
{
    if (CPhysicsFixture* f = Fixture(args)) f->m_definition.restitution = Arg_GetFloat(args, 1);
}

PHYSICS_BUILTIN(physics_fixture_set_friction)
{
    // A negative friction becomes 0. The order of the arguments matters for a NaN: std::max keeps
    // its first argument when the comparison fails, so the result is 0 then as well.
    if (CPhysicsFixture* f = Fixture(args)) f->m_definition.friction = std::max(0.0f, Arg_GetFloat(args, 1));
}

PHYSICS_BUILTIN(physics_fixture_set_collision_group)
{
    // Box2D keeps the group in 16 bits, so only -32768 to 32767 arrive unchanged. The sign has a
    // meaning there: two fixtures sharing a positive group always collide, and two sharing a
    // negative group never do.
    if (CPhysicsFixture* f = Fixture(args)) f->m_definition.filter.groupIndex = int16_t(Arg_GetInt32(args, 1));
}

PHYSICS_BUILTIN(physics_fixture_set_sensor)
{
    // In Box2D a sensor still takes part in overlap detection but gives no collision response.
    if (CPhysicsFixture* f = Fixture(args)) f->m_definition.isSensor = Arg_GetBool(args, 1);
}

PHYSICS_BUILTIN(physics_fixture_set_linear_damping)
{
    if (CPhysicsFixture* f = Fixture(args)) f->m_linearDamping = Arg_GetFloat(args, 1);
}

PHYSICS_BUILTIN(physics_fixture_set_angular_damping)
{
    if (CPhysicsFixture* f = Fixture(args)) f->m_angularDamping = Arg_GetFloat(args, 1);
}

PHYSICS_BUILTIN(physics_fixture_set_circle_shape)
{
    CPhysicsFixture* f;
    CPhysicsWorld* world;
    // The scale is the number of world units in a pixel: at 0.1 a radius of 32 pixels becomes 3.2.
    // This is why the setters that take lengths need a world, while density or friction can be set
    // without one.
    if (FixtureAndWorld(args, &f, &world)) f->SetCircleShape(Arg_GetFloat(args, 1) * world->m_scale);
}

PHYSICS_BUILTIN(physics_fixture_set_box_shape)
{
    CPhysicsFixture* f;
    CPhysicsWorld* world;
    if (FixtureAndWorld(args, &f, &world))
        f->SetBoxShape(Arg_GetFloat(args, 1) * world->m_scale, Arg_GetFloat(args, 2) * world->m_scale);
}

PHYSICS_BUILTIN(physics_fixture_set_edge_shape)
{
    CPhysicsFixture* f;
    CPhysicsWorld* world;
    if (!FixtureAndWorld(args, &f, &world)) return;
    // All four numbers are coordinates of the two end points, so each one is scaled.
    const float s = world->m_scale;
    f->SetEdgeShape(Arg_GetFloat(args, 1) * s, Arg_GetFloat(args, 2) * s, Arg_GetFloat(args, 3) * s,
                    Arg_GetFloat(args, 4) * s);
}

PHYSICS_BUILTIN(physics_fixture_set_polygon_shape)
{
    // Only the kind of shape is chosen here. The corners follow one at a time through
    // physics_fixture_add_point, and since no length is involved no world is needed.
    if (CPhysicsFixture* f = Fixture(args)) f->SetPolygonShape();
}

PHYSICS_BUILTIN(physics_fixture_set_chain_shape)
{
    if (CPhysicsFixture* f = Fixture(args)) f->SetChainShape(Arg_GetBool(args, 1));
}

PHYSICS_BUILTIN(physics_fixture_add_point)
{
    CPhysicsFixture* f;
    CPhysicsWorld* world;
    if (!FixtureAndWorld(args, &f, &world)) return;
    // The point is scaled before AddPoint judges it. Whatever the reason for a refusal, the script
    // gets this one message.
    if (!f->AddPoint(Arg_GetFloat(args, 1) * world->m_scale, Arg_GetFloat(args, 2) * world->m_scale))
        Report("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
}

// ---- binding ----

void Bind(ScriptValue* result, CInstance* self, ScriptValue* args, float offsetX, float offsetY)
{
    // Set before any check, so that each early return leaves -1 for the script.
    ScriptValue_SetReal(result, -1);
    CPhysicsFixture* fixture = Fixture(args);
    if (!fixture) return;
    // Not World(), since a missing world has its own wording when binding.
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) return Report(kNoBindWorld);
    // Stays -1 if the target has no active instance. With several instances each gets the fixture,
    // but the script receives only the index from the last one visited.
    int32_t index = -1;
    // Self stands for other too: -2 names self.
    ForEachTarget(Arg_GetInt32(args, 1), self, self, [&](CInstance* at) {
        index = world->CreateFixture(fixture, at, offsetX, offsetY);
        return true;
    });
    ScriptValue_SetReal(result, index);
}

PHYSICS_BUILTIN(physics_fixture_bind) { Bind(result, self, args, 0, 0); }

// The offsets are passed on in the script's pixels; unlike the shape builtins, this one does not
// scale them before CreateFixture.
PHYSICS_BUILTIN(physics_fixture_bind_ext) { Bind(result, self, args, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3)); }

// ---- the instance's body ----

using PointForce = void (CPhysicsObject::*)(float px, float py, float x, float y);

// The four force and impulse builtins share this and differ only in the member function they pass.
// Only the point of application is scaled: at a scale of 0.1, arguments 100, 50, 10, 0 act at (10,
// 5) with the vector (10, 0) unchanged.
void ApplyAtPoint(CInstance* self, ScriptValue* args, PointForce apply)
{
    CPhysicsObject* object;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, &object, &world)) return;
    const float s = world->m_scale;
    (object->*apply)(Arg_GetFloat(args, 0) * s, Arg_GetFloat(args, 1) * s, Arg_GetFloat(args, 2),
                     Arg_GetFloat(args, 3));
}

// The material of a bound fixture (its twin, when it has one, alike).
template <typename Apply>
void SetMaterial(ScriptValue* result, CInstance* self, ScriptValue* args, Apply apply)
{
    // The script gets 0 whether or not anything was changed. An index without a bound fixture
    // changes nothing and reports nothing.
    ScriptValue_SetReal(result, 0);
    CPhysicsObject* object = Body(self);
    if (!object) return;
    if (const PhysicsBoundFixture* bound = object->FindBound(Arg_GetInt32(args, 0))) {
        for (b2Fixture* f : {bound->fixture, bound->twin})
            if (f) apply(f, Arg_GetFloat(args, 1));
    }
}

template <typename Read>
void GetMaterial(ScriptValue* result, CInstance* self, ScriptValue* args, Read read)
{
    // The two failures differ: -1 means that the instance has no body, while 0 is the answer when
    // the body exists but has no fixture of that index.
    ScriptValue_SetReal(result, -1);
    CPhysicsObject* object = Body(self);
    if (!object) return;
    const b2Fixture* f = object->FindFixture(Arg_GetInt32(args, 0));
    ScriptValue_SetReal(result, f ? read(f) : 0.0);
}

PHYSICS_BUILTIN(physics_apply_force) { ApplyAtPoint(self, args, &CPhysicsObject::ApplyForce); }
PHYSICS_BUILTIN(physics_apply_impulse) { ApplyAtPoint(self, args, &CPhysicsObject::ApplyImpulse); }
PHYSICS_BUILTIN(physics_apply_local_force) { ApplyAtPoint(self, args, &CPhysicsObject::ApplyLocalForce); }
PHYSICS_BUILTIN(physics_apply_local_impulse) { ApplyAtPoint(self, args, &CPhysicsObject::ApplyLocalImpulse); }

PHYSICS_BUILTIN(physics_apply_angular_impulse)
{
    CPhysicsObject* object;
    CPhysicsWorld* world;
    // The world is required although the value is not scaled, so a call without one is reported
    // instead of carried out.
    if (BodyAndWorld(self, &object, &world)) object->ApplyAngularImpulse(Arg_GetFloat(args, 0));
}

PHYSICS_BUILTIN(physics_apply_torque)
{
    if (CPhysicsObject* object = Body(self)) object->ApplyTorque(Arg_GetFloat(args, 0));
}

PHYSICS_BUILTIN(physics_mass_properties)
{
    CPhysicsObject* object;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, &object, &world)) return;
    // Mass and inertia are taken as given; only the centre, which is a position in pixels, is
    // scaled.
    b2MassData data;
    data.mass = Arg_GetFloat(args, 0);
    data.center.Set(Arg_GetFloat(args, 1) * world->m_scale, Arg_GetFloat(args, 2) * world->m_scale);
    data.I = Arg_GetFloat(args, 3);
    b2Body* body = object->m_body;
    // Box2D ignores SetMassData on static and kinematic bodies, so the values need checking for a
    // dynamic body only.
    if (body->GetType() == b2_dynamicBody) {
        // The library takes a mass of 0 or less as 1, and the inertia about the centre
        // must stay positive.
        const float mass = data.mass > 0 ? data.mass : 1.0f;
        // The checks run before the library sees the numbers, and a failed one leaves the body as
        // it was.
        if (!Physics_Check(b2IsValid(data.mass) && data.center.IsValid() && b2IsValid(data.I), L"massData->IsValid()"))
            return;
        // Box2D moves the inertia to the centre of mass by subtracting mass times the squared
        // distance. With mass 2 and a scaled centre of (3, 0) that is 18, so an inertia of 20
        // leaves 2 and passes, while 18 fails. With an inertia of 0 or a fixed rotation the
        // library skips this step, and so does the check.
        if (data.I > 0 && !body->IsFixedRotation() &&
            !Physics_Check(data.I - mass * b2Dot(data.center, data.center) > 0.0f, L"m_I > 0.0f"))
            return;
    }
    body->SetMassData(&data);
}

PHYSICS_BUILTIN(physics_test_overlap)
{
    // Both a failed check and a test without a hit leave this 0.
    ScriptValue_SetReal(result, 0);
    CPhysicsObject* object;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, &object, &world)) return;
    const float s = world->m_scale;
    const float x = Arg_GetFloat(args, 0) * s, y = Arg_GetFloat(args, 1) * s;
    // 90 degrees becomes about 1.571.
    const float angle = Arg_GetFloat(args, 2) * kPi / 180.0f;
    int32_t target = Arg_GetInt32(args, 3);
    // Here -1 means the calling instance, put as its id before the walk. Reading self is fine at
    // this point because BodyAndWorld succeeds only with a non-null self.
    if (target == -1) target = self->m_id;
    ForEachTarget(target, self, other, [&](CInstance* at) {
        // The position and angle belong to self's body, tried against each target in turn. The
        // first hit settles the answer and ends the walk.
        if (!world->TestOverlap(self, at, x, y, angle)) return true;
        ScriptValue_SetReal(result, 1);
        return false;
    });
}

PHYSICS_BUILTIN(physics_remove_fixture)
{
    // Remains -1 when there is no world or when no active target has a body.
    ScriptValue_SetReal(result, -1);
    if (!Physics_CurrentWorld()) return Report(kNoBindWorld);
    const int32_t index = Arg_GetInt32(args, 1);
    ForEachTarget(Arg_GetInt32(args, 0), self, other, [&](CInstance* at) {
        // The same index is removed from every target. Instances without a body are skipped
        // silently, and the result is 1 or 0 from the last one that has a body.
        if (at->m_physicsObject) ScriptValue_SetReal(result, at->m_physicsObject->RemoveFixture(index) ? 1 : 0);
        return true;
    });
}

PHYSICS_BUILTIN(physics_get_friction)
{
    GetMaterial(result, self, args, [](const b2Fixture* f) { return double(f->GetFriction()); });
}

PHYSICS_BUILTIN(physics_get_density)
{
    GetMaterial(result, self, args, [](const b2Fixture* f) { return double(f->GetDensity()); });
}

PHYSICS_BUILTIN(physics_get_restitution)
{
    GetMaterial(result, self, args, [](const b2Fixture* f) { return double(f->GetRestitution()); });
}

PHYSICS_BUILTIN(physics_set_friction)
{
    // The same lower limit as for the definition. Box2D does not pass a new friction or
    // restitution on to contacts that already exist, so touching bodies keep the old value until
    // the contact is made anew.
    SetMaterial(result, self, args, [](b2Fixture* f, float v) { f->SetFriction(std::max(0.0f, v)); });
}

PHYSICS_BUILTIN(physics_set_restitution)
{
    SetMaterial(result, self, args, [](b2Fixture* f, float v) { f->SetRestitution(v); });
}

PHYSICS_BUILTIN(physics_set_density)
{
    // As in SetMaterial the result is always 0. Density has its own code because it affects the
    // mass and may have to be taken back.
    ScriptValue_SetReal(result, 0);
    CPhysicsObject* object = Body(self);
    if (!object) return;
    const PhysicsBoundFixture* bound = object->FindBound(Arg_GetInt32(args, 0));
    const float density = Arg_GetFloat(args, 1);
    // An unknown index ends the call without an error, as the density check runs only when a bound
    // fixture was found.
    if (!bound || !Physics_Check(b2IsValid(density) && density >= 0.0f, L"b2IsValid(density) && density >= 0.0f"))
        return;
    b2Body* body = object->m_body;
    // Kept so that a density giving an unusable mass can be undone.
    const float before = bound->fixture->GetDensity();
    bound->fixture->SetDensity(density);
    // The new density has to be in place for the mass to be tried out. If a dynamic body could not
    // take the result, the old value returns and the body's mass is never touched.
    if (body->GetType() == b2_dynamicBody && !Physics_MassUsable(body, nullptr, 0, body->IsFixedRotation())) {
        bound->fixture->SetDensity(before);
        return;
    }
    // SetDensity alone does not change the mass in Box2D. Recomputing it from the fixtures also
    // replaces values set earlier with physics_mass_properties.
    body->ResetMassData();
}

// ---- debug drawing of one body ----

PHYSICS_BUILTIN(physics_draw_debug)
{
    CPhysicsWorld* world = World();
    // The inverse of the scale leads from world units back to pixels: 0.1 gives a factor of 10. A
    // missing world is reported, but an instance without a body just draws nothing.
    if (world && self && self->m_physicsObject) self->m_physicsObject->DrawDebug(1.0f / world->m_scale);
}

// ---- joints ----

// -1 self, -2 other, an object index (its first own instance), or an instance id.
CInstance* JointInstance(int32_t value, CInstance* self, CInstance* other)
{
    if (value == -1) return self;
    if (value == -2) return other;
    if (value < kObjectIndexLimit) {
        CObjectLM* object = Object_Get(value);
        // Null for an unknown object and for one without instances; Ends then reports the number
        // the script passed.
        return object && object->m_instances.first ? object->m_instances.first->instance : nullptr;
    }
    return Instance_FindById(value);
}

// The two bodies of a joint and the world, with the checks in their order; a gear's two
// joints are checked between the bodies and the world.
struct JointEnds {
    // To be read only once Ends has returned true, since a failure can leave these three partly
    // unset.
    CPhysicsObject* a;
    CPhysicsObject* b;
    CPhysicsWorld* world;
    // These two stay null for every joint except a gear.
    PhysicsJointRecord* joint1 = nullptr;
    PhysicsJointRecord* joint2 = nullptr;
};

// The first failed check reports and ends the call, so the order decides which message the script
// sees. The prefix appears only in the message about a missing body.
bool Ends(const char* prefix, CInstance* self, CInstance* other, ScriptValue* args, JointEnds* ends, bool gear = false)
{
    CInstance* instances[2];
    // The loop index is also the argument number: every create builtin has its two instances in
    // arguments 0 and 1.
    for (int32_t i = 0; i < 2; i++) {
        instances[i] = JointInstance(Arg_GetInt32(args, i), self, other);
        if (instances[i]) continue;
        char message[256];
        snprintf(message, sizeof message, "Unable to find instance: %d", Arg_GetInt32(args, i));
        Report(message);
        return false;
    }
    ends->a = instances[0]->m_physicsObject;
    ends->b = instances[1]->m_physicsObject;
    if (!ends->a || !ends->b) {
        // Without a world no new body could be bound, so that cause is named first and the missing
        // body is blamed only when a world exists.
        if (!Physics_CurrentWorld()) Report(kNoWorld);
        else Report((std::string(prefix) + " An instance does not have an associated physics representation").c_str());
        return false;
    }
    if (gear) {
        // A gear joins two existing joints, whose ids come right after the two instances.
        ends->joint1 = PhysicsJoint_Find(Arg_GetInt32(args, 2));
        ends->joint2 = PhysicsJoint_Find(Arg_GetInt32(args, 3));
        if (!ends->joint1 || !ends->joint2) {
            Report(kNoJoint);
            return false;
        }
    }
    ends->world = World();
    return ends->world != nullptr;
}

PhysicsJointRecord* Joint(const ScriptValue* args)
{
    // For the builtins that work on an existing joint, whose id is argument 0. The caller has only
    // to test for null, as the error is already reported.
    PhysicsJointRecord* record = PhysicsJoint_Find(Arg_GetInt32(args, 0));
    if (!record) Report(kNoJoint);
    return record;
}

// Used by the create calls below, which pass positions and angles on exactly as the script gave
// them, together with the world.
float F(const ScriptValue* args, int32_t i) { return Arg_GetFloat(args, i); }
bool B(const ScriptValue* args, int32_t i) { return Arg_GetBool(args, i); }

// The joint a builtin makes from its two instances' bodies: its id, or -1.
template <typename Make>
void CreateJoint(ScriptValue* result, const char* prefix, CInstance* self, CInstance* other, ScriptValue* args,
                 Make make, bool gear = false)
{
    // Set first, so a failed check in Ends gives -1. The make function runs only after Ends has
    // filled the structure, and its return value becomes the script's result.
    ScriptValue_SetReal(result, -1);
    JointEnds e;
    if (Ends(prefix, self, other, args, &e, gear)) ScriptValue_SetReal(result, make(e));
}

PHYSICS_BUILTIN(physics_joint_distance_create)
{
    // Arguments 0 and 1 are already used up by Ends, so the joint's own values start at 2.
    // Capturing the args pointer is enough because CreateJoint calls the function before it
    // returns.
    CreateJoint(result, "physics_joint_distance_create:", self, other, args, [args](const JointEnds& e) {
        return PhysicsJoint_CreateDistance(e.world, e.a, e.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                           B(args, 6));
    });
}

PHYSICS_BUILTIN(physics_joint_rope_create)
{
    CreateJoint(result, "physics_rope_distance_create:", self, other, args, [args](const JointEnds& e) {
        return PhysicsJoint_CreateRope(e.world, e.a, e.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                                       B(args, 7));
    });
}

PHYSICS_BUILTIN(physics_joint_revolute_create)
{
    CreateJoint(result, "physics_joint_revolute_create:", self, other, args, [args](const JointEnds& e) {
        return PhysicsJoint_CreateRevolute(e.world, e.a, e.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                           B(args, 6), F(args, 7), F(args, 8), B(args, 9), B(args, 10));
    });
}

PHYSICS_BUILTIN(physics_joint_prismatic_create)
{
    CreateJoint(result, "physics_joint_prismatic_create:", self, other, args, [args](const JointEnds& e) {
        // The highest argument read is number 12, so the row in the table must ask for 13. The
        // same tie holds for each create builtin: reading one more argument here means raising the
        // count there.
        return PhysicsJoint_CreatePrismatic(e.world, e.a, e.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                            F(args, 6), F(args, 7), B(args, 8), F(args, 9), F(args, 10), B(args, 11),
                                            B(args, 12));
    });
}

PHYSICS_BUILTIN(physics_joint_pulley_create)
{
    CreateJoint(result, "physics_joint_pulley_create:", self, other, args, [args](const JointEnds& e) {
        return PhysicsJoint_CreatePulley(e.world, e.a, e.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                                         F(args, 7), F(args, 8), F(args, 9), F(args, 10), B(args, 11));
    });
}

PHYSICS_BUILTIN(physics_joint_wheel_create)
{
    CreateJoint(result, "physics_joint_wheel_create:", self, other, args, [args](const JointEnds& e) {
        return PhysicsJoint_CreateWheel(e.world, e.a, e.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), B(args, 6),
                                        F(args, 7), F(args, 8), F(args, 9), F(args, 10), B(args, 11));
    });
}

PHYSICS_BUILTIN(physics_joint_gear_create)
{
    const auto gear = [args](const JointEnds& e) {
        // The own value is argument 4, since 2 and 3 are the joint ids that Ends has already
        // turned into records.
        return PhysicsJoint_CreateGear(e.world, e.a, e.b, e.joint1, e.joint2, F(args, 4));
    };
    // The final true makes Ends look up and check both joints; without it the two records would
    // still be null here.
    CreateJoint(result, "physics_joint_gear_create:", self, other, args, gear, true);
}

PHYSICS_BUILTIN(physics_joint_weld_create)
{
    CreateJoint(result, "physics_joint_weld_create:", self, other, args, [args](const JointEnds& e) {
        return PhysicsJoint_CreateWeld(e.world, e.a, e.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                                       B(args, 7));
    });
}

PHYSICS_BUILTIN(physics_joint_friction_create)
{
    CreateJoint(result, "physics_joint_friction_create:", self, other, args, [args](const JointEnds& e) {
        return PhysicsJoint_CreateFriction(e.world, e.a, e.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                           B(args, 6));
    });
}

PHYSICS_BUILTIN(physics_joint_enable_motor)
{
    if (PhysicsJointRecord* record = Joint(args)) PhysicsJoint_EnableMotor(record, Arg_GetBool(args, 1));
}

PHYSICS_BUILTIN(physics_joint_get_value)
{
    // Argument 1 selects which quantity of the joint is read. An unknown joint is reported and
    // leaves the result untouched.
    if (PhysicsJointRecord* record = Joint(args))
        ScriptValue_SetReal(result, PhysicsJoint_GetValue(record, Arg_GetInt32(args, 1)));
}

PHYSICS_BUILTIN(physics_joint_set_value)
{
    // The selector is an integer, while the new value is read as a real and not narrowed to float
    // here.
    if (PhysicsJointRecord* record = Joint(args))
        PhysicsJoint_SetValue(record, Arg_GetInt32(args, 1), Arg_GetReal(args, 2));
}

PHYSICS_BUILTIN(physics_joint_delete)
{
    // The world is needed only as a condition. The id is not looked up through Joint(), so this
    // builtin does not itself report an unknown one.
    if (World()) PhysicsJoint_Delete(Arg_GetInt32(args, 0));
}

// ---- the registrar ----

const PhysicsRegistration kPhysicsBuiltins[] = {
    PHYSICS_ROW(physics_world_create, 1),
    PHYSICS_ROW(physics_world_gravity, 2),
    PHYSICS_ROW(physics_world_update_speed, 1),
    PHYSICS_ROW(physics_world_update_iterations, 1),
    PHYSICS_ROW(physics_world_draw_debug, 1),
    PHYSICS_ROW(physics_pause_enable, 1),
    PHYSICS_ROW(physics_fixture_create, 0),
    PHYSICS_ROW(physics_fixture_set_kinematic, 1),
    PHYSICS_ROW(physics_fixture_set_awake, 2),
    PHYSICS_ROW(physics_fixture_set_density, 2),
    PHYSICS_ROW(physics_fixture_set_restitution, 2),
    PHYSICS_ROW(physics_fixture_set_friction, 2),
    PHYSICS_ROW(physics_fixture_set_collision_group, 2),
    PHYSICS_ROW(physics_fixture_set_sensor, 2),
    PHYSICS_ROW(physics_fixture_set_linear_damping, 2),
    PHYSICS_ROW(physics_fixture_set_angular_damping, 2),
    PHYSICS_ROW(physics_fixture_set_circle_shape, 2),
    PHYSICS_ROW(physics_fixture_set_box_shape, 3),
    PHYSICS_ROW(physics_fixture_set_edge_shape, 5),
    PHYSICS_ROW(physics_fixture_set_polygon_shape, 1),
    PHYSICS_ROW(physics_fixture_set_chain_shape, 2),
    PHYSICS_ROW(physics_fixture_add_point, 3),
    PHYSICS_ROW(physics_fixture_bind, 2),
    PHYSICS_ROW(physics_fixture_bind_ext, 4),
    PHYSICS_ROW(physics_fixture_delete, 1),
    PHYSICS_ROW(physics_apply_force, 4),
    PHYSICS_ROW(physics_apply_impulse, 4),
    PHYSICS_ROW(physics_apply_angular_impulse, 1),
    PHYSICS_ROW(physics_apply_local_force, 4),
    PHYSICS_ROW(physics_apply_local_impulse, 4),
    PHYSICS_ROW(physics_apply_torque, 1),
    PHYSICS_ROW(physics_mass_properties, 4),
    PHYSICS_ROW(physics_draw_debug, 0),
    PHYSICS_ROW(physics_test_overlap, 4),
    PHYSICS_ROW(physics_remove_fixture, 2),
    PHYSICS_ROW(physics_get_friction, 1),
    PHYSICS_ROW(physics_get_density, 1),
    PHYSICS_ROW(physics_get_restitution, 1),
    PHYSICS_ROW(physics_set_friction, 2),
    PHYSICS_ROW(physics_set_density, 2),
    PHYSICS_ROW(physics_set_restitution, 2),
    PHYSICS_ROW(physics_joint_distance_create, 7),
    PHYSICS_ROW(physics_joint_rope_create, 8),
    PHYSICS_ROW(physics_joint_revolute_create, 11),
    PHYSICS_ROW(physics_joint_prismatic_create, 13),
    PHYSICS_ROW(physics_joint_pulley_create, 12),
    PHYSICS_ROW(physics_joint_wheel_create, 12),
    PHYSICS_ROW(physics_joint_gear_create, 5),
    PHYSICS_ROW(physics_joint_weld_create, 8),
    PHYSICS_ROW(physics_joint_friction_create, 7),
    PHYSICS_ROW(physics_joint_enable_motor, 2),
    PHYSICS_ROW(physics_joint_get_value, 2),
    PHYSICS_ROW(physics_joint_set_value, 3),
    PHYSICS_ROW(physics_joint_delete, 1),
};
} // namespace

bool PhysicsArgs_Enough(int32_t argc, int32_t count)
{
    // Surplus arguments are accepted; only a shortage stops the builtin, before it could read past
    // the end of args.
    if (argc >= count) return true;
    // The name may be null, which std::string must not be given, so an empty text stands in for
    // it. The joined string lives until Report has returned.
    Report((std::string(g_pFunctionName ? g_pFunctionName : "") + "() - wrong number of arguments").c_str());
    return false;
}

void PhysicsArgs_Register(const PhysicsRegistration* rows, size_t count)
{
    // The count stored here is the one the script engine is told. The count checked at each call
    // is built into the implementation by the row macro, and PHYSICS_ROW_READING lets the two
    // differ.
    for (size_t i = 0; i < count; i++) Function_Add(rows[i].name, rows[i].implementation, rows[i].argumentCount);
}

void Function_RegisterPhysics()
{
    // The array overload works out the number of rows, so a new builtin needs only its row. The
    // particle builtins must come second to keep the order of the family.
    PhysicsArgs_Register(kPhysicsBuiltins);
    Function_RegisterPhysicsParticles();
}
