// Linear and potential-field planning on real instances with stand-in sprites: steps,
// turns within the rotation limit, blocked goals, and whole paths that leave the
// instance where it was.
#include "Files/Motion/Motion.h"

#include "Files/Path/Path.h"
#include "support/CollisionTreeMode.h"
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// objMover (0) with an 8 x 8 sprite; objWall (1, solid) with a 16 x 16 one and objBlock
// (2, solid) with a 64 x 64 one; origins at the top left.
struct PlanningWorld {
    PlanningWorld() : mode(false)
    {
        datafile::Object mover = ObjectWorld::Obj("objMover");
        mover.sprite = 1;
        datafile::Object wall = ObjectWorld::Obj("objWall");
        wall.sprite = 2;
        wall.solid = true;
        datafile::Object block = ObjectWorld::Obj("objBlock");
        block.sprite = 3;
        block.solid = true;
        EXPECT_TRUE(world.Load({mover, wall, block}));
        sprites.Add(1, 8, 8);
        sprites.Add(2, 16, 16);
        sprites.Add(3, 64, 64);
        g_MotionSettings = MotionPotentialSettings();
    }
    ~PlanningWorld() { g_MotionSettings = MotionPotentialSettings(); }
    CInstance* Mover(float x, float y) { return world.Create(0, x, y); }

    CollisionTreeMode mode;
    ObjectWorld world;
    SpriteStandIn sprites;
};

TEST(MotionPlanning, PointDirectionIsCounterClockwiseWithYDown)
{
    struct Case {
        float x, y, direction;
    };
    for (const Case c : {Case{10, 0, 0}, Case{0, 10, 270}, Case{0, -10, 90}, Case{-10, 0, 180}, Case{0, 0, 0},
                         Case{10, -10, 45}, Case{10, 10, 315}})
        EXPECT_FLOAT_EQ(Motion_PointDirection(0, 0, c.x, c.y), c.direction) << c.x << "," << c.y;
}

TEST(MotionPlanning, SettingsAreRaisedToAtLeastOne)
{
    Motion_PotentialSettings(0, -5, 0.5f, false);
    EXPECT_EQ(g_MotionSettings.maxRotation, 1.0f);
    EXPECT_EQ(g_MotionSettings.rotationStep, 1.0f);
    EXPECT_EQ(g_MotionSettings.lookAhead, 1.0f);
    EXPECT_FALSE(g_MotionSettings.rotateOnSpot);
    g_MotionSettings = MotionPotentialSettings();
}

TEST(MotionPlanning, LinearStepsStopShortOfObstacles)
{
    PlanningWorld w;
    CInstance* mover = w.Mover(0, 0);
    EXPECT_FALSE(Motion_LinearStep(mover, 0, 100, 10, -3, false));
    EXPECT_EQ(mover->m_y, 10.0f);
    EXPECT_EQ(mover->m_direction, 270.0f);

    // The last stretch is blocked: the goal counts as reached, the instance stays.
    w.world.Create(1, 0, 36);
    EXPECT_TRUE(Motion_LinearStep(mover, 0, 30, 25, -3, false));
    EXPECT_EQ(mover->m_y, 10.0f);
    EXPECT_TRUE(Motion_LinearStep(mover, 0, 30, 25, 2, false)); // only objBlock counts: free
    EXPECT_EQ(mover->m_y, 30.0f);
    EXPECT_TRUE(Motion_LinearStep(mover, 0, 30, 25, -3, false)); // standing on the goal
}

TEST(MotionPlanning, PotentialStepsTurnWithinTheMaximumRotation)
{
    PlanningWorld w;
    CInstance* mover = w.Mover(0, 0);
    // Straight ahead is blocked within the look-ahead; 10 degrees to the side is free.
    w.world.Create(1, 16, 6);
    EXPECT_FALSE(Motion_PotentialStep(mover, 200, 0, 4, -3, false));
    EXPECT_FLOAT_EQ(mover->m_direction, 10.0f);
    EXPECT_GT(mover->m_x, 3.9f);
    EXPECT_LT(mover->m_y, 0.0f);

    // A turn beyond the maximum rotation is refused; a direction past 360 counts as its
    // remainder, and a huge one is answered at once.
    EXPECT_FALSE(Motion_TryDirection(100, mover, 4, -3, false));
    EXPECT_TRUE(Motion_TryDirection(370, mover, 4, -3, false));
    EXPECT_FLOAT_EQ(mover->m_direction, 10.0f);
    Motion_TryDirection(1e30f, mover, 4, -3, false);
    Motion_TryDirection(-1e30f, mover, 4, -3, false);
    EXPECT_FALSE(Motion_TryDirection(std::numeric_limits<float>::infinity(), mover, 4, -3, false));
}

TEST(MotionPlanning, BoxedInItTurnsOnTheSpot)
{
    PlanningWorld w;
    w.world.Create(2, -32, -32);
    CInstance* mover = w.Mover(0, 0);
    EXPECT_FALSE(Motion_PotentialStep(mover, 300, 0, 4, -3, false));
    EXPECT_EQ(mover->m_x, 0.0f);
    EXPECT_FLOAT_EQ(mover->m_direction, 30.0f);
    Motion_PotentialSettings(30, 10, 3, false);
    EXPECT_FALSE(Motion_PotentialStep(mover, 300, 0, 4, -3, false));
    EXPECT_FLOAT_EQ(mover->m_direction, 30.0f);
    // Within one step of a free goal it moves there; of a blocked one it stays; true both.
    EXPECT_TRUE(Motion_PotentialStep(mover, 2, 0, 4, -3, false));
    EXPECT_EQ(mover->m_x, 0.0f);
}

TEST(MotionPlanning, PathsAreBuiltWithoutMovingTheInstance)
{
    PlanningWorld w;
    CInstance* mover = w.Mover(0, 0);
    mover->SetDirection(45);
    CPath path;
    EXPECT_TRUE(Motion_LinearPath(mover, &path, 25, 0, 10, -3, false));
    EXPECT_EQ(path.GetNumber(), 4); // 0, 10, 20, then the goal
    EXPECT_EQ(path.GetPoint(3).x, 25.0f);
    EXPECT_FALSE(path.GetClosed());
    EXPECT_EQ(mover->m_x, 0.0f);
    EXPECT_FLOAT_EQ(mover->m_direction, 45.0f);

    mover->SetDirection(270); // facing the goal: no turn beyond the maximum rotation
    EXPECT_TRUE(Motion_PotentialPath(mover, &path, 0, 30, 10, 2, -3, false));
    EXPECT_EQ(path.GetNumber(), 4);
    EXPECT_EQ(path.GetPoint(3).y, 30.0f);
    EXPECT_FLOAT_EQ(mover->m_direction, 270.0f);
    EXPECT_FALSE(Motion_PotentialPath(mover, &path, 0, 30, 10, 0.5f, -3, false));
    EXPECT_FALSE(Motion_LinearPath(mover, nullptr, 0, 30, 10, -3, false));
    EXPECT_FALSE(Motion_LinearPath(mover, &path, 0, 30, 0, -3, false));

    w.world.Create(1, 0, 16);
    EXPECT_FALSE(Motion_LinearPath(mover, &path, 0, 100, 10, -3, false));
    EXPECT_EQ(path.GetNumber(), 1);
    EXPECT_EQ(mover->m_y, 0.0f);
}

TEST(MotionPlanning, APotentialPathThatNeverGetsLongerGivesUpAfter101IdleSteps)
{
    PlanningWorld w;
    w.world.Create(2, -32, -32);
    CInstance* mover = w.Mover(0, 0);
    mover->SetDirection(90);
    CPath path;
    EXPECT_FALSE(Motion_PotentialPath(mover, &path, 300, 0, 4, 1000, -3, false));
    EXPECT_EQ(path.GetNumber(), 1 + 101);
    EXPECT_FLOAT_EQ(mover->m_direction, 90.0f);
}

TEST(MotionPlanning, AGoalTooFarForTheStepCountIsGivenUp)
{
    PlanningWorld w;
    CInstance* mover = w.Mover(0, 0);
    CPath path;
    EXPECT_FALSE(Motion_LinearPath(mover, &path, 1e9f, 0, 1, -3, false));
    EXPECT_EQ(path.GetNumber(), kMotionMaxPathSteps);
    mover->SetDirection(0);
    EXPECT_FALSE(Motion_PotentialPath(mover, &path, 1e9f, 0, 1, 1e30f, -3, false));
    EXPECT_EQ(path.GetNumber(), 1 + kMotionMaxPathSteps);
    EXPECT_EQ(mover->m_x, 0.0f);
}

} // namespace
