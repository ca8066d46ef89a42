// Instance geometry on real instances with stand-in sprites: the bounding box in both
// rounding modes, the shape tests, the oriented-box kernels and the physics body.
#include "Files/Object/Collision/Collision.h"
#include "Files/Option/Options.h"

#include "support/CapturedConsole.h"
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <cmath>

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
struct RecordedBody {
    int bodies = 0;
    InstancePhysicsFixture fixture;
    std::vector<float> points;
    float offsetX = 0, offsetY = 0;
};
RecordedBody g_body;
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
    ASSERT_TRUE(world.Load({circle, box, broken}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    g_body = {};
    g_InstanceServices.physicsWorldScale = [](CRoom*) { return 0.5f; };
    g_InstanceServices.physicsCreateBody = [](CRoom*, CInstance*, const InstancePhysicsFixture& f, float x, float y) {
        g_body.bodies++;
        g_body.fixture = f;
        g_body.points.assign(f.points, f.points + f.pointCount * 2);
        g_body.offsetX = x;
        g_body.offsetY = y;
        return true;
    };
    CapturedConsole output(OutputConsole);

    CInstance* ball = world.Create(0);
    ball->m_imageXScale = 2;
    ASSERT_TRUE(ball->CreatePhysicsBody(Run_Room));
    EXPECT_NE(output.text.find("Image scale for physics object using circle collision should not vary across axes: "
                               "objBall"),
              std::string::npos);
    EXPECT_TRUE(g_body.fixture.circle);
    EXPECT_FLOAT_EQ(g_body.fixture.radius, 8 * 1 * 0.5f); // scale 1, not 2
    EXPECT_FLOAT_EQ(g_body.offsetX, -8);
    EXPECT_FLOAT_EQ(g_body.fixture.density, 0.5f);

    CInstance* crate = world.Create(1);
    crate->m_imageXScale = -1; // mirrored: the points go in reverse order
    ASSERT_TRUE(crate->CreatePhysicsBody(Run_Room));
    EXPECT_EQ(g_body.points, (std::vector<float>{-2, 1, -2, 0, 0, 0}));

    output.text.clear();
    CInstance* bad = world.Create(2);
    EXPECT_FALSE(bad->CreatePhysicsBody(Run_Room));
    EXPECT_NE(output.text.find("Corrupt shape data for objBroken"), std::string::npos);
    EXPECT_EQ(g_body.bodies, 2);
}
