// Rooms in the run on a writer-made file: persistent instances carried through a
// persistent room and back, instances whose lists change twice in one pass, instances
// parked in a room whose object goes meanwhile, and the collision tree of a room's start.
#include "Files/Run/Run.h"

#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Run/Run_Passes.h"
#include "support/ObjectWorld.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace run_room_test {
using datafile::Event;

// Codes recorded by the Step events. StepOnce counts by instance and not by code, so a test that
// cares which object's event ran has to look at world.Codes() as well.
constexpr int kKeeperStep = 1;
constexpr int kPlainStep = 2;

// Step events per instance id over one Step pass.
std::map<int32_t, int> StepOnce(ObjectWorld& world)
{
    // Cleared at the start and not at the end, so that callers can still read this pass from
    // world.calls or world.Codes() afterwards.
    world.calls.clear();
    Instance_StepEvents(STEP_NORMAL);
    // Settles whatever the events queued, so the checks that follow see finished lists.
    Run_FlushInstances();
    std::map<int32_t, int> steps;
    // An instance linked twice would show a count of 2, and one that was lost would have no entry,
    // so comparing the whole map finds both.
    for (const ObjectWorld::Call& c : world.calls) steps[c.self->m_id]++;
    return steps;
}

// Every id the room files name answers with a live instance or with none.
void ExpectNoDestroyedById()
{
    for (int32_t id : {100001, 100002, 100003}) {
        CInstance* found = Instance_FindById(id);
        EXPECT_TRUE(!found || !(found->m_instanceFlags & INSTANCE_DESTROYED)) << id;
    }
}

TEST(RunRoom, PersistentInstanceReturningToAPersistentRoom)
{
    ObjectWorld world;
    auto keeper = ObjectWorld::Obj("objKeeper", -1, {Event{3, 0, kKeeperStep}});
    keeper.persistent = true;
    // RoomWith takes pairs of object index and instance id, then whether the room is persistent.
    // Room 0 is kept when left, room 1 is not.
    ASSERT_TRUE(world.Load({keeper, ObjectWorld::Obj("objPlain", -1, {Event{3, 0, kPlainStep}})}, 17,
                           {ObjectWorld::RoomWith({{0, 100001}, {1, 100002}}, true),
                            ObjectWorld::RoomWith({{1, 100003}}, false)}));
    EXPECT_EQ(StepOnce(world), (std::map<int32_t, int>{{100001, 1}, {100002, 1}}));

    // The keeper travels along, while 100002 stays parked in room 0 and must not step here.
    Run_SwitchRoom(1);
    ExpectNoDestroyedById();
    EXPECT_EQ(StepOnce(world), (std::map<int32_t, int>{{100001, 1}, {100003, 1}}));

    Run_SwitchRoom(0);
    ExpectNoDestroyedById();
    // Room 0's file also lists the keeper. Coming back must not leave a second one beside the one
    // that travelled, so its object holds one instance and the room two.
    EXPECT_EQ(Object_Get(0)->m_instances.count, 1);
    EXPECT_EQ(world.Active().count, 2);
    EXPECT_EQ(StepOnce(world), (std::map<int32_t, int>{{100001, 1}, {100002, 1}}));

    CInstance* returned = Instance_FindById(100001);
    ASSERT_NE(returned, nullptr);
    // A leftover link or id entry from the two switches would still be found after this, so the id
    // lookup, the object's count and the Step pass are all checked again.
    Instance_Destroy(returned);
    Run_FlushInstances();
    ExpectNoDestroyedById();
    EXPECT_EQ(Instance_FindById(100001), nullptr);
    EXPECT_EQ(Object_Get(0)->m_instances.count, 0);
    EXPECT_EQ(StepOnce(world), (std::map<int32_t, int>{{100002, 1}}));
}

TEST(RunRoom, ActivatedAndChangedInOnePassIsLinkedOnce)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objOld", -1, {Event{3, 0, 1}}),
                            ObjectWorld::Obj("objNew", -1, {Event{3, 0, 2}})}));
    CInstance* a = world.Create(0);
    Instance_QueueActivation(a, false);
    Run_FlushInstances();
    ASSERT_EQ(world.Deactivated().head, a);

    // One pass: activated, then given a new object.
    Instance_QueueActivation(a, true);
    // Both changes are pending at the same flush, and each would link the instance to an object's
    // lists. It has to end up once in the new object's lists and not at all in the old one's.
    Instance_ChangeObject(a, 1);
    Run_FlushInstances();
    EXPECT_EQ(Object_Get(0)->m_instances.count, 0);
    EXPECT_EQ(Object_Get(1)->m_instances.count, 1);
    EXPECT_EQ(Object_Get(1)->m_instancesWithChildren.count, 1);
    EXPECT_EQ(StepOnce(world), (std::map<int32_t, int>{{a->m_id, 1}}));

    // And the other way round: given a new object, then deactivated.
    Instance_ChangeObject(a, 0);
    // Deactivation wins for the lists, so neither object holds the instance after the flush. The
    // object change is still kept: once activated, it joins object 0.
    Instance_QueueActivation(a, false);
    Run_FlushInstances();
    EXPECT_EQ(Object_Get(0)->m_instances.count, 0);
    EXPECT_EQ(Object_Get(1)->m_instances.count, 0);
    Instance_QueueActivation(a, true);
    Run_FlushInstances();
    EXPECT_EQ(Object_Get(0)->m_instances.count, 1);

    Instance_Destroy(a);
    Run_FlushInstances();
    EXPECT_EQ(Object_Get(0)->m_instances.count, 0);
    EXPECT_TRUE(StepOnce(world).empty());
}

TEST(RunRoom, DestroyedWhileDeactivatedGoesWhenActivated)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("obj", -1, {Event{3, 0, 1}})}));
    CInstance* a = world.Create(0);
    // Saved now because the instance may be gone by the time the id is looked up.
    int32_t id = a->m_id;
    Instance_QueueActivation(a, false);
    Run_FlushInstances();
    Instance_Destroy(a);
    Run_FlushInstances();
    EXPECT_EQ(world.Deactivated().head, a); // the sweep leaves deactivated instances alone
    Instance_QueueActivation(a, true);
    // The first flush carries out the activation and so brings the instance within reach of the
    // sweep for destroyed ones; after the second it must be gone from both lists and from the id
    // lookup.
    Run_FlushInstances();
    Run_FlushInstances();
    EXPECT_EQ(Instance_FindById(id), nullptr);
    EXPECT_EQ(world.Active().count, 0);
    EXPECT_EQ(world.Deactivated().count, 0);
}

TEST(RunRoom, InstancesParkedInAPersistentRoomComeBackWithoutTheirDeletedObject)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objPlain", -1, {Event{3, 0, kPlainStep}})}, 17,
                           {ObjectWorld::RoomWith({{0, 100001}}, true), ObjectWorld::RoomWith({}, false)}));
    Run_SwitchRoom(1);
    TestValue args[1] = {Real(0)}, result;
    // The object goes while its instance is parked with room 0, outside the current room's lists.
    // The instance has to come back with a null object pointer and its old index.
    F_object_delete(&result, nullptr, nullptr, 1, args);
    Run_SwitchRoom(0);
    CInstance* parked = Instance_FindById(100001);
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->m_object, nullptr);
    EXPECT_EQ(parked->m_objectIndex, 0);
    EXPECT_TRUE(StepOnce(world).empty());
}

// Changes queued in a persistent room's Room End settle in that room, before its
// instances are parked: nothing of them reaches the next room.
TEST(RunRoom, ChangesQueuedInAPersistentRoomsEndStayInThatRoom)
{
    constexpr int kStep = 1, kRoomEnd = 2, kOtherStep = 3, kControlEnd = 4;
    enum class Change { Object, Deactivation, DestroyedOnActivation };
    // Each kind of change gets a world of its own, so nothing from one round can reach the next.
    for (Change change : {Change::Object, Change::Deactivation, Change::DestroyedOnActivation}) {
        SCOPED_TRACE(int(change));
        ObjectWorld world;
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objPlain", -1, {Event{3, 0, kStep}, Event{7, 5, kRoomEnd}}),
                                ObjectWorld::Obj("objOther", -1, {Event{3, 0, kOtherStep}}),
                                ObjectWorld::Obj("objControl", -1, {Event{7, 5, kControlEnd}})},
                               17,
                               {ObjectWorld::RoomWith({{0, 100001}, {2, 100002}}, true),
                                ObjectWorld::RoomWith({{1, 100003}}, false)}));
        // 100001 raises kRoomEnd and changes itself in the first two cases. In the third it is
        // deactivated, so the control instance acts on it from its own Room End event.
        world.onCall = [change](int code, CInstance* self, CInstance*) {
            if (code == kRoomEnd && change == Change::Object) Instance_ChangeObject(self, 1);
            if (code == kRoomEnd && change == Change::Deactivation) Instance_QueueActivation(self, false);
            if (code == kControlEnd && change == Change::DestroyedOnActivation) {
                CInstance* parked = Instance_FindById(100001);
                Instance_QueueActivation(parked, true);
                Instance_Destroy(parked);
            }
        };
        // The flush makes the instance truly deactivated before the switch, so that its activation
        // and its destruction are both queued during Room End.
        if (change == Change::DestroyedOnActivation) {
            Instance_QueueActivation(Instance_FindById(100001), false);
            Run_FlushInstances();
        }

        Run_SwitchRoom(1);
        // Only the instance of room 1 may step. A change that settled too late would put 100001
        // into this room's lists and add an entry here.
        EXPECT_EQ(StepOnce(world), (std::map<int32_t, int>{{100003, 1}}));
        if (change == Change::DestroyedOnActivation) {
            EXPECT_EQ(Instance_FindById(100001), nullptr);
        }

        Run_SwitchRoom(0);
        // The handler can stay set through the switch back, as the only object in room 1 has no
        // Room End event.
        world.onCall = nullptr;
        switch (change) {
        case Change::Object:
            EXPECT_EQ(StepOnce(world), (std::map<int32_t, int>{{100001, 1}}));
            // StepOnce leaves its calls in place, so this shows that 100001 now runs the Step
            // event of its new object.
            EXPECT_EQ(world.Codes(), std::vector<int>{kOtherStep});
            EXPECT_EQ(Object_Get(1)->m_instances.count, 1);
            break;
        case Change::Deactivation:
            // Nothing steps: 100001 came back still deactivated, and the control object has no
            // Step event.
            EXPECT_TRUE(StepOnce(world).empty());
            ASSERT_EQ(world.Deactivated().head, Instance_FindById(100001));
            Instance_QueueActivation(world.Deactivated().head, true);
            Run_FlushInstances();
            EXPECT_EQ(StepOnce(world), (std::map<int32_t, int>{{100001, 1}}));
            break;
        case Change::DestroyedOnActivation:
            EXPECT_EQ(Instance_FindById(100001), nullptr);
            // The one instance left is the control, 100002.
            EXPECT_EQ(world.Active().count + world.Deactivated().count, 1);
            break;
        }
    }
}

// The room's start builds the collision tree over the instances of its file: each is held
// once, under its box, after the first start and after a restart of the same room.
TEST(RunRoom, RoomFileInstancesAreInTheTreeOnceAfterEachStart)
{
    // Set before the world loads, because the tree is built when the room starts.
    Object_SetCollisionTreeOption(true);
    {
        ObjectWorld world;
        auto wall = ObjectWorld::Obj("objWall");
        wall.solid = true;
        datafile::Room room = ObjectWorld::RoomWith({{0, 100001}, {1, 100002}, {0, 100003}}, false);
        // With the first instance left at its default place, this puts a wall at 0, a plain
        // instance at 40 and a second wall at 80.
        room.instances[1].x = 40;
        room.instances[2].x = 80;
        ASSERT_TRUE(world.Load({wall, ObjectWorld::Obj("objPlain")}, 17, {room}));
        // The first round looks at the start made by loading, the second at the restart from the
        // end of the first round.
        for (int start = 0; start < 2; start++) {
            SCOPED_TRACE(start);
            std::vector<int32_t> held;
            const int32_t everywhere[4] = {-1000, -1000, 1000, 1000};
            Collision_SearchTree(
                everywhere,
                [](CInstance* instance, void* out) {
                    // Returning true keeps the search going, so every instance held is collected,
                    // and one held twice would appear twice.
                    static_cast<std::vector<int32_t>*>(out)->push_back(instance->m_id);
                    return true;
                },
                &held);
            // Sorted so that the check does not depend on the order the tree is walked in. The
            // plain instance is missing because it is not solid.
            std::sort(held.begin(), held.end());
            EXPECT_EQ(held, (std::vector<int32_t>{100001, 100003}));
            // A small box around x 80 that reaches neither the first wall nor the plain instance,
            // so a hit shows that the wall is held under its own place.
            const int32_t atSecondWall[4] = {79, -1, 81, 1};
            CInstance* found = nullptr;
            Collision_SearchTree(
                atSecondWall,
                [](CInstance* instance, void* out) {
                    *static_cast<CInstance**>(out) = instance;
                    // Returning false ends the search at the first hit.
                    return false;
                },
                &found);
            EXPECT_EQ(found, Instance_FindById(100003));
            for (CInstance* at : world.RoomOrder())
                EXPECT_EQ((at->m_instanceFlags & INSTANCE_IN_TREE) != 0, at->m_object->IsSolid()) << at->m_id;
            Run_SwitchRoom(0);
        }
    }
    // The option outlives the world, so it is put back for the tests that run afterwards.
    Object_SetCollisionTreeOption(false);
}

}  // namespace run_room_test
