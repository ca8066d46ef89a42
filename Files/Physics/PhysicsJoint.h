// Joints made by scripts: one global table by id, the creation of each kind from two
// instances' bodies in pixels and degrees, and the value codes read and written.
#pragma once

#include <cstdint>
#include <vector>

class b2Joint;
struct b2JointDef;
class CPhysicsObject;
class CPhysicsWorld;

// The library's kind numbers that the value codes test; the rope is ours (the library
// makes it as a distance joint with a free length up to its maximum).
enum : int32_t {
    PHYSICS_JOINT_REVOLUTE = 1,
    PHYSICS_JOINT_PRISMATIC = 2,
    PHYSICS_JOINT_DISTANCE = 3,
    PHYSICS_JOINT_PULLEY = 4,
    PHYSICS_JOINT_GEAR = 6,
    PHYSICS_JOINT_WHEEL = 7,
    PHYSICS_JOINT_WELD = 8,
    PHYSICS_JOINT_FRICTION = 9,
    PHYSICS_JOINT_ROPE = 10,
};

struct PhysicsJointRecord {
    CPhysicsWorld* world;
    b2Joint* joint;
    int32_t id;
    int32_t kind;
    // The library takes stiffness and damping; scripts give these, from which they are made.
    float frequency = 0;
    float dampingRatio = 0;
    // Gears built on this joint (they go first when it goes), and for a gear its two joints.
    std::vector<int32_t> gears;
    int32_t gearOf[2] = {0, 0};
};

// Makes the joint and enters it with the next id (the first is 1).
PhysicsJointRecord* PhysicsJoint_Add(CPhysicsWorld* world, const b2JointDef* definition, int32_t kind);
PhysicsJointRecord* PhysicsJoint_Find(int32_t id);
PhysicsJointRecord* PhysicsJoint_FindByLibraryJoint(const b2Joint* joint);
// The joint (and the gears built on it) leaves its world and the table; false for an id
// that is not there.
bool PhysicsJoint_Delete(int32_t id);
// PhysicsJoint_Delete of a library joint (a body is going).
void PhysicsJoint_DeleteLibraryJoint(CPhysicsWorld* world, b2Joint* joint);
// Only the record goes: the library joint ends with its world.
void PhysicsJoint_Forget(const b2Joint* joint);
void PhysicsJoint_FreeAll();

double PhysicsJoint_GetValue(const PhysicsJointRecord* record, int32_t code);
void PhysicsJoint_SetValue(PhysicsJointRecord* record, int32_t code, double value);
void PhysicsJoint_EnableMotor(PhysicsJointRecord* record, bool enable);

// ---- creation: pixels (room positions), degrees; the new id or -1 ----

int32_t PhysicsJoint_CreateDistance(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                    float x2, float y2, bool collide);
int32_t PhysicsJoint_CreateRope(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                float x2, float y2, float maxLength, bool collide);
int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float lowerAngle, float upperAngle, bool limit, float maxMotorTorque,
                                    float motorSpeed, bool motor, bool collide);
int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                     float axisX, float axisY, float lower, float upper, bool limit,
                                     float maxMotorForce, float motorSpeed, bool motor, bool collide);
// Local anchors in metres, as scripts give them.
int32_t PhysicsJoint_CreatePulley(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float groundX1,
                                  float groundY1, float groundX2, float groundY2, float localX1, float localY1,
                                  float localX2, float localY2, float ratio, bool collide);
int32_t PhysicsJoint_CreateWheel(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                 float axisX, float axisY, bool motor, float maxMotorTorque, float motorSpeed,
                                 float frequency, float dampingRatio, bool collide);
// Both joints must be revolute or prismatic.
int32_t PhysicsJoint_CreateGear(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, PhysicsJointRecord* joint1,
                                PhysicsJointRecord* joint2, float ratio);
int32_t PhysicsJoint_CreateWeld(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                float referenceAngle, float frequency, float dampingRatio, bool collide);
int32_t PhysicsJoint_CreateFriction(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float maxForce, float maxTorque, bool collide);
