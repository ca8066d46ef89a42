// Instance commands on real rooms with stand-in sprites, with and without the tree:
// object change, queries, nearest, counting, contact, bounce, and the room commands.
#include "Files/Object/InstanceCommands.h"

#include "Files/Object/Collision/Collision.h"
#include "Files/Support/DataStructures.h"

#include "support/CollisionTreeMode.h"
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <cmath>

namespace instance_commands_test {
using datafile::Event;

// objMover (0), objWall (1, solid), objOther (2, child of objWall); every object has a
// 16 x 16 sprite with its origin at its top left.
std::vector<std::optional<datafile::Object>> Objects()
{
    datafile::Object mover = ObjectWorld::Obj("objMover", -1, {Event{0, 0, 1}, Event{1, 0, 2}});
    datafile::Object wall = ObjectWorld::Obj("objWall");
    wall.solid = true;
    datafile::Object other = ObjectWorld::Obj("objOther", 1, {Event{0, 0, 3}});
    mover.sprite = wall.sprite = other.sprite = 1;
    return {mover, wall, other};
}

struct CommandWorld {
    explicit CommandWorld(bool tree) : mode(tree)
    {
        EXPECT_TRUE(world.Load(Objects()));
        sprites.Add(1, 16, 16);
    }
    CollisionTreeMode mode;
    ObjectWorld world;
    SpriteStandIn sprites;
};

TEST(InstanceCommands, QueriesFindTheSameInBothModes)
{
    for (bool tree : {true, false}) {
        SCOPED_TRACE(tree);
        CommandWorld w(tree);
        CInstance* mover = w.world.Create(0, 0, 0);
        CInstance* wall = w.world.Create(1, 40, 0);
        CInstance* child = w.world.Create(2, 80, 0);

        EXPECT_EQ(Instance_CollisionRectangle(mover, 30, 0, 45, 5, 1, false, false, nullptr), wall);
        EXPECT_EQ(Instance_CollisionRectangle(mover, 0, 0, 5, 5, 0, false, true, nullptr), nullptr); // notme
        EXPECT_EQ(Instance_CollisionLine(mover, 0, 8, 200, 8, 2, false, false, nullptr), child);
        EXPECT_EQ(Instance_CollisionPoint(mover, 85, 5, 1, false, false, nullptr), child); // a descendant
        EXPECT_EQ(Instance_CollisionEllipse(mover, 36, -4, 60, 20, -3, false, false, nullptr), wall);
        EXPECT_EQ(Instance_Position(41, 1, -3, nullptr), wall);

        CDS_List list;
        EXPECT_EQ(Instance_CollisionLine(mover, 0, 8, 200, 8, -3, false, false, &list), nullptr);
        EXPECT_EQ(list.GetCount(), 3);

        EXPECT_EQ(Instance_Place(mover, 30, 0, -3, nullptr), wall);
        EXPECT_EQ(mover->m_x, 0.0f); // put back
        EXPECT_FALSE(Instance_PlaceFree(mover, 30, 0));
        EXPECT_TRUE(Instance_PlaceFree(mover, 20, 0));
        EXPECT_TRUE(Instance_PlaceEmpty(mover, 200, 200, -3));
        EXPECT_TRUE(Instance_PlaceMeeting(mover, 70, 0, child->m_id));
        EXPECT_FALSE(Instance_PlaceMeeting(mover, 70, 0, 0)); // never itself

        // A box reaching past the 32-bit range still covers what lies inside it; one that
        // is no number is a box too.
        EXPECT_EQ(Instance_CollisionRectangle(mover, -3e9f, -3e9f, 3e9f, 3e9f, 2, false, false, nullptr), child);
        EXPECT_EQ(Instance_CollisionRectangle(mover, 3e9f, 0, 4e9f, 5, -3, false, false, nullptr), nullptr);
        Instance_CollisionEllipse(mover, std::nanf(""), 0, 5, 5, -3, false, false, nullptr);

        // Placing far out of range, at infinity or at no number tries a box there and puts
        // the instance back, with a sprite or without one (its box is then its position).
        for (int32_t sprite : {1, -1})
            for (float far : {3e9f, -3e9f, 1e30f, INFINITY, -INFINITY, std::nanf("")}) {
                SCOPED_TRACE(testing::Message() << "sprite " << sprite << " at " << far);
                mover->SetSpriteIndex(sprite);
                EXPECT_TRUE(Instance_PlaceEmpty(mover, far, far, -3));
                EXPECT_TRUE(Instance_PlaceFree(mover, far, 0));
                EXPECT_FALSE(Instance_PlaceMeeting(mover, 0, far, child->m_id));
                EXPECT_EQ(mover->m_x, 0.0f);
            }

        // A point on a box's last pixel meets it and one past misses; a box a move has
        // left stale is brought up to date before the point is tried.
        EXPECT_EQ(Instance_CollisionPoint(mover, 55.5f, 15.5f, 1, false, false, nullptr), wall);
        EXPECT_EQ(Instance_CollisionPoint(mover, 56, 5, 1, false, false, nullptr), nullptr);
        wall->SetPosition(140, 0);
        EXPECT_EQ(Instance_CollisionPoint(mover, 141, 1, 1, false, false, nullptr), wall);
        EXPECT_EQ(Instance_CollisionPoint(mover, 41, 1, 1, false, false, nullptr), nullptr);
    }
}

// A place query through the tree moves the instance there and back: afterwards its box
// and its tree entry are those of where it stands, whether its box was stale before the
// query or not, and a real move after it still reaches the tree.
TEST(InstanceCommands, APlaceQueryLeavesTheInstanceInTheTreeWhereItStands)
{
    CommandWorld w(true);
    CInstance* wall = w.world.Create(1, 40, 0);
    w.world.Create(2, 80, 0);
    auto foundAt = [](float x, float y) { return Instance_CollisionRectangle(nullptr, x, y, x, y, 1, false, false, nullptr); };
    for (bool stale : {false, true}) {
        SCOPED_TRACE(stale);
        if (stale) wall->SetImageXScale(2);
        EXPECT_TRUE(Instance_PlaceMeeting(wall, 70, 0, 2));
        EXPECT_FALSE(Instance_PlaceMeeting(wall, 40, 40, 2));
        EXPECT_EQ(wall->m_bboxLeft, 40);
        EXPECT_EQ(wall->m_bboxRight, stale ? 71 : 55);
        EXPECT_EQ(foundAt(stale ? 70 : 50, 5), wall);
        EXPECT_EQ(foundAt(45, 45), nullptr);
    }
    wall->SetPosition(200, 200);
    EXPECT_TRUE(Instance_PlaceMeeting(wall, 80, 0, 2));
    EXPECT_EQ(foundAt(45, 5), nullptr);
    EXPECT_EQ(foundAt(230, 205), wall);
}

TEST(InstanceCommands, NearestFurthestAndCounting)
{
    CommandWorld w(false);
    CInstance* near = w.world.Create(1, 10, 0);
    CInstance* tie = w.world.Create(1, -10, 0);
    CInstance* far = w.world.Create(2, 100, 0);
    (void)tie;
    EXPECT_EQ(Instance_Nearest(0, 0, 1), near); // the first found wins a tie
    EXPECT_EQ(Instance_Furthest(0, 0, -3), far);
    EXPECT_EQ(Instance_Nearest(0, 0, near->m_id), nullptr);
    EXPECT_EQ(Instance_CountActive(1), 3);
    EXPECT_EQ(Instance_CountActive(2), 1);
    EXPECT_EQ(Instance_CountActive(far->m_id), 1);
    EXPECT_EQ(Instance_CountActive(7), 0);

    // Changed into objMover in this step: counted before its lists are settled.
    Instance_Change(near, 0, false);
    EXPECT_EQ(Instance_CountActive(0), 1);
}

TEST(InstanceCommands, ObjectChangeRunsEventsOnlyForAnotherObject)
{
    CommandWorld w(false);
    CInstance* i = w.world.Create(0);
    w.world.calls.clear();
    Instance_Change(i, 0, true);
    EXPECT_TRUE(w.world.calls.empty());
    Instance_Change(i, 2, true);
    EXPECT_EQ(w.world.Codes(), (std::vector<int>{2, 3})); // Destroy of the old, Create of the new
    EXPECT_EQ(i->m_objectIndex, 2);
    Instance_Change(i, 9, true);
    EXPECT_EQ(i->m_objectIndex, 2);
}

TEST(InstanceCommands, MotionCommands)
{
    for (bool tree : {true, false}) {
        SCOPED_TRACE(tree);
        CommandWorld w(tree);
        CInstance* mover = w.world.Create(0, 0, 0);
        w.world.Create(1, 2000, 0);
        // No wall within 1000 steps: max distance 0 means at most 1000.
        Instance_MoveContact(mover, 0, 0, false);
        EXPECT_NEAR(mover->m_x, 1000, 1e-3);
        mover->SetPosition(0, 0);
        Instance_MoveContact(mover, 0, 5000, false);
        EXPECT_NEAR(mover->m_x, 1984, 1e-2); // stops against the wall
        // A distance of 1.4e9 in the open moves the bound.
        mover->SetPosition(0, 0);
        Instance_MoveContact(mover, 180, 1465843729, false);
        EXPECT_NEAR(mover->m_x, -kInstanceMaxMoveSteps, 1);

        // Simple bounce against a wall on the right reverses hspeed only.
        mover->SetPosition(1980, 0);
        mover->SetHSpeed(5);
        mover->SetVSpeed(3);
        Instance_Bounce(mover, false, false);
        EXPECT_EQ(mover->m_hspeed, -5.0f);
        EXPECT_EQ(mover->m_vspeed, 3.0f);

        mover->SetPosition(2005, 0); // inside the wall
        Instance_MoveOutside(mover, 90, 0, false);
        EXPECT_NEAR(mover->m_y, -16, 1e-3);

        Instance_MoveTowardsPoint(mover, 2005, 10, 2);
        EXPECT_EQ(mover->m_direction, 270.0f);
        EXPECT_EQ(mover->m_vspeed, 2.0f);
        mover->SetPosition(37, 23);
        Instance_Snap(mover, 16, 0);
        EXPECT_EQ(mover->m_x, 32.0f);
        EXPECT_EQ(mover->m_y, 23.0f);
    }
}

TEST(InstanceCommands, RoomCommandsAbortOnMissingRooms)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objMain")}));
    Room_Goto(0);
    EXPECT_EQ(g_RoomChangeCode, 0);
    Room_Goto(7);
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_ABORT);
    g_RoomChangeCode = ROOM_CHANGE_NONE;
    Room_GotoNext(); // the only room is the last
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_ABORT);
}

}  // namespace instance_commands_test
