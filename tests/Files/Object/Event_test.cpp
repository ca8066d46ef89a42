// Event dispatch: room-order and per-object order, the nesting limit, event_inherited,
// the gates of a pending room change and a pending error, and timeline moments.
#include "Files/Object/Event.h"

#include "Files/Code/CodeLink.h"
#include "Files/Object/ObjectInternal.h"
#include "Files/Timeline/Timeline.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace event_test {
using datafile::Event;

std::string LastError() { return Error_GetLast() ? Error_GetLast()->text : ""; }

TEST(EventDispatch, PerformAllRunsInRoomOrderAndListsFollowObjectIndex)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objLow", -1, {Event{3, 0, 1}}), ObjectWorld::Obj("objHigh", -1, {Event{3, 0, 2}})}));
    CInstance* high = world.Create(1);
    CInstance* low = world.Create(0);
    world.calls.clear();
    Instance_PerformEventAll(3, 0);
    ASSERT_EQ(world.Codes(), (std::vector<int>{2, 1})); // creation order at equal depth
    EXPECT_EQ(world.calls[0].self, high);
    EXPECT_EQ(world.calls[0].other, high);
    EXPECT_EQ(world.calls[1].self, low);

    // Through the event list, objects come in ascending index.
    world.calls.clear();
    int32_t count;
    const int32_t* list = Object_GetEventList(3, 0, &count);
    for (int32_t i = 0; i < count; i++)
        for (CInstance* at : world.RoomOrder())
            if (at->m_objectIndex == list[i]) PerformEvent(at, at, list[i], 3, 0);
    EXPECT_EQ(world.Codes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(g_EventType, -1);
}

TEST(EventDispatch, NestingStopsAtTheThirtyThirdLevel)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objLoop", -1, {Event{7, 10, 1}})}));
    CInstance* self = world.Create(0);
    world.calls.clear();
    world.onCall = [](int, CInstance* s, CInstance* o) { Instance_PerformOwnEvent(s, o, 7, 10); };
    Instance_PerformOwnEvent(self, self, 7, 10);
    EXPECT_EQ(world.calls.size(), size_t(EVENT_RECURSION_LIMIT));
    EXPECT_NE(LastError().find("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting"),
              std::string::npos);
    EXPECT_EQ(g_EventRecursionDepth, 0);
    EXPECT_EQ(g_EventType, -1);
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_ABORT);
}

TEST(EventDispatch, InheritedClimbsTheChainByOwner)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({
        ObjectWorld::Obj("objBase", -1, {Event{7, 11, 1}}),
        ObjectWorld::Obj("objMiddle", 0),
        ObjectWorld::Obj("objEnemy", 1, {Event{7, 11, 2}}),
        ObjectWorld::Obj("objBat", 2),
    }));
    CInstance* bat = world.Create(3);
    world.calls.clear();
    world.onCall = [](int, CInstance* s, CInstance* o) { Event_PerformInherited(s, o); };
    Instance_PerformOwnEvent(bat, bat, 7, 11);
    ASSERT_EQ(world.Codes(), (std::vector<int>{2, 1}));
    EXPECT_EQ(world.calls[0].eventObject, 2); // the owner, not the instance's object
    // objMiddle holds objBase's event: its owner becomes event_object and the top ends it.
    EXPECT_EQ(world.calls[1].eventObject, 0);
    EXPECT_EQ(world.calls[1].self, bat);
    EXPECT_EQ(world.calls[1].eventType, 7);
    EXPECT_EQ(world.calls[1].eventNumber, 11);
    EXPECT_EQ(g_EventObject, 0);
    EXPECT_EQ(g_EventType, -1);
}

// The levels whose owner or parent is not in the list by index: one found only in the
// table, and a parent deleted under its child (the index kept, the record gone).
TEST(EventDispatch, InheritedFindsOwnersAndParentsOutsideTheListAsTheTableDoes)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({
        ObjectWorld::Obj("objBase", -1, {Event{7, 11, 1}}),
        ObjectWorld::Obj("objMiddle", 0, {Event{7, 11, 2}}),
        ObjectWorld::Obj("objBat", 1, {Event{7, 11, 3}}),
    }));
    CInstance* bat = world.Create(2);
    constexpr int32_t kFar = OBJECT_INDEX_LIMIT + 5;
    auto* far = new CObjectLM(kFar);
    far->m_parentIndex = 0;
    Object_Insert(far);
    world.calls.clear();
    g_EventObject = kFar;
    g_EventType = 7;
    g_EventNumber = 11;
    Event_PerformInherited(bat, bat);
    ASSERT_EQ(world.Codes(), (std::vector<int>{1}));
    EXPECT_EQ(world.calls[0].eventObject, 0);
    EXPECT_EQ(g_EventObject, kFar);
    Event_Init();

    // The far record as objMiddle's parent, holding objBase's event (events belong to the
    // table, not to the records that hold them).
    far->m_events.Insert(Event_Key(7, 11), Object_Get(0)->GetEvent(7, 11));
    Object_Get(1)->m_parentIndex = kFar;
    world.calls.clear();
    world.onCall = [](int, CInstance* s, CInstance* o) { Event_PerformInherited(s, o); };
    Instance_PerformOwnEvent(bat, bat, 7, 11);
    EXPECT_EQ(world.Codes(), (std::vector<int>{3, 2, 1}));

    Object_Get(1)->m_parentIndex = 0;
    Object_Delete(0);
    world.calls.clear();
    Instance_PerformOwnEvent(bat, bat, 7, 11);
    EXPECT_EQ(world.Codes(), (std::vector<int>{3, 2}));
    EXPECT_EQ(g_EventRecursionDepth, 0);
    EXPECT_EQ(g_EventType, -1);
}

// Stands in for the game's event functions whose whole body is event_inherited; it counts
// its runs, so that a chain run as it is shows each level and a chain left out shows none.
int g_inheritingRuns = 0;
void InheritsCounted(CInstance* self, CInstance* other)
{
    g_inheritingRuns++;
    Event_PerformInherited(self, other);
}

// Event 7/12 climbs to an object without it, 7/11 to objBase's code; the Other events
// from objBat up are marked as only inheriting.
TEST(EventDispatch, AChainThatOnlyInheritsRunsWhereItReachesCodeAndIsLeftOutWhereNot)
{
    constexpr int kInherits = ObjectWorld::kCodeCount - 1;
    ObjectWorld world;
    static CompiledFunction table[ObjectWorld::kCodeCount];
    for (int i = 0; i < ObjectWorld::kCodeCount; i++) table[i] = *Code_CompiledFunctionAt(i);
    table[kInherits] = {"lum_test_inherits", &InheritsCounted};
    Code_SetCompiledFunctions(table, ObjectWorld::kCodeCount);
    Code_MarkOnlyInherits(&InheritsCounted);
    ASSERT_TRUE(world.Load({
        ObjectWorld::Obj("objBase", -1, {Event{7, 11, 1}}),
        ObjectWorld::Obj("objMiddle", 0, {Event{7, 11, kInherits}, Event{7, 12, kInherits}}),
        ObjectWorld::Obj("objBat", 1, {Event{7, 11, kInherits}, Event{7, 12, kInherits}}),
    }));
    CInstance* bat = world.Create(2);
    world.calls.clear();

    // Nothing runs; the error flag is cleared as a run clears it.
    g_inheritingRuns = 0;
    g_ErrorPending = true;
    Instance_PerformOwnEvent(bat, bat, 7, 12);
    EXPECT_EQ(g_inheritingRuns, 0);
    EXPECT_TRUE(world.calls.empty());
    EXPECT_FALSE(g_ErrorPending);
    EXPECT_EQ(g_EventRecursionDepth, 0);
    EXPECT_EQ(g_EventType, -1);

    // Every level runs on the way to code.
    Instance_PerformOwnEvent(bat, bat, 7, 11);
    EXPECT_EQ(g_inheritingRuns, 2);
    ASSERT_EQ(world.Codes(), (std::vector<int>{1}));
    EXPECT_EQ(world.calls[0].eventObject, 0);
    EXPECT_EQ(world.calls[0].self, bat);

    // Where the chain would pass the nesting limit it runs, and reports it.
    g_inheritingRuns = 0;
    g_EventRecursionDepth = EVENT_RECURSION_LIMIT - 1;
    Instance_PerformOwnEvent(bat, bat, 7, 12);
    EXPECT_EQ(g_inheritingRuns, 1);
    EXPECT_NE(LastError().find("PerformEvent recursion depth failure"), std::string::npos);
    EXPECT_EQ(g_EventRecursionDepth, EVENT_RECURSION_LIMIT - 1);
    g_EventRecursionDepth = 0;
    g_RoomChangeCode = ROOM_CHANGE_NONE;
}

TEST(EventDispatch, GatesWhileARoomChangeIsPending)
{
    struct Case {
        int32_t type, subtype;
        bool persistentInstance, persistentRoom, errorPending;
        bool runs;
    };
    const Case cases[] = {
        {3, 0, false, false, false, false}, // Step of a plain instance dropped
        {1, 0, false, false, false, false}, // Destroy too, in a plain room
        {1, 0, true, false, false, true},   // but a persistent instance's Destroy runs
        {2, 0, true, false, false, true},   // and its alarm
        {3, 0, true, false, false, false},  // never its Step
        {7, 10, false, true, false, true},  // a persistent room lets Other through
        {12, 0, false, false, false, true}, // Clean Up ignores the room change
        {12, 0, true, true, true, false},   // but not a pending error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subtype));
        ObjectWorld world;
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("obj", -1, {Event{uint32_t(c.type), c.subtype, 1}})}));
        CInstance* self = world.Create(0);
        if (c.persistentInstance) self->m_instanceFlags |= INSTANCE_PERSISTENT;
        Run_Room->m_persistent = c.persistentRoom;
        g_RoomChangeCode = 5;
        g_ErrorPending = c.errorPending;
        world.calls.clear();
        Instance_PerformOwnEvent(self, self, c.type, c.subtype);
        EXPECT_EQ(world.calls.size(), c.runs ? 1u : 0u);
        g_ErrorPending = false;
    }
}

TEST(EventDispatch, PerformAllKeepsWalkingAfterARoomChangeWithTheRestrictedKinds)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("obj", -1, {Event{7, 4, 1}})}));
    CInstance* first = world.Create(0);
    world.Create(0); // plain: skipped once the change is pending
    CInstance* third = world.Create(0);
    third->m_instanceFlags |= INSTANCE_PERSISTENT;
    world.calls.clear();
    world.onCall = [&world](int, CInstance*, CInstance*) { g_RoomChangeCode = 3; };
    Instance_PerformEventAll(7, 4);
    ASSERT_EQ(world.calls.size(), 2u);
    EXPECT_EQ(world.calls[0].self, first);
    EXPECT_EQ(world.calls[1].self, third);
    // With the change already pending nothing starts.
    world.calls.clear();
    Instance_PerformEventAll(7, 4);
    EXPECT_TRUE(world.calls.empty());
}

TEST(EventDispatch, TimelineMomentsRunAsTheirOwnEventKind)
{
    ObjectWorld world;
    // Scripts 0 and 1 of the data file run compiled functions 5 and 6.
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("obj")}, 17, {datafile::Room{}},
                           {datafile::Script{"scrFirst", 5, std::nullopt}, datafile::Script{"scrMoment", 6, std::nullopt}}));
    CInstance* self = world.Create(0);
    while (Timeline_Add() < 4) {
    }
    Timeline_Get(4)->AddMomentScript(30, 0);
    Timeline_Get(4)->AddMomentScript(31, 1);
    world.calls.clear();
    Timeline_PerformMoment(self, self, 4, 0);
    ASSERT_EQ(world.calls.size(), 1u);
    EXPECT_EQ(world.calls[0].eventType, EVENT_TIMELINE);
    EXPECT_EQ(world.calls[0].eventObject, 4);
    EXPECT_EQ(world.calls[0].eventNumber, 30);
    Timeline_PerformMoment(self, self, 4, 1);
    ASSERT_EQ(world.Codes(), (std::vector<int>{5, 6}));
    EXPECT_EQ(world.calls[1].eventNumber, 31);
    EXPECT_EQ(world.calls[1].self, self);
    Timeline_PerformMoment(self, self, 5, 0); // no such timeline
    EXPECT_EQ(world.calls.size(), 2u);
    EXPECT_EQ(g_EventType, -1);
}

}  // namespace event_test
