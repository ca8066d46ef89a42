// The phy_ variables on real bodies: units by the world's scale and the room's speed, the
// body's flags, undefined without a body or world, and the setters' two preconditions.
#include "tests/Files/Physics/PhysicsRoom.h"

#include <cmath>

namespace {

bool IsUndefined(const TestValue& v) { return ScriptValue_Kind(&v) == VALUE_UNDEFINED; }

TEST_F(PhysicsTest, VariablesReadTheBodyInPixelsPerSecondAndPerStep)
{
    // The world has 0.1 physics units per pixel and the room runs 30 steps per second; the numbers
    // below follow from these two.
    ASSERT_TRUE(Load({Obj("objBox")}, 0.1f, 30, {}, 0));
    CInstance* box = world.Create(0, 100, 50);
    Bind(box, Box(8, 8, 1));
    // 3 units per second / 0.1 = 30 pixels per second, and 30 / 30 steps = 1 pixel per step. The
    // phy_linear_velocity names use the first unit, the phy_speed names the second.
    box->m_physicsObject->m_body->SetLinearVelocity(b2Vec2(3, 0));
    EXPECT_NEAR(Get(box, "phy_linear_velocity_x").real, 30, 1e-4);
    EXPECT_NEAR(Get(box, "phy_speed_x").real, 1, 1e-6);
    EXPECT_NEAR(Get(box, "phy_speed").real, 1, 1e-6);
    EXPECT_NEAR(Get(box, "phy_position_x").real, 100, 1e-4);
    EXPECT_NEAR(Get(box, "phy_com_y").real, 50, 1e-4);
    EXPECT_EQ(Get(box, "phy_dynamic").real, 1);
    EXPECT_EQ(Get(box, "phy_kinematic").real, 0);
    // Box takes half sizes: 8 pixels each way make a side of 16, or 1.6 units, and at density 1
    // the mass equals the area.
    EXPECT_FLOAT_EQ(float(Get(box, "phy_mass").real), 1.6f * 1.6f);
    EXPECT_GT(Get(box, "phy_inertia").real, 0);
    EXPECT_EQ(Get(box, "phy_active").real, 1);

    // The setter runs the conversion backwards: 2 pixels per step * 30 * 0.1 = 6 units per second.
    ASSERT_TRUE(Set(box, "phy_speed_x", 2));
    EXPECT_NEAR(box->m_physicsObject->m_body->GetLinearVelocity().x, 6, 1e-5);
    ASSERT_TRUE(Set(box, "phy_rotation", 90));
    EXPECT_NEAR(Get(box, "phy_rotation").real, 90, 1e-4);
    ASSERT_TRUE(Set(box, "phy_position_y", 80));
    EXPECT_NEAR(box->m_physicsObject->m_body->GetPosition().y, 8, 1e-5);
    // The previous position is filled in by a step, so a frame has to pass before the written 80
    // can show up there.
    Frames(1);
    EXPECT_NEAR(Get(box, "phy_position_yprevious").real, 80, 1e-4);
    // Any value above one half switches the flag on, and the getter gives back a plain 1 instead
    // of the 0.6 written.
    ASSERT_TRUE(Set(box, "phy_bullet", 0.6));
    EXPECT_EQ(Get(box, "phy_bullet").real, 1);
    ASSERT_TRUE(Set(box, "phy_fixed_rotation", 1));
    EXPECT_EQ(Get(box, "phy_fixed_rotation").real, 1);
    ASSERT_TRUE(Set(box, "phy_linear_damping", 0.25));
    EXPECT_FLOAT_EQ(float(Get(box, "phy_linear_damping").real), 0.25f);
}

TEST_F(PhysicsTest, SleepingAndWaking)
{
    ASSERT_TRUE(Load({Obj("objBox", {1}), Obj("objFloor", {0})}));
    CInstance* floor = world.Create(1, 100, 200);
    Bind(floor, Box(50, 10, 0));
    CInstance* box = world.Create(0, 100, 175);
    Bind(box, Box(10, 10, 1));
    // The box starts 5 pixels above the floor: its bottom is at 175 + 10 = 185 and the floor's top
    // at 200 - 10 = 190. The frames let it land and then lie still long enough for Box2D to put it
    // to sleep.
    Frames(120);
    EXPECT_EQ(Get(box, "phy_sleeping").real, 1);
    // Writing a velocity wakes the body even when the value is 0 and changes nothing.
    ASSERT_TRUE(Set(box, "phy_angular_velocity", 0));
    EXPECT_EQ(Get(box, "phy_sleeping").real, 0);
    // A static body made to move becomes kinematic.
    ASSERT_TRUE(Set(floor, "phy_linear_velocity_x", 0));
    EXPECT_EQ(Get(floor, "phy_kinematic").real, 0);
    // Box2D ignores a velocity set on a static body, so the type has to change first for the 5 to
    // be kept. A write of 0, as above, leaves the body static.
    ASSERT_TRUE(Set(floor, "phy_linear_velocity_x", 5));
    EXPECT_EQ(Get(floor, "phy_kinematic").real, 1);
    EXPECT_NEAR(Get(floor, "phy_linear_velocity_x").real, 5, 1e-4);
}

TEST_F(PhysicsTest, WithoutABodyOrAWorld)
{
    ASSERT_TRUE(Load({Obj("objPlain"), Obj("objBox")}));
    CInstance* plain = world.Create(0, 0, 0);
    for (const char* name : {"phy_rotation", "phy_position_x", "phy_mass", "phy_speed", "phy_sleeping",
                             "phy_position_xprevious"})
        EXPECT_TRUE(IsUndefined(Get(plain, name))) << name;
    // The exception among the getters: without a body the number of collision points is 0, not
    // undefined.
    EXPECT_EQ(Get(plain, "phy_collision_points").real, 0);

    RaisedErrors raised;
    EXPECT_FALSE(Set(plain, "phy_rotation", 1));
    EXPECT_EQ(raised.Take(), "Can not set the physics property for object \"objPlain\", as physics have not been "
                             "enabled for this object.");

    CInstance* box = world.Create(1, 0, 0);
    Bind(box, Box(4, 4, 1));
    CPhysicsWorld* saved = World();
    // Takes the world away while the body still exists, to tell the two preconditions apart. The
    // pointer is put back at the end, and only EXPECTs stand in between, so that line is always
    // reached.
    Run_Room->m_physicsWorld = nullptr;
    EXPECT_FALSE(Set(box, "phy_position_x", 1));
    EXPECT_EQ(raised.Take(), "Can not set any physics properties as physics has not been in this room.");
    // Positions need the world for its scale, so they become undefined even though the body is
    // there.
    EXPECT_TRUE(IsUndefined(Get(box, "phy_position_x")));
    EXPECT_TRUE(IsUndefined(Get(box, "phy_collision_points")));
    EXPECT_FALSE(IsUndefined(Get(box, "phy_rotation"))); // needs only the body
    EXPECT_TRUE(Set(box, "phy_rotation", 10));
    Run_Room->m_physicsWorld = saved;
}

} // namespace
