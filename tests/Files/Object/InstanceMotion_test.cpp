// Instance motion on real instances: speeds and direction kept in step with the snap
// rule, friction and gravity, the setters' marking, and path following over a straight
// stand-in path.
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

namespace {
// Path 0: a straight open line from (0, 0) to (100, 0), length 100, speed factor 100.
void StraightPath()
{
    CPath* path = Path_Get(Path_Add());
    // Open, so the path ends at x = 100 with no leg back to the first point; the positions the
    // tests expect rest on that length: a speed of 4 covers 4 / 100 = 0.04 of it in a step.
    path->SetClosed(false);
    path->AddPoint(0, 0, 100);
    path->AddPoint(100, 0, 100);
}

struct MotionWorld {
    MotionWorld()
    {
        // EXPECT rather than ASSERT: gtest's ASSERT macros hold a return statement that a
        // constructor cannot contain. A failed load is recorded and construction carries on.
        EXPECT_TRUE(world.Load({ObjectWorld::Obj("objMover")}));
        mover = world.Create(0);
        StraightPath();
    }
    ObjectWorld world;
    CInstance* mover;
};
} // namespace

TEST(InstanceMotion, SpeedsAndDirection)
{
    MotionWorld w;
    CInstance* i = w.mover;
    i->SetHSpeed(3);
    i->SetVSpeed(-4);
    // y grows downwards, so a vspeed of -4 points up: atan2(4, 3) is 53.13 degrees and the length
    // of (3, -4) is 5.
    EXPECT_NEAR(i->m_direction, 53.130102f, 1e-4);
    EXPECT_EQ(i->m_speed, 5.0f);

    i->SetSpeed(2);
    i->SetDirection(90);
    // In floats 2 * cos(90 degrees) is a tiny non-zero number, so this exact comparison holds only
    // with the snap.
    EXPECT_EQ(i->m_hspeed, 0.0f); // snapped
    EXPECT_EQ(i->m_vspeed, -2.0f);
    // Only whole turns come off and the sign stays: -450 + 360 = -90, not 270.
    i->SetDirection(-450);
    EXPECT_EQ(i->m_direction, -90.0f);
    EXPECT_EQ(i->m_vspeed, 2.0f);

    i->SetHSpeed(0);
    i->SetVSpeed(0);
    // Two zero components give no angle; the direction becomes 0 instead of staying at -90.
    EXPECT_EQ(i->m_direction, 0.0f);
    EXPECT_EQ(i->m_speed, 0.0f);
}

TEST(InstanceMotion, FrictionStopsAndGravityPulls)
{
    MotionWorld w;
    CInstance* i = w.mover;
    // Friction larger than the speed must stop at 0: 0.3 - 0.5 would otherwise leave -0.2 and send
    // the instance backwards.
    i->SetHSpeed(0.3f);
    i->m_friction = 0.5f;
    i->ApplyFrictionAndGravity();
    EXPECT_EQ(i->m_speed, 0.0f);
    EXPECT_EQ(i->m_hspeed, 0.0f);

    i->m_friction = 0;
    i->m_gravity = 1;
    i->m_gravityDirection = 270;
    // Each call adds 1 downwards, so two give 2. The direction worked out from the components is
    // 270, where SetDirection would have kept a -90 as given.
    i->ApplyFrictionAndGravity();
    i->ApplyFrictionAndGravity();
    EXPECT_EQ(i->m_vspeed, 2.0f);
    EXPECT_EQ(i->m_direction, 270.0f);
}

TEST(InstanceMotion, SettersMarkOnlyWhatChanges)
{
    MotionWorld w;
    SpriteStandIn sprites;
    sprites.Add(1, 8, 8);
    sprites.Add(2, 8, 8, 0, 0, INSTANCE_COLLISION_BOX, 3);
    sprites.Add(3, 8, 8, 0, 0, INSTANCE_COLLISION_BOX, 6);
    CInstance* i = w.mover;
    // The "same" rows below repeat these values, so changing one here means changing its row.
    i->SetSpriteIndex(3);
    i->SetPosition(5, 6);
    i->ComputeBoundingBox(false);

    struct Case {
        const char* name;
        void (*set)(CInstance*);
        bool marks;
    } cases[] = {
        {"same position", [](CInstance* c) { c->SetPosition(5, 6); }, false},
        {"same hspeed", [](CInstance* c) { c->SetHSpeed(0); }, false},
        {"same speed", [](CInstance* c) { c->SetSpeed(0); }, false},
        {"same scale", [](CInstance* c) { c->SetImageXScale(1); }, false},
        {"same angle", [](CInstance* c) { c->SetImageAngle(0); }, false},
        {"same sprite", [](CInstance* c) { c->SetSpriteIndex(3); }, false},
        {"same mask", [](CInstance* c) { c->SetMaskIndex(-1); }, false},
        {"alarm", [](CInstance* c) { c->SetAlarm(0, 4); }, false},
        {"path field", [](CInstance* c) { c->SetPathSpeed(2); }, false},
        {"moved", [](CInstance* c) { c->SetPosition(6, 6); }, true},
        {"scaled", [](CInstance* c) { c->SetImageYScale(2); }, true},
        {"mask", [](CInstance* c) { c->SetMaskIndex(1); }, true},
        {"vspeed", [](CInstance* c) { c->SetVSpeed(1); }, true},
    };
    // The rows share one instance and their changes add up, so the "same" rows come first. A new
    // vspeed marks the box even though nothing has moved yet.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the mark an earlier row left; without it, every row after "moved" would read as
        // marked.
        i->ComputeBoundingBox(false);
        c.set(i);
        EXPECT_EQ((i->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0, c.marks);
    }
    EXPECT_FALSE(i->m_instanceFlags & INSTANCE_PLAIN_DRAW); // y scale 2
    i->SetImageYScale(1);
    EXPECT_TRUE(i->m_instanceFlags & INSTANCE_PLAIN_DRAW);

    // Index 12 is one past the last alarm: the write must be dropped, not land in alarm 11.
    i->SetAlarm(12, 7);
    EXPECT_EQ(i->GetAlarm(11), -1);
    i->m_imageIndex = 5;
    i->SetSpriteIndex(2); // 3 frames: 5 starts over
    EXPECT_EQ(i->m_imageIndex, 0.0f);
    i->m_imageIndex = 2;
    i->SetSpriteIndex(3);
    EXPECT_EQ(i->m_imageIndex, 2.0f);
}

TEST(InstanceMotion, PathsEndByTheirEndAction)
{
    struct Case {
        const char* name;
        float speed;
        int32_t endAction;
        int steps;
        bool ended; // on the last step
        int32_t pathIndex;
        float position, pathSpeed, x;
    } cases[] = {
        {"stop at the end", 4, 0, 25, true, -1, 1, 4, 100},
        {"not yet", 4, 0, 24, false, 0, 0.96f, 4, 96},
        {"restart", 30, 1, 4, true, 0, 0.2f, 30, 20},
        {"reverse", 30, 3, 4, true, 0, 0.8f, -30, 80},
        {"reverse comes back", 30, 3, 5, false, 0, 0.5f, -30, 50},
        {"speed 0 never ends", 0, 0, 50, false, 0, 0, 0, 0},
    };
    // With speed 30 the fourth step reaches 1.2: restart wraps it to 0.2, reverse folds it back to
    // 0.8 and negates the speed, and a fifth step gives 0.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotionWorld w;
        CInstance* i = w.mover;
        i->StartPath(0, c.speed, 1, 0, false, c.endAction);
        bool ended = false;
        // Overwritten at each step, so an end reported earlier than the last step does not count.
        for (int s = 0; s < c.steps; s++) ended = i->AdvanceOnPath();
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(i->PathTimeline().pathIndex, c.pathIndex);
        EXPECT_NEAR(i->PathTimeline().pathPosition, c.position, 1e-5);
        EXPECT_EQ(i->PathTimeline().pathSpeed, c.pathSpeed);
        // The path is 100 long, so the 1e-5 allowed in position becomes 1e-3 in x.
        EXPECT_NEAR(i->m_x, c.x, 1e-3);
        // Following a path moves the instance without giving it a speed of its own.
        EXPECT_EQ(i->m_speed, 0.0f);
    }
}

TEST(InstanceMotion, StartPathRefusesMissingPathsAndStartsRelative)
{
    MotionWorld w;
    CInstance* i = w.mover;
    i->SetPosition(10, 20);
    i->StartPath(5, 4, 1, 0, true, 0);
    EXPECT_EQ(i->PathTimeline().pathIndex, -1);
    // A negative speed starts at the far end, 1.0; one step of 10 then leads to 0.9, or x = 90
    // along the path.
    i->StartPath(0, -10, 1, 0, true, 0);
    EXPECT_EQ(i->PathTimeline().pathPosition, 1.0f);
    EXPECT_EQ(i->PathTimeline().pathXOrigin, 10.0f);
    i->AdvanceOnPath();
    EXPECT_NEAR(i->m_x, 10 + 90, 1e-3); // relative to the origin at the path's start
    // Path 0 exists and is being followed, yet a third argument of -1 leaves no path set.
    i->StartPath(0, 4, -1, 0, true, 0);
    EXPECT_EQ(i->PathTimeline().pathIndex, -1);
}
