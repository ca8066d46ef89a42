// Joints through their builtins: ids, the instance arguments and their messages, the
// value codes of every kind in pixels and degrees, springs from frequency and damping
// ratio, the rope, gears, and joints that go with their bodies.
#include "Files/Physics/PhysicsJoint.h"

#include "tests/Files/Physics/PhysicsRoom.h"

#include <box2d/b2_distance_joint.h>
#include <box2d/b2_joint.h>

#include <cmath>

namespace {

// Start has to run first, since the helpers read a and b. Both boxes have density and so can move,
// and without gravity they stay where they are until a joint or a test moves them.
class PhysicsJointTest : public PhysicsTest {
public:
    // Two boxes 100 pixels apart at 0.1 metres per pixel, no gravity.
    void Start()
    {
        ASSERT_TRUE(Load({Obj("objA"), Obj("objB")}, 0.1f, 60, {}, 0));
        a = world.Create(0, 100, 100);
        b = world.Create(1, 200, 100);
        Bind(a, Box(5, 5, 1));
        Bind(b, Box(5, 5, 1));
    }
    // Puts the ids of a and b before the given arguments, as the joint builtins used here take the
    // two instances first. Returns the new joint's id, or -1 when the joint was refused.
    int32_t Make(const char* builtin, std::vector<TestValue> args)
    {
        std::vector<TestValue> all = {::Real(a->m_id), ::Real(b->m_id)};
        all.insert(all.end(), args.begin(), args.end());
        return int32_t(CallReal(a, builtin, std::move(all)));
    }
    // Anchored at both centres, so the joint is 100 pixels, or 10 metres, long.
    int32_t Distance() { return Make("physics_joint_distance_create", {::Real(100), ::Real(100), ::Real(200), ::Real(100), ::Real(0)}); }
    // A hinge midway between the boxes. After the anchor come the limits in degrees and their
    // switch, then the motor's torque of 10, its speed of 2 and its switch, and last the collision
    // flag. The value codes read several of these back.
    int32_t Revolute(double lower = -45, double upper = 45)
    {
        return Make("physics_joint_revolute_create", {::Real(150), ::Real(100), ::Real(lower), ::Real(upper), ::Real(1),
                                                      ::Real(10), ::Real(2), ::Real(1), ::Real(0)});
    }
    double Value(int32_t joint, int32_t code) { return CallReal(nullptr, "physics_joint_get_value", {::Real(joint), ::Real(code)}); }
    void SetValue(int32_t joint, int32_t code, double v)
    {
        Call(nullptr, "physics_joint_set_value", {::Real(joint), ::Real(code), ::Real(v)});
    }

    CInstance* a = nullptr;
    CInstance* b = nullptr;
};

// As with fixtures, a deleted id is not given out again and deleting it twice is silent. Reading a
// value of a missing joint does report, and returns undefined rather than 0, so it can't be
// mistaken for a real value.
TEST_F(PhysicsJointTest, IdsCountFromOneAndAreNeverReused)
{
    Start();
    EXPECT_EQ(Distance(), 1);
    Call(nullptr, "physics_joint_delete", {::Real(1)});
    EXPECT_EQ(Distance(), 2);
    Call(nullptr, "physics_joint_delete", {::Real(1)}); // gone: silent
    EXPECT_TRUE(NoReport());
    TestValue unknown = Call(nullptr, "physics_joint_get_value", {::Real(1), ::Real(0)});
    EXPECT_TRUE(TakeReport("A joint does not exist"));
    EXPECT_EQ(ScriptValue_Kind(&unknown), VALUE_UNDEFINED);

    CPhysicsWorld* saved = World();
    Run_Room->m_physicsWorld = nullptr;
    // Without a world in the current room delete refuses before it touches the joint, so joint 2
    // is still found afterwards.
    Call(nullptr, "physics_joint_delete", {::Real(2)});
    EXPECT_TRUE(TakeReport("The current room does not have a physics world representation"));
    Run_Room->m_physicsWorld = saved;
    EXPECT_NE(PhysicsJoint_Find(2), nullptr);
}

TEST_F(PhysicsJointTest, InstanceArgumentsAndTheirMessages)
{
    Start();
    CInstance* bare = world.Create(1, 0, 0); // objB's third instance has no body
    EXPECT_EQ(CallReal(a, "physics_joint_weld_create", {::Real(123456), ::Real(b->m_id), ::Real(0), ::Real(0), ::Real(0),
                                                        ::Real(0), ::Real(0), ::Real(0)}),
              -1);
    EXPECT_TRUE(TakeReport("Unable to find instance: 123456"));
    // An instance argument of -1 means the calling instance, here a, which has a body. The report
    // is therefore about the bodiless second one.
    EXPECT_EQ(CallReal(a, "physics_joint_distance_create", {::Real(-1), ::Real(bare->m_id), ::Real(0), ::Real(0),
                                                            ::Real(0), ::Real(0), ::Real(0)}),
              -1);
    EXPECT_TRUE(TakeReport("physics_joint_distance_create: An instance does not have an associated physics "
                           "representation"));
    EXPECT_EQ(CallReal(a, "physics_joint_rope_create", {::Real(-1), ::Real(bare->m_id), ::Real(0), ::Real(0), ::Real(0),
                                                        ::Real(0), ::Real(1), ::Real(0)}),
              -1);
    EXPECT_TRUE(TakeReport("physics_rope_distance_create: An instance"));
    // Object indexes name their first instance; a joint needs two bodies.
    Physics_SetAssertHandler();
    // Object 0 resolves to its first instance, a, and -1 is a as well, so both ends would be the
    // same body. The library asserts on that and the builtin returns -1.
    EXPECT_EQ(CallReal(a, "physics_joint_distance_create",
                       {::Real(0), ::Real(-1), ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0)}),
              -1);
    EXPECT_TRUE(TakeReport("def->bodyA != def->bodyB "));
    // The joint gets id 1: the failed attempts above used up no ids.
    EXPECT_EQ(CallReal(a, "physics_joint_distance_create",
                       {::Real(0), ::Real(1), ::Real(100), ::Real(100), ::Real(200), ::Real(100), ::Real(0)}),
              1);
}

// Codes 0 and 2 are the x of the two anchors and 15 is the length. Reading and writing use
// different units: 5 is written as metres and reads back as 50 pixels, so writing back a value
// just read would make the joint ten times longer at this scale.
TEST_F(PhysicsJointTest, DistanceLengthReadsInPixelsAndIsWrittenInMetres)
{
    Start();
    const int32_t j = Distance();
    EXPECT_NEAR(Value(j, 15), 100, 1e-3);
    EXPECT_NEAR(Value(j, 0), 100, 1e-3);
    EXPECT_NEAR(Value(j, 2), 200, 1e-3);
    SetValue(j, 15, 5);
    EXPECT_NEAR(Value(j, 15), 50, 1e-3);
    // Rigid at its new length: the bodies are pulled together.
    Frames(60);
    EXPECT_NEAR(b->m_x - a->m_x, 50, 0.5);
}

// Without a frequency the joint is rigid: no stiffness, and equal minimum and maximum lengths. A
// frequency has to open that range too, because a spring held at one length could not swing.
TEST_F(PhysicsJointTest, SpringsComeFromFrequencyAndDampingRatio)
{
    Start();
    const int32_t j = Distance();
    auto* joint = static_cast<b2DistanceJoint*>(PhysicsJoint_Find(j)->joint);
    EXPECT_EQ(joint->GetStiffness(), 0);
    EXPECT_EQ(joint->GetMinLength(), joint->GetMaxLength());
    SetValue(j, 18, 2);
    SetValue(j, 17, 0.5);
    EXPECT_FLOAT_EQ(float(Value(j, 18)), 2);
    EXPECT_FLOAT_EQ(float(Value(j, 17)), 0.5f);
    // Two bodies of one mass m: the spring's mass m / 2 at 2 Hz.
    const float mass = a->m_physicsObject->m_body->GetMass() / 2, omega = 2 * 3.14159265f * 2;
    EXPECT_NEAR(joint->GetStiffness(), mass * omega * omega, 1e-3);
    EXPECT_NEAR(joint->GetDamping(), 2 * mass * 0.5f * omega, 1e-3);
    EXPECT_LT(joint->GetMinLength(), joint->GetMaxLength());
    // A frequency of 0 must also close the length range again. With the stiffness gone but the
    // range still open, nothing would hold the bodies at their distance.
    SetValue(j, 18, 0);
    EXPECT_EQ(joint->GetStiffness(), 0);
    EXPECT_EQ(joint->GetMinLength(), joint->GetMaxLength());

    const int32_t weld = Make("physics_joint_weld_create",
                              {::Real(150), ::Real(100), ::Real(90), ::Real(3), ::Real(0.25), ::Real(0)});
    // The weld was made at 90 degrees and code 8 gives its angle as -pi/2: in radians and with the
    // opposite sign.
    EXPECT_NEAR(Value(weld, 8), -3.1415927 / 2, 1e-6);
    EXPECT_FLOAT_EQ(float(Value(weld, 18)), 3);
    EXPECT_FLOAT_EQ(float(Value(weld, 17)), 0.25f);
}

TEST_F(PhysicsJointTest, ValueCodesApplyToTheirKindsOnly)
{
    Start();
    // All seven joints tie the same two boxes together. The test runs no frame, so they never pull
    // against each other and the values stay as they were created.
    const int32_t distance = Distance();
    const int32_t revolute = Revolute();
    const int32_t prismatic = Make("physics_joint_prismatic_create",
                                   {::Real(150), ::Real(100), ::Real(1), ::Real(0), ::Real(-10), ::Real(10), ::Real(1),
                                    ::Real(7), ::Real(3), ::Real(1), ::Real(0)});
    const int32_t wheel = Make("physics_joint_wheel_create", {::Real(150), ::Real(100), ::Real(0), ::Real(1), ::Real(1),
                                                              ::Real(6), ::Real(4), ::Real(0), ::Real(0), ::Real(0)});
    const int32_t friction = Make("physics_joint_friction_create",
                                  {::Real(150), ::Real(100), ::Real(8), ::Real(9), ::Real(0)});
    const int32_t rope =
        Make("physics_joint_rope_create",
             {::Real(100), ::Real(100), ::Real(200), ::Real(100), ::Real(150), ::Real(0)});
    const int32_t pulley = Make("physics_joint_pulley_create",
                                {::Real(100), ::Real(0), ::Real(200), ::Real(0), ::Real(0), ::Real(0), ::Real(0),
                                 ::Real(0), ::Real(1), ::Real(0)});
    // A code that does not belong to the joint's kind reads 0 without a report, and so do unknown
    // codes such as 99 and -1. Motor strength has two codes: 10 for the revolute and wheel joints,
    // 14 for the prismatic one. The pulley's ground points lie at y = 0 above boxes at y = 100, so
    // both its sides are 100 pixels long.
    struct Case {
        int32_t joint;
        int32_t code;
        double expected;
    } cases[] = {
        {revolute, 7, 2},        {prismatic, 7, 3},      {wheel, 7, 4},           {distance, 7, 0},
        {revolute, 8, 0},        {revolute, 10, 10},     {wheel, 10, 6},          {prismatic, 10, 0},
        {prismatic, 11, 0},      {prismatic, 14, 7},     {revolute, 14, 0},       {revolute, 19, -45},
        {revolute, 20, 45},      {revolute, 21, 1},      {friction, 23, 9},       {friction, 24, 8},
        {rope, 22, 150},         {rope, 15, 0},          {distance, 22, 0},       {pulley, 15, 100},
        {pulley, 16, 100},       {friction, 17, 0},      {distance, 99, 0},       {distance, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Value(c.joint, c.code), c.expected, 1e-3) << "joint " << c.joint << " code " << c.code;
    // A wheel's joint speed is body B's turning against body A's, in radians per second.
    a->m_physicsObject->m_body->SetAngularVelocity(1);
    b->m_physicsObject->m_body->SetAngularVelocity(3);
    EXPECT_NEAR(Value(wheel, 12), 2, 1e-5);

    // Writing one limit keeps the other: the upper one stays at 45. The limit switch is a flag,
    // and 0.4 counts as off.
    SetValue(revolute, 19, -30);
    SetValue(revolute, 21, 0.4);
    EXPECT_NEAR(Value(revolute, 19), -30, 1e-4);
    EXPECT_NEAR(Value(revolute, 20), 45, 1e-4);
    EXPECT_EQ(Value(revolute, 21), 0);
    SetValue(rope, 22, 10); // metres
    EXPECT_NEAR(Value(rope, 22), 100, 1e-3);
    SetValue(distance, 7, 5); // not a motor: nothing
    EXPECT_EQ(Value(distance, 7), 0);
    SetValue(prismatic, 14, 11);
    EXPECT_EQ(Value(prismatic, 14), 11);
    // Limits the library would refuse.
    Physics_SetAssertHandler();
    // A lower limit of 90 would pass the upper one of 45. The write is refused as a whole and the
    // lower limit stays at -30. Creating a hinge with its limits swapped fails likewise, with -1.
    SetValue(revolute, 19, 90);
    EXPECT_TRUE(TakeReport("lower <= upper "));
    EXPECT_NEAR(Value(revolute, 19), -30, 1e-4);
    EXPECT_EQ(Revolute(45, -45), -1);
    EXPECT_TRUE(TakeReport("m_lowerAngle <= m_upperAngle "));
}

TEST_F(PhysicsJointTest, GearsJoinRevoluteAndPrismaticJointsOnly)
{
    Start();
    // Density 0 makes this body static. It comes first in both hinges because Box2D's gear turns
    // the second body of each joint, and those must be the ones that can move.
    CInstance* ground = world.Create(0, 150, 300);
    Bind(ground, Box(5, 5, 0));
    const int32_t hingeA = int32_t(CallReal(a, "physics_joint_revolute_create",
                                            {::Real(ground->m_id), ::Real(a->m_id), ::Real(100), ::Real(100), ::Real(0),
                                             ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0)}));
    const int32_t hingeB = int32_t(CallReal(a, "physics_joint_revolute_create",
                                            {::Real(ground->m_id), ::Real(b->m_id), ::Real(200), ::Real(100), ::Real(0),
                                             ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0)}));
    const int32_t distance = Distance();
    // A joint of the wrong kind gives -1 without a report, while an id that does not exist is
    // reported.
    EXPECT_EQ(Make("physics_joint_gear_create", {::Real(hingeA), ::Real(distance), ::Real(1)}), -1);
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(Make("physics_joint_gear_create", {::Real(hingeA), ::Real(77), ::Real(1)}), -1);
    EXPECT_TRUE(TakeReport("A joint does not exist"));
    const int32_t gear = Make("physics_joint_gear_create", {::Real(hingeA), ::Real(hingeB), ::Real(2)});
    EXPECT_GT(gear, 0);
    // A gear holds its joints: deleting one takes the gear with it.
    Call(nullptr, "physics_joint_delete", {::Real(hingeA)});
    EXPECT_EQ(PhysicsJoint_Find(gear), nullptr);
    EXPECT_NE(PhysicsJoint_Find(hingeB), nullptr);
    // Steps the world after the deletion: a gear left in it would still use the freed hinge here.
    Frames(2);
}

TEST_F(PhysicsJointTest, JointsGoWithTheirBodies)
{
    Start();
    const int32_t j = Distance();
    const int32_t r = Revolute();
    Instance_Destroy(b);
    // Destroying the instance only marks its body for removal; the body leaves the world with the
    // next frame, and the joints tied to it go then. Their ids must stop resolving too, or the
    // calls below would reach freed joints.
    Frames(1);
    Call(nullptr, "physics_joint_set_value", {::Real(j), ::Real(15), ::Real(1)});
    EXPECT_TRUE(TakeReport("A joint does not exist"));
    Call(nullptr, "physics_joint_enable_motor", {::Real(r), ::Real(1)});
    EXPECT_TRUE(TakeReport("A joint does not exist"));
    EXPECT_EQ(World()->m_world->GetJointCount(), 0);
}

TEST_F(PhysicsJointTest, AJointLeavesItsOwnWorldWhateverTheCurrentRoomsIs)
{
    Start();
    const int32_t j = Distance();
    CPhysicsWorld* own = World();
    CPhysicsWorld elsewhere(0.1f, 60);
    // The current room now has a world, so delete goes ahead, but the joint is not in it. It has
    // to be removed from the world it was made in.
    Run_Room->m_physicsWorld = &elsewhere;
    Call(nullptr, "physics_joint_delete", {::Real(j)});
    // The room's world must be put back before the test returns, since elsewhere is a local and
    // ends with it.
    Run_Room->m_physicsWorld = own;
    EXPECT_EQ(PhysicsJoint_Find(j), nullptr);
    EXPECT_EQ(own->m_world->GetJointCount(), 0);
    EXPECT_EQ(elsewhere.m_world->GetJointCount(), 0);
}

TEST_F(PhysicsJointTest, AWorldThatEndsTakesItsBodiesAndJointsWithIt)
{
    Start();
    const int32_t j = Distance();
    // Not the current room's world any more when it ends.
    CPhysicsWorld* ending = World();
    // Cleared first, so the world's end can't rely on finding itself through the room, and the
    // room is not left pointing at freed memory.
    Run_Room->m_physicsWorld = nullptr;
    delete ending;
    // The instances outlive the world. Their pointers must be cleared and the joint's id
    // forgotten, or later calls would follow them into freed bodies.
    EXPECT_EQ(a->m_physicsObject, nullptr);
    EXPECT_EQ(b->m_physicsObject, nullptr);
    EXPECT_EQ(PhysicsJoint_Find(j), nullptr);
}

} // namespace
