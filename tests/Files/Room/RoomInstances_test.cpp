// A room's instances: building them from the room data, the destroyed sweep with its
// tree-rebuild threshold, activation between the lists, and room_instance_add's records.
#include "Files/Room/Room.h"

#include "Files/Object/Collision/CollisionInternal.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "tests/Files/Room/RoomFile.h"

#include <gtest/gtest.h>

namespace {

// Drives a bare CRoom against two fresh objects and checks its active and deactivated lists,
// created ids and instance records. Instances come from room data through CopyFrom, or one at a
// time through CreateInstance and Instance_CreateAt. After instances are destroyed or deactivated,
// RemoveDestroyedInstances or ApplyActivations has to run before the lists are checked. Tests that
// set Run_Room set it back to null, because m_room goes away with the fixture. TearDown clears the
// room while the object table still exists.
class RoomInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        Object_InitTable();
        m_object = Object_Add();
        m_other = Object_Add();
        // Gives m_other a depth below m_object's, so instances of the two have an order the tests
        // can predict.
        Object_Get(m_other)->m_depth = -10;
        Object_SetCollisionTreeOption(true);
        Instance_SetLastId(100000);
        Instance_ResetDestroyedCount();
    }
    void TearDown() override
    {
        m_room.Clear();
        Object_SetCollisionTreeOption(false);
        Run_ClearPendingLists();
        Object_FreeTable();
    }

    std::vector<int32_t> ActiveIds() const
    {
        std::vector<int32_t> ids;
        for (CInstance* at = m_room.m_active.head; at; at = at->m_roomNext)
            ids.push_back(at->m_id);
        return ids;
    }

    CRoom m_room;
    int32_t m_object = 0;
    int32_t m_other = 0;
};

TEST_F(RoomInstances, BuiltFromRoomDataInCreatedIdOrder)
{
    datafile::Room r;
    auto inst = [](int32_t id, int32_t object, uint32_t colour) {
        datafile::RoomInstance i;
        i.id = id;
        i.object = object;
        i.colour = colour;
        i.creationCode = id == 100003 ? 1 : -1;
        return i;
    };
    // Ids are not in ascending order here, and 100004 has object -1, so it makes no instance and
    // is missing from m_createdIds too. 100001 alone has a colour other than 0xFFFFFFFF, which
    // costs it the plain-draw flag.
    r.instances = {inst(100003, 0, 0xFFFFFFFF), inst(100004, -1, 0xFFFFFFFF), inst(100001, 1, 0x80FFFFFF),
                   inst(100002, 0, 0xFFFFFFFF)};
    // The file is local to the test, so its rooms and code entries are freed before TearDown
    // clears m_room.
    RoomFile file(GameWithRooms({r}));
    ASSERT_TRUE(file.LoadRooms());
    m_room.CopyFrom(Room_Get(0), false, true);

    EXPECT_EQ(m_room.m_createdIds, (std::vector<int32_t>{100003, 100001, 100002}));
    // Depth order: object 1 has the lower depth and goes first; equal depths keep their order.
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{100001, 100003, 100002}));
    CInstance* first = Instance_FindById(100003);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->m_creationCode, nullptr);
    EXPECT_EQ(first->m_creationCode->m_index, 1);
    EXPECT_EQ(first->m_preCreateCode, nullptr);
    EXPECT_TRUE(first->m_instanceFlags & INSTANCE_PLAIN_DRAW);
    EXPECT_FALSE(Instance_FindById(100001)->m_instanceFlags & INSTANCE_PLAIN_DRAW);
    EXPECT_EQ(Instance_FindById(100004), nullptr);
    // Entering the tree computed each box.
    for (CInstance* at = m_room.m_active.head; at; at = at->m_roomNext)
        EXPECT_FALSE(at->m_instanceFlags & INSTANCE_BBOX_DIRTY);
}

// With 250 destroyed the count is not above the threshold and the planted 999 survives; with 251
// the tree is rebuilt and the box is computed again, giving 0. Three live instances remain in both
// rounds.
TEST_F(RoomInstances, DestroyedSweepRebuildsTheTreeOnlyAboveTheThreshold)
{
    Run_Room = &m_room;
    for (int32_t destroyed : {250, 251}) {
        SCOPED_TRACE(destroyed);
        for (int32_t i = 0; i < destroyed + 3; ++i)
            m_room.CreateInstance(0, 0, m_object);
        int32_t n = 0;
        // The walk reads m_roomNext after Instance_Destroy, so it relies on a destroyed instance
        // staying linked until the sweep.
        for (CInstance* at = m_room.m_active.head; at; at = at->m_roomNext, ++n) {
            if (n < destroyed) Instance_Destroy(at);
            else at->m_bboxLeft = 999; // only a rebuild recomputes it
        }
        EXPECT_EQ(Instance_DestroyedCount(), destroyed);
        m_room.RemoveDestroyedInstances();
        EXPECT_EQ(m_room.m_active.count, 3);
        EXPECT_EQ(Instance_DestroyedCount(), 0);
        EXPECT_EQ(m_room.m_active.head->m_bboxLeft, destroyed > 250 ? 0 : 999);
        m_room.Reset();
    }
    Run_Room = nullptr;
}

// The sweep lets go of the collision lists' links only of instances that were ever in one;
// one still listed leaves when it stops being held in the tree.
TEST_F(RoomInstances, OnlyInstancesOnceListedHaveCollisionLinksToLeave)
{
    Run_Room = &m_room;
    CInstance* listed = m_room.CreateInstance(0, 0, m_object);
    listed->m_instanceFlags |= INSTANCE_SOLID;
    listed->MarkCollisionDirty();
    std::vector<CInstance*> unlisted;
    // 300 is above the sweep's threshold of 250, so the surviving instance has to keep its place
    // in the moved list through a tree rebuild as well.
    for (int32_t i = 0; i < 300; ++i) unlisted.push_back(m_room.CreateInstance(0, 0, m_object));
    EXPECT_TRUE(listed->m_tied);
    EXPECT_FALSE(unlisted[0]->m_tied);
    for (CInstance* instance : unlisted) Instance_Destroy(instance);
    m_room.RemoveDestroyedInstances();
    ASSERT_EQ(m_room.m_active.count, 1);
    EXPECT_EQ(g_CollisionMoved.next, &listed->m_movedLink);
    listed->m_instanceFlags &= ~INSTANCE_SOLID;
    listed->RemoveFromCollisionTree();
    // The list is circular around g_CollisionMoved, so a head that points at itself means empty.
    EXPECT_EQ(g_CollisionMoved.next, &g_CollisionMoved);
    Run_Room = nullptr;
}

TEST_F(RoomInstances, ActivationMovesInstancesBetweenTheLists)
{
    CInstance* a = m_room.CreateInstance(0, 0, m_object);
    CInstance* b = m_room.CreateInstance(0, 0, m_object);
    CInstance* c = m_room.CreateInstance(0, 0, m_other);
    a->SetDeactivated(true);
    b->SetDeactivated(true);
    m_room.ApplyActivations();
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{c->m_id}));
    EXPECT_EQ(m_room.m_deactivated.head, a);
    EXPECT_EQ(m_room.m_deactivated.tail, b);
    EXPECT_EQ(m_room.m_deactivated.count, 2);
    EXPECT_EQ(Object_Get(m_object)->m_instances.first, nullptr);

    b->SetDeactivated(false);
    m_room.ApplyActivations();
    // b comes back behind c because of its greater depth, and is linked into its object's instance
    // list again.
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{c->m_id, b->m_id}));
    EXPECT_EQ(m_room.m_deactivated.count, 1);
    ASSERT_NE(Object_Get(m_object)->m_instances.first, nullptr);
    EXPECT_EQ(Object_Get(m_object)->m_instances.first->instance, b);

    // A removed deactivated instance leaves the deactivated list.
    m_room.RemoveInstance(a);
    EXPECT_EQ(m_room.m_deactivated.count, 0);
}

TEST_F(RoomInstances, InstanceRecordsForTheNextStart)
{
    CRoom& room = m_room;
    EXPECT_EQ(room.m_data, nullptr);
    Instance_SetLastId(100020);
    EXPECT_EQ(room.AddInstanceRecord(10.7f, -3.2f, m_object), 100021);
    ASSERT_NE(room.m_data, nullptr);
    ASSERT_EQ(room.m_data->instances.size(), 1u);
    const RoomInstanceRecord& rec = room.m_data->instances[0];
    // Coordinates are cut toward zero: 10.7 becomes 10 and -3.2 becomes -3, where rounding down
    // would give -4.
    EXPECT_EQ(rec.x, 10);
    EXPECT_EQ(rec.y, -3);
    EXPECT_EQ(rec.colour, 0xFFFFFFFFu);
    EXPECT_EQ(Code_GetByIndex(rec.creationCode), nullptr);

    // While someone else holds the data, adding a record gives the room a longer copy instead of
    // growing the shared one: this pointer still sees one record when the room has two.
    std::shared_ptr<RoomData> before = room.m_data;
    EXPECT_EQ(room.AddInstanceRecord(0, 0, m_object), 100022);
    EXPECT_EQ(room.m_data->instances.size(), 2u);
    EXPECT_EQ(before->instances.size(), 1u);
    room.ClearInstanceRecords();
    EXPECT_EQ(room.m_data->instances.size(), 2u);
}

TEST_F(RoomInstances, CurrentRoomServesInstanceCreation)
{
    Run_Room = &m_room;
    // No room is passed: the instance goes into the one Run_Room points at.
    CInstance* made = Instance_CreateAt(4, 5, m_object);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_id, 100001);
    EXPECT_EQ(m_room.m_active.head, made);
    Run_Room = nullptr;
}

} // namespace
