// Instance geometry on real instances with stand-in sprites: the bounding box in both
// rounding modes, the shape tests, the oriented-box kernels and the physics body.
#include "Files/Object/Collision/Collision.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Profiler.h"
#include "Files/Object/InstanceCommands.h"
#include "Files/Option/Options.h"
#include "Files/Run/Run_Passes.h"
#include "Files/Physics/PhysicsFixture_Class.h"
#include "Files/Physics/PhysicsObject.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "support/CapturedConsole.h"
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

namespace {
// Truncate mode: the tree on and the bounding-box rule off.
struct RoundingMode {
    explicit RoundingMode(bool truncate)
    {
        Object_SetCollisionTreeOption(truncate);
        g_Options.boundingBoxRule = false;
    }
    ~RoundingMode() { Object_SetCollisionTreeOption(false); }
};

struct BoxCase {
    const char* name;
    int32_t sprite; // -1: none
    float x, y, xscale, angle;
    bool truncate;
    int32_t left, top, right, bottom;
};
} // namespace

TEST(InstanceGeometry, BoundingBoxes)
{
    const BoxCase cases[] = {
        {"16x16 centred", 1, 100, 50, 1, 0, false, 92, 42, 107, 57},
        {"mirrored", 1, 100, 50, -1, 0, false, 92, 42, 107, 57},
        {"32x8 turned 90", 2, 100, 50, 1, 90, false, 100, 18, 107, 49},
        {"round mode", 3, 10.9f, 0, 1, 0, false, 11, 0, 26, 15},
        {"truncate mode", 3, 10.9f, 0, 1, 0, true, 10, 0, 25, 15},
        {"halves to even", 3, 1.5f, -2.5f, 1, 0, false, 2, -2, 17, 13},
        {"truncate toward zero below 0", 3, -10.9f, -0.5f, 1, 0, true, -10, 0, 5, 15},
        // The last floats inside the 32-bit range, and one past each end: held at the end.
        {"at the ends", 3, 2147483520.0f, -2147483520.0f, 1, 0, false, 2147483520, -2147483520, 2147483519, -2147483521},
        {"at the ends, truncated", 3, 2147483520.0f, -2147483520.0f, 1, 0, true, 2147483520, -2147483520, 2147483519,
         -2147483521},
        {"past the ends", 3, 3e9f, -3e9f, 1, 0, true, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN},
        // A side that is no number, or infinite, is 0; the far side is measured from it.
        {"not a number, with a sprite", 3, NAN, NAN, 1, 0, false, 0, 0, 15, 15},
        {"infinite, with a sprite, truncated", 3, INFINITY, -INFINITY, 1, 0, true, 0, 0, 15, 15},
        {"no sprite", -1, 10.7f, -3.2f, 1, 0, false, 10, -3, 10, -3},
        // Truncated as the machine does: a position that is no number, or too far, gives
        // the lowest integer.
        {"no sprite, not a number", -1, NAN, 1e10f, 1, 0, false, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectWorld world;
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objThing")}));
        SpriteStandIn sprites;
        sprites.Add(1, 16, 16, 8, 8, INSTANCE_COLLISION_PRECISE);
        sprites.Add(2, 32, 8);
        sprites.Add(3, 16, 16);
        RoundingMode mode(c.truncate);
        CInstance* i = world.Create(0, c.x, c.y);
        i->m_instanceFlags |= INSTANCE_PRECISE;
        i->SetSpriteIndex(c.sprite);
        i->SetImageXScale(c.xscale);
        i->SetImageAngle(c.angle);
        i->ComputeBoundingBox(false);
        EXPECT_EQ(i->m_bboxLeft, c.left);
        EXPECT_EQ(i->m_bboxTop, c.top);
        EXPECT_EQ(i->m_bboxRight, c.right);
        EXPECT_EQ(i->m_bboxBottom, c.bottom);
        EXPECT_FALSE(i->m_instanceFlags & INSTANCE_BBOX_DIRTY);
        EXPECT_EQ((i->m_instanceFlags & INSTANCE_PRECISE) != 0, c.sprite == 1);
    }
}

TEST(InstanceGeometry, ShapeTestsGateOnTheBoxThenTheMask)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objThing")}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16, 8, 8, INSTANCE_COLLISION_PRECISE); // box 92..107, 42..57
    CInstance* i = world.Create(0, 100, 50);
    i->SetSpriteIndex(1);

    // The right edge column is inside; one further is not. The box test recomputed the box.
    EXPECT_TRUE(i->CollisionPoint(107, 50, false));
    EXPECT_FALSE(i->CollisionPoint(108, 50, false));
    // A corner is in the box but outside the disc mask: only a precise test tells.
    EXPECT_TRUE(i->CollisionPoint(92, 42, false));
    EXPECT_FALSE(i->CollisionPoint(92, 42, true));
    EXPECT_TRUE(i->CollisionPoint(100, 50, true));

    EXPECT_TRUE(i->CollisionRectangle(107, 57, 200, 200, false));
    EXPECT_FALSE(i->CollisionRectangle(108, 0, 200, 200, false));
    EXPECT_TRUE(i->CollisionLine(0, 50, 200, 50, false));
    EXPECT_FALSE(i->CollisionLine(0, 20, 200, 30, false));
    EXPECT_TRUE(i->CollisionEllipse(90, 40, 110, 60, false));
    // The ellipse's box meets the instance's corner region, but no corner is in it.
    EXPECT_FALSE(i->CollisionEllipse(60, 10, 93, 43, false));

    i->m_instanceFlags |= INSTANCE_DESTROYED;
    EXPECT_FALSE(i->CollisionPoint(100, 50, false));
}

// Positions, scales and frames far out of range or not a number: every conversion to whole
// pixels is defined (the sanitizer stops at any that is not), in both rounding modes,
// through the box, the mask tests, the tree and the contact motions.
TEST(InstanceGeometry, FarOutValuesConvertWithoutFault)
{
    const float nan = std::nanf("");
    const struct {
        const char* name;
        float x, y, xscale, angle, frame;
        int32_t sprite;
    } cases[] = {
        {"far right", 3e9f, 3e9f, 1, 0, 0, 1},
        {"far left", -3e9f, -3e9f, 1, 0, 0, 1},
        {"not a number", nan, nan, 1, 0, 0, 1},
        {"turned far out", 3e9f, -3e9f, 1, 30, 0, 1},
        {"no sprite far out", 3e9f, -3e9f, 1, 0, 0, -1},
        {"no sprite not a number", nan, nan, 1, 0, 0, -1},
        {"huge scale", 0, 0, 1e30f, 0, 0, 1},
        {"frame 2^31", 100, 50, 1, 0, 2147483648.0f, 1},
        {"frame not a number", 100, 50, 1, 0, nan, 1},
    };
    for (bool truncate : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (truncate ? ", truncating" : ", rounding"));
            ObjectWorld world;
            ASSERT_TRUE(world.Load({ObjectWorld::Obj("objThing")}));
            SpriteStandIn sprites;
            sprites.Add(1, 16, 16, 8, 8, INSTANCE_COLLISION_PRECISE);
            RoundingMode mode(truncate);
            // Enough neighbours in the tree that inserting splits nodes and compares areas.
            for (int n = 0; n < 8; n++) world.Create(0, float(n) * 20, 50)->SetSpriteIndex(1);
            Instance_RebuildCollisionTree(true);
            CInstance* near = world.Create(0, 100, 50);
            near->SetSpriteIndex(1);
            CInstance* far = world.Create(0);
            far->SetSpriteIndex(c.sprite);
            far->m_imageIndex = c.frame;
            far->SetImageXScale(c.xscale);
            far->SetImageAngle(c.angle);
            far->SetPosition(c.x, c.y);
            far->ComputeBoundingBox(true);
            far->CollisionInstance(near, true);
            near->CollisionInstance(far, true);
            far->CollisionPoint(100, 50, true);
            far->CollisionRectangle(-1e30f, -1e30f, 1e30f, 1e30f, true);
            far->CollisionLine(0, 0, 3e9f, 3e9f, true);
            far->CollisionEllipse(-3e9f, nan, 3e9f, 3e9f, true);
            const int32_t everywhere[4] = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
            Collision_SearchTree(everywhere, [](CInstance*, void*) { return true; }, nullptr);
            for (float distance : {3e9f, -3e9f, nan}) {
                Instance_MoveContact(far, 0, distance, true);
                Instance_MoveOutside(far, 0, distance, true);
            }
            far->SetSpriteIndex(c.sprite < 0 ? 1 : -1);
            Collision_ClearTree();
        }
}

TEST(InstanceGeometry, AnEllipseWithFarOutEdgesHoldsTheInstanceInside)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objThing")}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16, 8, 8, INSTANCE_COLLISION_PRECISE);
    CInstance* inside = world.Create(0, 100, 50);
    inside->SetSpriteIndex(1);
    inside->ComputeBoundingBox(true);
    // collision_circle (0, 0, 3e9): edges at the 32-bit ends, a span past them.
    for (bool precise : {false, true}) EXPECT_TRUE(inside->CollisionEllipse(-3e9f, -3e9f, 3e9f, 3e9f, precise));
}

TEST(InstanceGeometry, PointInEllipseTakesAZeroHalfSizeAsTheCentreLine)
{
    const int32_t narrow[4] = {10, 0, 11, 20}; // half width 0: the centre line x = 10
    EXPECT_TRUE(Collision_PointInEllipse(narrow, 10, 10));
    EXPECT_TRUE(Collision_PointInEllipse(narrow, 10, 0));
    EXPECT_FALSE(Collision_PointInEllipse(narrow, 11, 10));
    const int32_t flat[4] = {0, 5, 20, 5};
    EXPECT_TRUE(Collision_PointInEllipse(flat, 3, 5));
    EXPECT_FALSE(Collision_PointInEllipse(flat, 3, 6));
}

TEST(InstanceGeometry, InstancesMeetByBoxesAndByMasks)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objThing")}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16, 8, 8, INSTANCE_COLLISION_PRECISE);
    sprites.Add(2, 16, 16, 8, 8);
    CInstance* a = world.Create(0, 100, 100);
    CInstance* b = world.Create(0, 114, 114); // boxes overlap in a corner, discs do not
    a->SetSpriteIndex(1);
    b->SetSpriteIndex(1);
    EXPECT_TRUE(a->CollisionInstance(b, false));
    EXPECT_FALSE(a->CollisionInstance(b, true));
    EXPECT_FALSE(a->CollisionInstance(a, false));
    b->SetPosition(116, 100); // boxes touch at x = 108 only when 116 - 8 <= 107: they do not
    EXPECT_FALSE(a->CollisionInstance(b, false));
    b->SetPosition(115, 100);
    EXPECT_TRUE(a->CollisionInstance(b, true));

    // A rotated sprite turned 45 degrees misses a box in its corner region.
    sprites.Add(3, 16, 16, 8, 8, INSTANCE_COLLISION_ROTATED);
    a->SetSpriteIndex(3);
    a->SetImageAngle(45);
    b->SetSpriteIndex(2);
    b->SetPosition(100 + 15, 100 + 15);
    ASSERT_TRUE(a->m_bboxRight >= b->m_bboxLeft && a->m_bboxBottom >= b->m_bboxTop); // boxes overlap
    EXPECT_FALSE(a->CollisionInstance(b, false));
    b->SetPosition(100 + 8, 100);
    EXPECT_TRUE(a->CollisionInstance(b, false));
}

// Each instance meets with its own mask, even where both show one sprite: a mask of one's
// own is not the other's, and two plain boxes meet exactly where the boxes overlap.
TEST(InstanceGeometry, EachInstanceMeetsByItsOwnMask)
{
    struct Case {
        const char* name;
        int32_t spriteA, maskA, spriteB, maskB;
        float bx, by;
        bool precise, meet;
    };
    // Instance a stands at (100, 100); every sprite is 16 x 16 about its centre.
    const Case cases[] = {
        {"boxes overlapping in a corner", 2, -1, 2, -1, 115, 115, true, true},
        {"boxes a pixel apart", 2, -1, 2, -1, 116, 100, true, false},
        {"the other's own disc mask", 2, -1, 2, 1, 115, 115, true, false},
        {"this one's own disc mask", 2, 1, 2, -1, 115, 115, true, false},
        {"a disc mask as its box when not precise", 2, -1, 2, 1, 115, 115, false, true},
        {"one mask sprite of no frames", 2, -1, 2, 4, 104, 100, true, false},
        {"a mask that is another sprite's box", 1, 2, 2, -1, 115, 115, true, true},
        {"no sprite, both at one point", -1, -1, -1, -1, 100, 100, true, false},
    };
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objThing")}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16, 8, 8, INSTANCE_COLLISION_PRECISE);
    sprites.Add(2, 16, 16, 8, 8);
    sprites.Add(4, 16, 16, 8, 8, INSTANCE_COLLISION_BOX, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* a = world.Create(0, 100, 100);
        CInstance* b = world.Create(0, c.bx, c.by);
        a->SetSpriteIndex(c.spriteA);
        a->SetMaskIndex(c.maskA);
        b->SetSpriteIndex(c.spriteB);
        b->SetMaskIndex(c.maskB);
        EXPECT_EQ(a->CollisionInstance(b, c.precise), c.meet);
        EXPECT_EQ(b->CollisionInstance(a, c.precise), c.meet);
    }
}

TEST(InstanceGeometry, OrientedBoxKernels)
{
    auto box = [](double l, double t, double r, double b) {
        return CollisionBox{{{l, t}, {r, t}, {r, b}, {l, b}}};
    };
    const CollisionBox a = box(0, 0, 10, 10);
    EXPECT_FALSE(Collision_BoxBox(a, box(10, 0, 20, 10))); // touching is separated
    EXPECT_TRUE(Collision_BoxBox(a, box(9.5, 0, 20, 10)));
    const double r = std::sqrt(50.0);
    const CollisionBox diamond{{{15, 5 - r}, {15 + r, 5}, {15, 5 + r}, {15 - r, 5}}};
    EXPECT_TRUE(Collision_BoxBox(a, diamond));
    EXPECT_FALSE(Collision_BoxBox(box(0, 0, 7.9, 10), diamond));

    EXPECT_TRUE(Collision_BoxPoint(a, 5, 5));
    EXPECT_FALSE(Collision_BoxPoint(a, 10, 5));
    EXPECT_TRUE(Collision_BoxSegment(a, -5, -5, 15, 15));
    EXPECT_FALSE(Collision_BoxSegment(a, -5, 0, 0, 15));
    EXPECT_TRUE(Collision_BoxEllipse(a, 15, 5, 6, 2));
    EXPECT_FALSE(Collision_BoxEllipse(a, 15, 5, 5, 2));

    CollisionVector axes[2];
    Collision_BoxAxes(diamond, axes);
    EXPECT_NEAR(axes[0].x * axes[0].x + axes[0].y * axes[0].y, 1.0, 1e-12);
    EXPECT_NEAR(axes[0].x * axes[1].x + axes[0].y * axes[1].y, 0.0, 1e-12);
}

namespace {
// The vertices of a body's one polygon fixture, in metres (the library orders them itself).
std::set<std::pair<float, float>> PolygonOf(const CInstance* instance)
{
    const auto* polygon = static_cast<const b2PolygonShape*>(
        instance->m_physicsObject->m_body->GetFixtureList()->GetShape());
    std::set<std::pair<float, float>> points;
    for (int32_t i = 0; i < polygon->m_count; i++) points.insert({polygon->m_vertices[i].x, polygon->m_vertices[i].y});
    return points;
}
} // namespace

TEST(InstanceGeometry, PhysicsBodiesFromTheObjectShape)
{
    ObjectWorld world;
    datafile::Object circle = ObjectWorld::Obj("objBall");
    circle.usesPhysics = true;
    circle.shape = 0;
    circle.sprite = 1;
    circle.points = {{8, 8}, {8, 0}};
    datafile::Object box = ObjectWorld::Obj("objCrate");
    box.usesPhysics = true;
    box.shape = 1;
    box.sprite = 1;
    box.points = {{0, 0}, {4, 0}, {4, 2}};
    datafile::Object broken = ObjectWorld::Obj("objBroken");
    broken.usesPhysics = true;
    broken.shape = 0;
    broken.sprite = 1;
    broken.points = {{8, 8}};
    datafile::Room room;
    room.physics = true;
    room.pixelsToMetres = 0.5f;
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    ASSERT_TRUE(world.Load({circle, box, broken}, 17, {room}));
    CapturedConsole output(OutputConsole);

    CInstance* ball = world.Create(0);
    ball->m_imageXScale = 2;
    ball->RecreatePhysicsBody();
    EXPECT_NE(output.text.find("Image scale for physics object using circle collision should not vary across axes: "
                               "objBall"),
              std::string::npos);
    ASSERT_NE(ball->m_physicsObject, nullptr);
    const b2Fixture* fixture = ball->m_physicsObject->m_body->GetFixtureList();
    EXPECT_EQ(fixture->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 8 * 1 * 0.5f); // scale 1, not 2
    EXPECT_FLOAT_EQ(ball->m_physicsObject->m_xOffset, -8);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.5f);
    EXPECT_EQ(ball->m_physicsObject->m_body->GetType(), b2_dynamicBody);

    CInstance* crate = world.Create(1);
    crate->m_imageXScale = -1; // mirrored: the points go in reverse order and stay clockwise
    crate->RecreatePhysicsBody();
    ASSERT_NE(crate->m_physicsObject, nullptr);
    EXPECT_EQ(PolygonOf(crate), (std::set<std::pair<float, float>>{{-2, 1}, {-2, 0}, {0, 0}}));

    output.text.clear();
    CInstance* bad = world.Create(2);
    const int32_t before = PhysicsFixture_Create()->m_id;
    EXPECT_FALSE(bad->CreatePhysicsBody(Run_Room));
    EXPECT_EQ(bad->m_physicsObject, nullptr);
    EXPECT_NE(output.text.find("Corrupt shape data for objBroken"), std::string::npos);
    // The temporary definition was made all the same: its id is spent, and it is gone.
    EXPECT_EQ(PhysicsFixture_Find(before + 1), nullptr);
    EXPECT_EQ(PhysicsFixture_Create()->m_id, before + 2);
}

namespace {
// The ids of the profiler's nodes (id + 100,000 x kind) since the last read.
std::vector<int32_t> ProfiledIds()
{
    Buffer_Standard data(256, buffer_grow, 1);
    Profiler_WriteFrameData(&data);
    std::vector<int32_t> ids;
    int32_t frames = 0, nodes = 0;
    std::memcpy(&frames, data.m_data, 4);
    if (frames == 0) return ids;
    std::memcpy(&nodes, data.m_data + 16, 4);
    // The root alone is sent as the count only.
    if (nodes == 1) return {0};
    for (int32_t n = 0; n < nodes; n++) {
        int32_t id = 0;
        std::memcpy(&id, data.m_data + 20 + 20 * size_t(n), 4);
        ids.push_back(id);
    }
    return ids;
}
} // namespace

// Each marker site of instance geometry and sprite drawing records its pass while the
// profiler records, and calls nothing while it is off: a frame recorded after an off one
// holds the root alone.
TEST(InstanceGeometry, ProfilerMarkerSitesRecordOnlyWhileActive)
{
    ObjectWorld world;
    datafile::Room room;
    room.physics = true;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objThing")}, 17, {room}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16, 8, 8, INSTANCE_COLLISION_PRECISE);
    CInstance* a = world.Create(0, 100, 100);
    CInstance* b = world.Create(0, 104, 100);
    a->SetSpriteIndex(1);
    b->SetSpriteIndex(1);
    struct Site {
        const char* name;
        uint32_t pass;
        std::function<void()> reach;
    };
    const Site sites[] = {
        {"bounding box", PROFILE_COMPUTE_BOUNDING_BOX, [&] { a->ComputeBoundingBox(false); }},
        {"collision instance", PROFILE_COLLISION_INSTANCE, [&] { a->CollisionInstance(b, false); }},
        {"precise collision", PROFILE_PRECISE_COLLISION, [&] { a->CollisionInstance(b, true); }},
        {"sprite draw", PROFILE_SPRITE_DRAW, [&] { Sprite_Get(1)->DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1); }},
        {"sprite draw simple", PROFILE_SPRITE_DRAW_SIMPLE, [&] { Sprite_Get(1)->DrawSimple(0, 10, 10); }},
        {"physics step", PROFILE_PHYSICS_WORLD_UPDATE, [&] { Run_Motion(false); }},
    };
    const std::string path = (std::filesystem::temp_directory_path() / "qv_geometry_profile.txt").string();
    Profiler_Start(path.c_str(), 0);
    for (const Site& site : sites) {
        SCOPED_TRACE(site.name);
        const int32_t id = int32_t(site.pass) + 100000 * int32_t(PROFILE_PASS);
        Profiler_StartFrame();
        site.reach();
        Profiler_EndFrame();
        std::vector<int32_t> ids = ProfiledIds();
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "recorded while active";

        Profiler_SetPaused(true);
        Profiler_StartFrame();
        site.reach();
        Profiler_EndFrame();
        Profiler_SetPaused(false);
        Profiler_StartFrame();
        Profiler_EndFrame();
        EXPECT_EQ(ProfiledIds(), std::vector<int32_t>{0}) << "nothing while off";
    }
    Profiler_Stop();
}
