// The physics world on a writer-made room: the sub-step schedule, gravity and waking,
// the world builtins, pausing with paths still moving, the offset kept by the copy back,
// and a box falling to rest on a floor exactly where the library puts it.
#include "Files/Path/Path.h"
#include "Files/Physics/PhysicsFixture_Class.h"

#include "tests/Files/Physics/PhysicsRoom.h"

#include <box2d/b2_polygon_shape.h>

#include <cmath>

namespace {

TEST_F(PhysicsTest, SubStepsDivideTheFrameAtTheUpdateSpeed)
{
    // Linear damping c shrinks a velocity by 1 / (1 + c h) in each step of h seconds, so
    // the velocity after one frame tells the steps apart.
    struct Case {
        int32_t updateSpeed;
        double factor;
    } cases[] = {
        {60, 1 / (1 + 60.0 / 60)},                                 // one step of 1/60 s
        {120, 1 / ((1 + 60.0 / 120) * (1 + 60.0 / 120))},          // two of 1/120 s
        {90, 1 / ((1 + 60.0 / 90) * (1 + 60.0 * 0.5 / 90))},       // 1/90 s, then 0.5/90 s
        {30, 1 / (1 + 60.0 * 0.5 / 30)},                           // one of 1/60 s
        {0, 1},                                                    // no step at all
    };
    ASSERT_TRUE(Load({Obj("objBox")}, 1.0f, 60, {}, 0));
    for (const Case& c : cases) {
        CInstance* box = world.Create(0, 100, 100);
        const int32_t fixture = Box(8, 8, 1);
        Call(nullptr, "physics_fixture_set_linear_damping", {Real(fixture), Real(60)});
        ASSERT_EQ(Bind(box, fixture), 0);
        World()->m_updateSpeed = c.updateSpeed;
        ASSERT_TRUE(Set(box, "phy_linear_velocity_x", 10));
        Frames(1);
        EXPECT_NEAR(Get(box, "phy_linear_velocity_x").real, 10 * c.factor, 1e-4) << c.updateSpeed;
        Instance_Destroy(box);
        Frames(1);
    }
}

TEST_F(PhysicsTest, GravityWakesSleepingDynamicBodiesUnlessItIsZero)
{
    ASSERT_TRUE(Load({Obj("objBox")}));
    CInstance* box = world.Create(0, 100, 100);
    ASSERT_EQ(Bind(box, Box(8, 8, 1)), 0);
    b2Body* body = box->m_physicsObject->m_body;
    body->SetAwake(false);
    Call(nullptr, "physics_world_gravity", {Real(0), Real(0)});
    EXPECT_FALSE(body->IsAwake());
    EXPECT_EQ(Get(box, "phy_sleeping").real, 1);
    Call(nullptr, "physics_world_gravity", {Real(0), Real(5)});
    EXPECT_TRUE(body->IsAwake());
    EXPECT_EQ(World()->m_world->GetGravity().y, 5);
}

TEST_F(PhysicsTest, WorldCreateTwiceChangesOnlyScaleAndSpeed)
{
    datafile::Room plain;
    ASSERT_TRUE(world.Load({Obj("objBox")}, 17, {plain}));
    ASSERT_EQ(World(), nullptr);
    Call(nullptr, "physics_world_update_speed", {Real(30)});
    EXPECT_TRUE(TakeReport("The current room does not have a physics world representation"));
    Call(nullptr, "physics_pause_enable", {Real(1)});
    EXPECT_TRUE(TakeReport("physics_pause_enable() The current room does not have a physics world representation"));

    Call(nullptr, "physics_world_create", {Real(0.1)});
    CPhysicsWorld* created = World();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->m_updateSpeed, 30); // the room's speed
    Call(nullptr, "physics_world_gravity", {Real(1), Real(2)});
    Call(nullptr, "physics_world_update_iterations", {Real(4)});
    Run_Room->m_speed = 50;
    Call(nullptr, "physics_world_create", {Real(0.25)});
    EXPECT_EQ(World(), created);
    EXPECT_FLOAT_EQ(created->m_scale, 0.25f);
    EXPECT_EQ(created->m_updateSpeed, 50);
    EXPECT_EQ(created->m_iterations, 4);
    EXPECT_EQ(created->m_world->GetGravity(), b2Vec2(1, 2));
    EXPECT_TRUE(NoReport());

    Run_Room = nullptr;
    Call(nullptr, "physics_world_create", {Real(0.1)});
    EXPECT_TRUE(TakeReport("No room is available to create a physics world for"));
}

TEST_F(PhysicsTest, PausedWorldHoldsBodiesButPathsMove)
{
    ASSERT_TRUE(Load({Obj("objBox"), Obj("objWalker")}));
    CInstance* box = world.Create(0, 100, 100);
    ASSERT_EQ(Bind(box, Box(8, 8, 1)), 0);
    CInstance* walker = world.Create(1, 0, 0);
    const int32_t path = Path_Add();
    Path_Get(path)->AddPoint(0, 0, 100);
    Path_Get(path)->AddPoint(100, 0, 100);
    walker->StartPath(path, 4, 1, 0, false, 0);

    Call(nullptr, "physics_pause_enable", {Real(1)});
    Frames(3, true);
    EXPECT_EQ(box->m_y, 100);
    EXPECT_FLOAT_EQ(walker->m_x, 12);
    Call(nullptr, "physics_pause_enable", {Real(0)});
    Frames(1, true);
    EXPECT_GT(box->m_y, 100);
    EXPECT_FLOAT_EQ(walker->m_x, 16);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirPaths)
{
    ASSERT_TRUE(Load({Obj("objLift")}));
    CInstance* lift = world.Create(0, 0, 50);
    const int32_t fixture = Box(8, 2, 0);
    Call(nullptr, "physics_fixture_set_kinematic", {Real(fixture)});
    ASSERT_EQ(Bind(lift, fixture), 0);
    const int32_t path = Path_Add();
    Path_Get(path)->AddPoint(0, 50, 100);
    Path_Get(path)->AddPoint(0, 150, 100);
    lift->StartPath(path, 10, 1, 0, false, 0);
    Frames(2, true);
    EXPECT_NEAR(lift->m_physicsObject->m_body->GetPosition().y, 7.0f, 1e-5);
    EXPECT_NEAR(lift->m_y, 70, 1e-4);
}

TEST_F(PhysicsTest, CopyBackKeepsTheRotatedOffset)
{
    ASSERT_TRUE(Load({Obj("objArm")}, 0.1f, 60, {}, 0));
    CInstance* arm = world.Create(0, 100, 100);
    ASSERT_EQ(Bind(arm, Box(4, 4, 0), 10, 0), 0);
    // Body angle 90 degrees in the physics sense: the offset term is (0, 10).
    ASSERT_TRUE(Set(arm, "phy_rotation", 90));
    ASSERT_TRUE(Set(arm, "phy_position_x", 50));
    ASSERT_TRUE(Set(arm, "phy_position_y", 50));
    Frames(1);
    EXPECT_NEAR(arm->m_x, 50, 1e-4);
    EXPECT_NEAR(arm->m_y, 60, 1e-4);
    EXPECT_NEAR(arm->m_imageAngle, -90, 1e-4);
    EXPECT_NEAR(Get(arm, "phy_rotation").real, 90, 1e-4);
}

// The world the room's builtins made, and the same world stepped directly on the
// library: the box's resting height is the library's to the hundredth of a pixel.
struct FallResult {
    float y, angle;
    bool asleep;
};

FallResult LibraryFall(int32_t frames)
{
    b2World direct(b2Vec2(0, 10));
    b2BodyDef floorDef;
    floorDef.position.Set(32.0f, 40.0f); // pixels 320, 400 at scale 0.1
    b2Body* floor = direct.CreateBody(&floorDef);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(30.0f, 1.0f);
    b2FixtureDef floorFixture;
    floorFixture.shape = &floorShape;
    floorFixture.friction = 0.2f;
    floor->CreateFixture(&floorFixture);
    b2BodyDef boxDef;
    boxDef.type = b2_dynamicBody;
    boxDef.position.Set(32.0f, 10.0f);
    b2Body* box = direct.CreateBody(&boxDef);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(1.6f, 1.6f);
    b2FixtureDef boxFixture;
    boxFixture.shape = &boxShape;
    boxFixture.density = 1;
    boxFixture.friction = 0.2f;
    box->CreateFixture(&boxFixture);
    for (int32_t i = 0; i < frames; i++) {
        direct.Step(1.0f / 60, 10, 10);
        direct.ClearForces();
    }
    return {box->GetPosition().y / 0.1f, box->GetAngle(), !box->IsAwake()};
}

TEST_F(PhysicsTest, BoxComesToRestOnTheFloorWhereTheLibraryPutsIt)
{
    constexpr int32_t kFrames = 240;
    const FallResult expected = LibraryFall(kFrames);
    ASSERT_TRUE(expected.asleep);
    ASSERT_NEAR(expected.y, 400 - 10 - 16, 0.2); // on the floor's top, within the library's slop

    datafile::Object box = Obj("objBox", {1});
    box.usesPhysics = true; // no sprite: the body comes from the builtins below
    datafile::Object floor = Obj("objFloor", {0});
    std::vector<datafile::RoomInstance> placed(2);
    placed[0].object = 0;
    placed[0].x = 320;
    placed[0].y = 100;
    placed[0].id = 100001;
    placed[1].object = 1;
    placed[1].x = 320;
    placed[1].y = 400;
    placed[1].id = 100002;
    ASSERT_TRUE(Load({box, floor}, 0.1f, 60, placed));
    auto run = [this]() {
        CInstance* boxInstance = Instance_FindById(100001);
        CInstance* floorInstance = Instance_FindById(100002);
        EXPECT_EQ(Bind(floorInstance, Box(300, 10, 0)), 0);
        EXPECT_EQ(Bind(boxInstance, Box(16, 16, 1)), 0);
        Frames(kFrames);
        return FallResult{boxInstance->m_y, boxInstance->m_physicsObject->m_body->GetAngle(),
                          Get(boxInstance, "phy_sleeping").real == 1};
    };
    const FallResult first = run();
    EXPECT_NEAR(first.y, expected.y, 0.01);
    EXPECT_EQ(first.angle, expected.angle);
    EXPECT_TRUE(first.asleep);
    // The room again from its record: the same fall to the last bit.
    Run_FreeRooms();
    Run_StartRoom(0, false);
    const FallResult second = run();
    EXPECT_EQ(second.y, first.y);
}

} // namespace
