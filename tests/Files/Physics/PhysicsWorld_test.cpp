// The physics world on a writer-made room: the sub-step schedule, gravity and waking,
// the world builtins, pausing with paths still moving, the offset kept by the copy back,
// and a box falling to rest on a floor exactly where the library puts it.
#include "Files/Path/Path.h"
#include "Files/Physics/PhysicsFixture_Class.h"

#include "support/SpriteStandIn.h"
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
        // The frame's ceiling of steps, not 2000 of 1/120000 s.
        {120000, std::pow(1 / (1 + 60.0 / 120000), kPhysicsMaxStepsPerFrame)},
        // The same ceiling ends the frame; steps this short round the damping away.
        {2147483647, 1},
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
        // A thousand steps in floats drift from the doubles here by a few ten-thousandths.
        EXPECT_NEAR(Get(box, "phy_linear_velocity_x").real, 10 * c.factor, 1e-3) << c.updateSpeed;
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
    Call(nullptr, "physics_world_update_iterations", {Real(2000000000)});
    EXPECT_EQ(created->m_iterations, kPhysicsMaxIterations);
    Call(nullptr, "physics_world_update_iterations", {Real(-3)});
    EXPECT_EQ(created->m_iterations, 0);
    Call(nullptr, "physics_world_update_iterations", {Real(4)});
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

// A room whose instances take their bodies from their objects' physics settings at room
// start, and the same world stepped directly on the library: the box's resting height is
// the library's to the hundredth of a pixel.
struct FallResult {
    float y, angle;
    bool asleep;
};

// Clockwise on screen, around the origin, in pixels.
std::vector<datafile::PhysicsPoint> Rectangle(float halfWidth, float halfHeight)
{
    return {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
}

b2Body* LibraryBody(b2World* world, float x, float y, float halfWidth, float halfHeight, float density)
{
    b2BodyDef def;
    def.type = density > 0 ? b2_dynamicBody : b2_staticBody;
    def.position.Set(x * 0.1f, y * 0.1f);
    b2Body* body = world->CreateBody(&def);
    std::vector<b2Vec2> points;
    for (const datafile::PhysicsPoint& p : Rectangle(halfWidth, halfHeight)) points.emplace_back(p.x * 0.1f, p.y * 0.1f);
    b2PolygonShape shape;
    shape.Set(points.data(), int32_t(points.size()));
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = density;
    fixture.friction = 0.2f;
    body->CreateFixture(&fixture);
    return body;
}

FallResult LibraryFall(int32_t frames)
{
    b2World direct(b2Vec2(0, 10));
    // In the room's order: the box, then the floor.
    b2Body* box = LibraryBody(&direct, 320, 100, 16, 16, 1);
    LibraryBody(&direct, 320, 400, 300, 10, 0);
    for (int32_t i = 0; i < frames; i++) {
        direct.Step(1.0f / 60, 10, 10);
        direct.ClearForces();
    }
    return {box->GetPosition().y / 0.1f, box->GetAngle(), !box->IsAwake()};
}

datafile::Object PhysicsObject(const char* name, int32_t collidesWith, float halfWidth, float halfHeight,
                               float density)
{
    datafile::Object o = PhysicsTest::Obj(name, {collidesWith});
    o.sprite = 0;
    o.usesPhysics = true;
    o.shape = 1;
    o.points = Rectangle(halfWidth, halfHeight);
    o.density = density;
    o.restitution = 0;
    o.linearDamping = o.angularDamping = 0;
    return o;
}

TEST_F(PhysicsTest, BoxComesToRestOnTheFloorWhereTheLibraryPutsIt)
{
    constexpr int32_t kFrames = 240;
    const FallResult expected = LibraryFall(kFrames);
    ASSERT_TRUE(expected.asleep);
    ASSERT_NEAR(expected.y, 400 - 10 - 16, 0.2); // on the floor's top, within the library's slop

    SpriteStandIn sprites;
    sprites.Add(0, 16, 16);
    std::vector<datafile::RoomInstance> placed(2);
    placed[0].object = 0;
    placed[0].x = 320;
    placed[0].y = 100;
    placed[0].id = 100001;
    placed[1].object = 1;
    placed[1].x = 320;
    placed[1].y = 400;
    placed[1].id = 100002;
    ASSERT_TRUE(Load({PhysicsObject("objBox", 1, 16, 16, 1), PhysicsObject("objFloor", 0, 300, 10, 0)}, 0.1f, 60,
                     placed));
    auto fall = [this]() {
        CInstance* box = Instance_FindById(100001);
        EXPECT_NE(box->m_physicsObject, nullptr);
        EXPECT_NE(Instance_FindById(100002)->m_physicsObject, nullptr);
        Frames(kFrames);
        return FallResult{box->m_y, box->m_physicsObject->m_body->GetAngle(), Get(box, "phy_sleeping").real == 1};
    };
    const FallResult first = fall();
    EXPECT_NEAR(first.y, expected.y, 0.01);
    EXPECT_EQ(first.angle, expected.angle);
    EXPECT_TRUE(first.asleep);
    // The room again from its record: the same fall to the last bit.
    Run_FreeRooms();
    Run_StartRoom(0, false);
    const FallResult second = fall();
    EXPECT_EQ(second.y, first.y);
    EXPECT_EQ(second.angle, first.angle);
}

} // namespace
