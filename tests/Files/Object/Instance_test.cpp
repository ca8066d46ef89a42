// Instances: construction defaults, ids, the depth-ordered room list, destruction and
// the pending lists settled after a pass, pass stamps, object change, iteration,
// copying, the saved record, and the accessors kept with the object code.
#include "Files/Object/Instance.h"
#include "Files/Object/InstanceWalk.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/With.h"
#include "Files/Variable/Variable.h"
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

namespace instance_test {
using datafile::Event;

std::vector<std::optional<datafile::Object>> Family()
{
    auto enemy = ObjectWorld::Obj("objEnemy", -1, {Event{1, 0, 1}, Event{12, 0, 2}, Event{3, 0, 3}});
    enemy.depth = 10;
    enemy.sprite = 4;
    enemy.mask = 6;
    enemy.solid = true;
    auto bat = ObjectWorld::Obj("objBat", 0);
    bat.depth = 10;
    auto wall = ObjectWorld::Obj("objWall");
    wall.depth = -5;
    wall.persistent = true;
    return {enemy, bat, wall};
}

std::vector<CInstance*> Iterate(int32_t target, CInstance* self, bool deactivated = false)
{
    std::vector<CInstance*> seen;
    CInstanceIterator it;
    for (it.Begin(target, self, nullptr, deactivated); it.Current(); it.Advance()) seen.push_back(it.Current());
    return seen;
}

TEST(Instance, ConstructionDefaults)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* a = world.Create(0, 32, 48);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_id, 100001);
    EXPECT_EQ(a->m_kind, OBJECT_KIND_INSTANCE);
    EXPECT_EQ(a->m_object, Object_Get(0));
    EXPECT_EQ(a->m_gravityDirection, 270.0f);
    EXPECT_EQ(a->m_imageBlend, 0xffffffu);
    EXPECT_EQ(a->m_imageSpeed, 1.0f);
    EXPECT_EQ(a->m_imageXScale, 1.0f);
    EXPECT_EQ(a->m_imageAlpha, 1.0f);
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; i++) EXPECT_EQ(a->m_alarm[i], -1);
    EXPECT_FALSE(a->HasPathTimeline());
    EXPECT_EQ(a->PathTimeline().timelineSpeed, 1.0f);
    EXPECT_EQ(a->m_mouseOver, 2);
    EXPECT_EQ(a->m_collisionPass, -1);
    EXPECT_EQ(a->m_layer, -1);
    EXPECT_EQ(a->m_skeletonFramesSeen, -1.0f);
    EXPECT_EQ(a->m_xstart, 32.0f);
    EXPECT_EQ(a->m_yprevious, 48.0f);
    EXPECT_EQ(a->m_depth, 10.0f);
    EXPECT_EQ(a->m_spriteIndex, 4);
    EXPECT_EQ(a->m_maskIndex, 6);
    EXPECT_EQ(a->m_instanceFlags & (INSTANCE_SOLID | INSTANCE_VISIBLE | INSTANCE_CREATED | INSTANCE_BBOX_DIRTY),
              uint32_t(INSTANCE_SOLID | INSTANCE_VISIBLE | INSTANCE_CREATED | INSTANCE_BBOX_DIRTY));
    EXPECT_EQ(Object_Get(0)->m_instances.count, 1);

    CInstance* w = world.Create(2);
    EXPECT_EQ(w->m_id, 100002);
    EXPECT_TRUE(w->m_instanceFlags & INSTANCE_PERSISTENT);
    EXPECT_FALSE(w->m_instanceFlags & INSTANCE_SOLID);
    EXPECT_EQ(Instance_FindById(100002), w);
    EXPECT_EQ(Instance_FindById(100003), nullptr);

    CInstance loose(0, 0, 5, 0, false);
    loose.SetObjectIndex(-1, false);
    EXPECT_EQ(loose.m_objectIndex, 0);
    EXPECT_EQ(loose.m_object, nullptr);
}

TEST(Instance, CreatingAMissingObjectReportsAndGivesNull)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    EXPECT_EQ(world.Create(9), nullptr);
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_NE(std::string(Error_GetLast()->text).find("Creating instance for non-existing object: 9"), std::string::npos);
    EXPECT_EQ(g_RoomChangeCode, -1); // not fatal
    EXPECT_EQ(Instance_GetLastId(), 100000);
}

TEST(Instance, IdMapNamesOneInstancePerIdAmongSharedBuckets)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    // 16384 apart: ids that share a bucket.
    constexpr int32_t kId = 200001, kNeighbour = kId + 16384, kFar = kId + 2 * 16384;
    auto* older = new CInstance(0, kId, 0);
    auto* neighbour = new CInstance(0, kNeighbour, 0);
    auto* newer = new CInstance(0, kId, 0);
    auto* far = new CInstance(0, kFar, 0);
    for (CInstance* instance : {older, neighbour, newer, far}) Instance_AddToIdMap(instance);
    EXPECT_EQ(Instance_FindById(kId), newer); // adding replaced what the id named
    Instance_AddToIdMap(newer);
    EXPECT_EQ(Instance_FindById(kId), newer);

    delete older; // no longer in the map: the bucket stays intact
    EXPECT_EQ(Instance_FindById(kNeighbour), neighbour);
    Instance_RemoveFromIdMap(neighbour); // from the middle of its bucket
    EXPECT_EQ(Instance_FindById(kNeighbour), nullptr);
    EXPECT_EQ(Instance_FindById(kId), newer);
    EXPECT_EQ(Instance_FindById(kFar), far);
    delete newer;
    EXPECT_EQ(Instance_FindById(kId), nullptr);
    EXPECT_EQ(Instance_FindById(kFar), far);

    Instance_ClearIdMap(0);
    EXPECT_EQ(Instance_FindById(kFar), nullptr);
    delete far;
    delete neighbour;
    Instance_AddToIdMap(world.Create(0)); // a map made afresh
    EXPECT_EQ(Instance_FindById(100001)->m_id, 100001);
}

TEST(Instance, IdMapKeepsEveryInstanceWhileItGrows)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    // Enough to double the buckets twice, with ids that share a bucket before and after.
    constexpr int32_t kCount = 40000, kFirst = 300000;
    std::vector<CInstance*> made;
    for (int32_t i = 0; i < kCount; i++) {
        made.push_back(new CInstance(0, kFirst + i, 0));
        Instance_AddToIdMap(made.back());
        if (i == 10) {
            ASSERT_EQ(Instance_FindById(kFirst + i), made.back());
        }
    }
    for (int32_t i = 0; i < kCount; i += 2) delete made[size_t(i)];
    for (int32_t i = 0; i < kCount; i++)
        ASSERT_EQ(Instance_FindById(kFirst + i), i % 2 ? made[size_t(i)] : nullptr) << i;
    auto* again = new CInstance(0, kFirst + 1, 0); // replaces the id's instance
    Instance_AddToIdMap(again);
    EXPECT_EQ(Instance_FindById(kFirst + 1), again);
    EXPECT_EQ(Instance_FindById(kFirst + 3), made[3]);
    Instance_ClearIdMap(0);
    EXPECT_EQ(Instance_FindById(kFirst + 3), nullptr);
    delete again;
    for (int32_t i = 1; i < kCount; i += 2) delete made[size_t(i)];
}

TEST(Instance, RoomListByDepthKeepsCreationOrderForTies)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* first = world.Create(0);
    CInstance* second = world.Create(1);
    CInstance* front = world.Create(2);
    CInstance* back = Instance_Create(0, 0, 50, 1);
    CInstance* tie = Instance_Create(0, 0, 10, 0);
    EXPECT_EQ(world.RoomOrder(), (std::vector<CInstance*>{front, first, second, tie, back}));
    EXPECT_EQ(world.Active().count, 5);
    EXPECT_EQ(world.Active().tail, back);

    // A depth change is sorted after the pass, not during it.
    back->m_depth = -100;
    Instance_QueueDepthChange(back);
    EXPECT_EQ(world.Active().tail, back);
    Run_FlushInstances();
    EXPECT_EQ(world.RoomOrder(), (std::vector<CInstance*>{back, front, first, second, tie}));
}

TEST(Instance, DepthChangesGoBackAsIfInsertedOneByOneInTheirOrder)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* p = Instance_Create(0, 0, 0, 1);
    CInstance* q = Instance_Create(0, 0, 0, 1);
    CInstance* r = Instance_Create(0, 0, 5, 1);
    CInstance* s = Instance_Create(0, 0, 5, 1);
    CInstance* t = Instance_Create(0, 0, 10, 1);
    // Queued in this order; each goes after the instances of its depth already there.
    for (auto [instance, depth] : {std::pair{t, 5.0f}, {p, 5.0f}, {r, -1.0f}, {q, 7.0f}}) {
        instance->m_depth = depth;
        Instance_QueueDepthChange(instance);
    }
    Instance_QueueDepthChange(t); // queued twice, moved once
    Run_FlushInstances();
    EXPECT_EQ(world.RoomOrder(), (std::vector<CInstance*>{r, s, t, p, q}));
    EXPECT_EQ(world.Active().count, 5);
    EXPECT_EQ(world.Active().tail, q);
}

// The room list as a vector, changed the plain way: each insertion walks from the tail
// while the depth is below the sorted depth it meets.
struct PlainRoomList {
    std::vector<std::pair<CInstance*, float>> items; // instance, sorted depth

    explicit PlainRoomList(const CInstanceList& list)
    {
        for (CInstance* at = list.head; at; at = at->m_roomNext) items.push_back({at, at->m_sortedDepth});
    }
    bool Remove(CInstance* instance)
    {
        auto at = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == instance; });
        if (at == items.end()) return false;
        items.erase(at);
        return true;
    }
    void Append(CInstance* instance) { items.push_back({instance, instance->m_sortedDepth}); }
    void Insert(CInstance* instance)
    {
        size_t at = items.size();
        while (at > 0 && instance->m_depth < items[at - 1].second) at--;
        items.insert(items.begin() + ptrdiff_t(at), {instance, instance->m_depth});
    }
    std::vector<CInstance*> Order() const
    {
        std::vector<CInstance*> order;
        for (const auto& item : items) order.push_back(item.first);
        return order;
    }
};

// Every object's lists against the room: an instance is in its object's own list and in
// the with-children lists of that object and each ancestor, once, and in no others.
void ExpectObjectListsMatchTheRoom(const std::vector<CInstance*>& active, int32_t objectCount)
{
    for (int32_t index = 0; index < objectCount; index++) {
        SCOPED_TRACE(testing::Message() << "object " << index);
        const CObjectLM* object = Object_Get(index);
        std::vector<CInstance*> own, withChildren, expectedOwn, expectedWithChildren;
        for (ObjectInstanceNode* n = object->m_instances.first; n; n = n->next) own.push_back(n->instance);
        for (ObjectInstanceNode* n = object->m_instancesWithChildren.first; n; n = n->next) {
            EXPECT_EQ(n->list, &object->m_instancesWithChildren);
            withChildren.push_back(n->instance);
        }
        for (CInstance* instance : active) {
            if (instance->m_objectIndex == index) expectedOwn.push_back(instance);
            if (Object_IsA(instance->m_objectIndex, index)) expectedWithChildren.push_back(instance);
        }
        for (auto* list : {&own, &withChildren, &expectedOwn, &expectedWithChildren})
            std::sort(list->begin(), list->end());
        EXPECT_EQ(own, expectedOwn);
        EXPECT_EQ(withChildren, expectedWithChildren);
        EXPECT_EQ(object->m_instances.count, int32_t(own.size()));
        EXPECT_EQ(object->m_instancesWithChildren.count, int32_t(withChildren.size()));
    }
}

TEST(Instance, RoomListInsertionsInRunsOfOneDepthGoWhereTheWalkFromTheTailPutsThem)
{
    // Runs of one depth (the walls of a level), broken by other depths, -0, NaN and by
    // removals, which end a run's shortcut; then more depths in turns than the list
    // remembers, drawn at random. Without a NaN the list stays in depth order, and a
    // walk may start from a shallower instance it remembers, until an instance is
    // appended at the tail out of order.
    const float nan = std::nanf("");
    for (bool withNaN : {true, false}) {
        SCOPED_TRACE(withNaN ? "with NaN" : "without NaN");
        std::vector<float> depths = {5, 5, 5, 2, 2, 9, 5, 5, nan, nan, 5, -0.0f, 0.0f, 0.0f, 9, 9, 2, nan, 5};
        std::mt19937 random(98);
        const float drawn[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -0.0f, 0.0f, 3, 3, 6, -4, 12};
        for (int32_t i = 0; i < 400; i++) depths.push_back(i % 97 == 96 ? nan : drawn[random() % std::size(drawn)]);
        if (!withNaN) std::erase_if(depths, [](float depth) { return std::isnan(depth); });
        CInstanceList list;
        PlainRoomList plain(list);
        std::vector<CInstance*> made;
        for (int32_t i = 0; i < 540; i++) {
            auto* instance = new CInstance(0, 100000 + i, 0);
            instance->m_depth = depths[size_t(i) % depths.size()];
            CInstanceList::InsertByDepth(&list, instance);
            plain.Insert(instance);
            made.push_back(instance);
            if (i == 400) {
                auto* appended = new CInstance(0, 99999, 0);
                appended->m_sortedDepth = appended->m_depth = 2.5f;
                CInstanceList::Append(&list, appended);
                plain.Append(appended);
                made.push_back(appended);
            }
            if (i % 7 == 6 && (i < 100 || i % 35 == 6)) {
                CInstance* gone = i % 2 ? made.back() : made[size_t(i * 5) % made.size()];
                EXPECT_EQ(CInstanceList::Remove(&list, gone), plain.Remove(gone));
            }
        }
        std::vector<CInstance*> order, backwards;
        for (CInstance* at = list.head; at; at = at->m_roomNext) order.push_back(at);
        for (CInstance* at = list.tail; at; at = at->m_roomPrev) backwards.insert(backwards.begin(), at);
        EXPECT_EQ(order, plain.Order());
        EXPECT_EQ(backwards, plain.Order());
        EXPECT_EQ(list.count, int32_t(plain.items.size()));
        for (CInstance* instance : made) delete instance;
    }
}

TEST(Instance, FlushesPutInstancesBackAsInsertingEachInTurn)
{
    // Activation, activation and deactivation in one pass, object change and depth change
    // of many instances (a bulk sort) and of a few, with ties, -0 and NaN among the depths,
    // queued in a scrambled order. Objects 3 and 4 are a child and a grandchild of object
    // 0, so object changes take and give back nodes in their ancestors' lists; a few
    // object changes are to no object at all, with no depth change behind them.
    // With `whole`, every instance changes (to a real object), so the depth flush may take
    // the whole room list out at once; `AllButOne` deactivates one instance first and
    // leaves one active instance out, so the queue is as long as the list without being
    // all of it.
    enum Change { Activate, ActivateAndDeactivate, ChangeObject, ChangeDepth };
    enum Whole { Some, All, AllButOne };
    struct Case {
        Change change;
        int32_t count;
        bool nan;
        Whole whole = Some;
    };
    const Case cases[] = {{Activate, 700, true},
                          {Activate, 30, true},
                          {ActivateAndDeactivate, 700, true},
                          {ActivateAndDeactivate, 700, false},
                          {ActivateAndDeactivate, 30, true},
                          {ChangeObject, 700, false},
                          {ChangeObject, 700, true},
                          {ChangeObject, 30, false},
                          {ChangeObject, 30, true},
                          {ChangeObject, 700, false, All},
                          {ChangeObject, 30, true, All},
                          {ChangeDepth, 700, true},
                          {ChangeDepth, 700, false},
                          {ChangeDepth, 30, true},
                          {ChangeDepth, 700, true, All},
                          {ChangeDepth, 700, false, AllButOne},
                          {ChangeDepth, 30, true, AllButOne}};
    constexpr int32_t kObjects = 5;
    constexpr int32_t kNoObject = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "change " << c.change << ", " << c.count << " instances, NaN " << c.nan
                                        << ", whole " << c.whole);
        std::vector<std::optional<datafile::Object>> objects;
        const int32_t parents[kObjects] = {-1, -1, -1, 0, 3};
        for (int32_t depth : {3, -2, 0, 3, 7}) {
            auto o = ObjectWorld::Obj("obj" + std::to_string(objects.size()), parents[objects.size()]);
            o.depth = depth;
            objects.push_back(o);
        }
        ObjectWorld world;
        ASSERT_TRUE(world.Load(objects));
        std::vector<float> depths = {0.0f, -0.0f, 3.0f, -3.5f, 1e30f, -1e30f, 2.0f, 7.25f, -100.0f, 3.0f};
        if (c.nan) depths.push_back(std::nanf(""));
        std::vector<CInstance*> made;
        for (int32_t i = 0; i < c.count; i++)
            made.push_back(Instance_Create(0, 0, depths[size_t(i * 3) % depths.size()], i % kObjects));
        Run_FlushInstances();
        if (c.whole == AllButOne) {
            Instance_QueueActivation(made[1], false);
            Run_FlushInstances();
        }
        std::vector<CInstance*> queued;
        for (int32_t i = 0; i < c.count; i++) {
            CInstance* instance = made[size_t((i * 389) % c.count)];
            if (c.whole == Some ? i % 5 != 4 : c.whole == All || instance != made[2]) queued.push_back(instance);
        }

        if (c.change == Activate || c.change == ActivateAndDeactivate) {
            for (CInstance* instance : made)
                if (instance->m_id % 3) Instance_QueueActivation(instance, false);
            Run_FlushInstances();
        }
        PlainRoomList plain(world.Active());
        std::vector<CInstance*> deactivated, depthChanged;
        for (size_t k = 0; k < queued.size(); k++) {
            CInstance* instance = queued[k];
            switch (c.change) {
            case Activate:
            case ActivateAndDeactivate:
                if (instance->m_roomList == &world.Deactivated()) {
                    Instance_QueueActivation(instance, true);
                    plain.Insert(instance);
                } else if (c.change == ActivateAndDeactivate) {
                    // Settled after every activation of the pass.
                    Instance_QueueActivation(instance, false);
                    deactivated.push_back(instance);
                }
                break;
            case ChangeObject:
                if (k % 7 == 3 && c.whole == Some) {
                    Instance_ChangeObject(instance, kNoObject);
                } else {
                    Instance_ChangeObject(instance, int32_t(k % kObjects));
                    depthChanged.push_back(instance);
                }
                plain.Remove(instance);
                plain.Insert(instance);
                break;
            case ChangeDepth:
                instance->m_depth = depths[(k * 7) % depths.size()];
                Instance_QueueDepthChange(instance);
                depthChanged.push_back(instance);
                break;
            }
        }
        for (CInstance* instance : deactivated) plain.Remove(instance);
        // An object change queues a depth change as well: both are settled, in turn.
        std::vector<CInstance*> moved;
        for (CInstance* instance : depthChanged)
            if (plain.Remove(instance)) moved.push_back(instance);
        for (CInstance* instance : moved) plain.Insert(instance);

        Run_FlushInstances();
        const std::vector<CInstance*> expected = plain.Order();
        EXPECT_EQ(world.RoomOrder(), expected);
        EXPECT_EQ(world.Active().count, int32_t(expected.size()));
        EXPECT_EQ(world.Active().tail, expected.back());
        std::vector<CInstance*> backwards;
        for (CInstance* at = world.Active().tail; at; at = at->m_roomPrev) backwards.insert(backwards.begin(), at);
        EXPECT_EQ(backwards, expected);
        // The deactivated list holds them in the order they were deactivated.
        std::vector<CInstance*> waiting;
        for (CInstance* at = world.Deactivated().head; at; at = at->m_roomNext) waiting.push_back(at);
        ASSERT_GE(waiting.size(), deactivated.size());
        EXPECT_EQ(std::vector<CInstance*>(waiting.end() - ptrdiff_t(deactivated.size()), waiting.end()), deactivated);
        ExpectObjectListsMatchTheRoom(expected, kObjects);
    }
}

TEST(Instance, DeactivatingEveryInstanceLeavesTheListsAsDeactivatingEachInTurn)
{
    // Every active instance deactivated in one pass (a pause screen), queued in a
    // scrambled order, with the deactivated of an earlier pass queued again, NaN among the
    // depths, a persistent object, and object 4 given another parent after its instances
    // joined their ancestors' lists. Also queues that must be settled one at a time: an
    // active instance left out, an activation among them, an instance of another room's
    // list in an object's lists. Then all come back, into the lists as the objects are now.
    enum Variant { Every, LeaveOneOut, ActivateOne, StrayListed, StrayUnlisted };
    struct Case {
        Variant variant;
        int32_t count;
        bool nan;
        bool reparent;
    };
    const Case cases[] = {{Every, 700, false, false},       {Every, 700, true, true},         {Every, 30, true, false},
                          {StrayUnlisted, 30, false, true}, {LeaveOneOut, 700, true, false},  {ActivateOne, 30, false, false},
                          {ActivateOne, 30, true, false},   {StrayListed, 30, true, false}};
    constexpr int32_t kObjects = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << ", " << c.count << " instances, NaN " << c.nan
                                        << ", reparent " << c.reparent);
        std::vector<std::optional<datafile::Object>> objects;
        const int32_t parents[kObjects] = {-1, -1, -1, 0, 3};
        for (int32_t parent : parents) {
            auto o = ObjectWorld::Obj("obj" + std::to_string(objects.size()), parent);
            o.persistent = objects.size() == 2;
            objects.push_back(o);
        }
        ObjectWorld world;
        ASSERT_TRUE(world.Load(objects));
        std::vector<float> depths = {0.0f, -0.0f, 3.0f, -3.5f, 2.0f, 7.25f, 3.0f};
        if (c.nan) depths.push_back(std::nanf(""));
        std::vector<CInstance*> made;
        for (int32_t i = 0; i < c.count; i++)
            made.push_back(Instance_Create(0, 0, depths[size_t(i * 3) % depths.size()], i % kObjects));
        for (CInstance* instance : made)
            if (instance->m_id % 7 == 0) Instance_QueueActivation(instance, false);
        Run_FlushInstances();
        if (c.reparent) Object_Get(4)->SetParent(1);
        CInstanceList elsewhere;
        CInstance* stray = nullptr;
        if (c.variant == StrayListed || c.variant == StrayUnlisted) {
            stray = new CInstance(0, 0, 90000, 1, c.variant == StrayListed);
            CInstanceList::Append(&elsewhere, stray);
        }
        auto isActive = [&](CInstance* instance) { return instance->m_roomList == &world.Active(); };
        CInstance* keptOut = c.variant == LeaveOneOut ? *std::find_if(made.begin(), made.end(), isActive) : nullptr;
        CInstance* activated =
            c.variant == ActivateOne ? *std::find_if(made.begin(), made.end(), std::not_fn(isActive)) : nullptr;

        PlainRoomList plain(world.Active());
        std::vector<CInstance*> waiting;
        for (CInstance* at = world.Deactivated().head; at; at = at->m_roomNext)
            if (at != activated) waiting.push_back(at);
        for (int32_t k = 0; k < c.count; k++) {
            CInstance* instance = made[size_t((k * 389) % c.count)];
            if (instance == keptOut) continue;
            if (instance == activated) {
                Instance_QueueActivation(instance, true);
                plain.Insert(instance);
            } else {
                if (isActive(instance)) {
                    plain.Remove(instance);
                    waiting.push_back(instance);
                }
                Instance_QueueActivation(instance, false);
            }
        }
        if (stray) Instance_QueueActivation(stray, false);
        Run_FlushInstances();

        std::vector<CInstance*> expected = plain.Order();
        EXPECT_EQ(world.RoomOrder(), expected);
        EXPECT_EQ(world.Active().count, int32_t(expected.size()));
        EXPECT_EQ(world.Active().tail, expected.empty() ? nullptr : expected.back());
        std::vector<CInstance*> deactivated, backwards;
        for (CInstance* at = world.Deactivated().head; at; at = at->m_roomNext) deactivated.push_back(at);
        for (CInstance* at = world.Deactivated().tail; at; at = at->m_roomPrev) backwards.insert(backwards.begin(), at);
        EXPECT_EQ(deactivated, waiting);
        EXPECT_EQ(backwards, waiting);
        EXPECT_EQ(world.Deactivated().count, int32_t(waiting.size()));
        if (c.variant == StrayListed) expected.push_back(stray);
        ExpectObjectListsMatchTheRoom(expected, kObjects);
        EXPECT_EQ(Object_ListedInstanceCount(), int32_t(expected.size()));

        // Back again: each joins its lists afresh, wherever the nodes it kept pointed.
        PlainRoomList back(world.Active());
        for (int32_t k = 0; k < c.count; k++) {
            CInstance* instance = made[size_t((k * 211) % c.count)];
            if (isActive(instance)) continue;
            Instance_QueueActivation(instance, true);
            back.Insert(instance);
        }
        Run_FlushInstances();
        expected = back.Order();
        EXPECT_EQ(world.RoomOrder(), expected);
        EXPECT_EQ(world.Deactivated().count, 0);
        if (c.variant == StrayListed) expected.push_back(stray);
        ExpectObjectListsMatchTheRoom(expected, kObjects);
        EXPECT_EQ(Object_ListedInstanceCount(), int32_t(expected.size()));
        if (stray) {
            CInstanceList::Remove(&elsewhere, stray);
            delete stray;
        }
    }
}

TEST(Instance, DestroyedSweepLeavesTheListsAsRemovingEachInTurn)
{
    // A scrambled half of the room destroyed; the deactivated among them stay until they
    // are activated. Some hold path state, which they give back. With the collision tree
    // in use, the instances are in its lists too, and a small sweep removes from the tree
    // where a big one rebuilds it.
    struct Case {
        int32_t count;
        bool tree;
    };
    constexpr int32_t kObjects = 5;
    for (const Case c : {Case{700, false}, Case{700, true}, Case{30, false}, Case{30, true}}) {
        SCOPED_TRACE(testing::Message() << c.count << " instances, tree " << c.tree);
        std::vector<std::optional<datafile::Object>> objects;
        const int32_t parents[kObjects] = {-1, -1, -1, 0, 3};
        for (int32_t parent : parents) {
            auto o = ObjectWorld::Obj("obj" + std::to_string(objects.size()), parent);
            o.solid = objects.size() % 3 == 0;
            objects.push_back(o);
        }
        ObjectWorld world;
        ASSERT_TRUE(world.Load(objects));
        Object_SetCollisionTreeOption(c.tree);
        std::vector<CInstance*> made;
        for (int32_t i = 0; i < c.count; i++)
            made.push_back(Instance_Create(float(i % 13), float(i % 7), float(i % 11), i % kObjects));
        ASSERT_EQ(bool(made[0]->m_instanceFlags & INSTANCE_IN_TREE), c.tree);
        for (CInstance* instance : made)
            if (instance->m_id % 5 == 0) Instance_QueueActivation(instance, false);
        Run_FlushInstances();

        PlainRoomList plain(world.Active());
        std::vector<int32_t> goneIds;
        for (int32_t k = 0; k < c.count; k++) {
            CInstance* instance = made[size_t((k * 389) % c.count)];
            if (k % 3 == 0) instance->PathTimelineForWrite()->pathSpeed = 2;
            if (k % 2) continue;
            Instance_Destroy(instance);
            if (plain.Remove(instance)) goneIds.push_back(instance->m_id);
        }
        Run_FlushInstances();

        const std::vector<CInstance*> expected = plain.Order();
        EXPECT_EQ(world.RoomOrder(), expected);
        EXPECT_EQ(world.Active().count, int32_t(expected.size()));
        std::vector<CInstance*> backwards;
        for (CInstance* at = world.Active().tail; at; at = at->m_roomPrev) backwards.insert(backwards.begin(), at);
        EXPECT_EQ(backwards, expected);
        ExpectObjectListsMatchTheRoom(expected, kObjects);
        for (int32_t id : goneIds) EXPECT_EQ(Instance_FindById(id), nullptr) << id;
        for (CInstance* instance : expected) EXPECT_EQ(Instance_FindById(instance->m_id), instance);

        // Activated, the destroyed that waited go at the next sweep, and only they.
        std::vector<int32_t> waitedIds;
        std::vector<CInstance*> waiting;
        for (CInstance* at = world.Deactivated().head; at; at = at->m_roomNext) waiting.push_back(at);
        for (CInstance* instance : waiting) {
            if (instance->m_instanceFlags & INSTANCE_DESTROYED) waitedIds.push_back(instance->m_id);
            else plain.Insert(instance);
            Instance_QueueActivation(instance, true);
        }
        ASSERT_FALSE(waitedIds.empty());
        Run_FlushInstances();
        Run_FlushInstances();
        EXPECT_EQ(world.RoomOrder(), plain.Order());
        for (int32_t id : waitedIds) EXPECT_EQ(Instance_FindById(id), nullptr) << id;
        Object_SetCollisionTreeOption(false);
    }
}

// The walks along the room list fetch ahead what the last forward walk saw there: each
// forward walk leaves the list's order as it found it, and a stale order stops a backward
// walk's fetches rather than giving it anything else.
TEST(Instance, ListWalksFetchAheadFromTheOrderTheLastWalkSaw)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    const auto ahead = std::ptrdiff_t(kInstanceWalkAhead);
    const std::ptrdiff_t count = ahead + 8;
    for (std::ptrdiff_t i = 0; i < count; i++) world.Create(int32_t(i % 2));
    auto forward = [&world](size_t stopAfter) {
        std::vector<CInstance*> fetched;
        CInstanceWalkForward walk(&world.Active());
        size_t reached = 0;
        for (CInstance* at = world.Active().head; at && reached < stopAfter; at = at->m_roomNext, reached++)
            walk.Reached(at, [&fetched](CInstance* ahead) { fetched.push_back(ahead); });
        return fetched;
    };
    auto backward = [&world] {
        std::vector<CInstance*> fetched;
        CInstanceWalkBackward walk(&world.Active());
        for (CInstance* at = world.Active().tail; at; at = at->m_roomPrev)
            walk.Reached(at, [&fetched](CInstance* ahead) { fetched.push_back(ahead); });
        return fetched;
    };

    EXPECT_TRUE(forward(SIZE_MAX).empty());
    std::vector<CInstance*> order = world.RoomOrder();
    EXPECT_EQ(g_InstanceWalkOrder.items, order);
    EXPECT_EQ(forward(SIZE_MAX), std::vector<CInstance*>(order.begin() + ahead, order.end()));
    EXPECT_EQ(backward(), std::vector<CInstance*>(order.rbegin() + ahead, order.rend()));

    // One gone near the tail and one new at the head: the backward walk stops at the
    // first difference, the forward walk fetches no null and writes the new order down.
    const std::ptrdiff_t last = count - 1;
    Instance_Destroy(order[last - 3]);
    Run_FlushInstances();
    CInstance* front = Instance_Create(0, 0, -100, 0);
    EXPECT_EQ(backward(),
              (std::vector<CInstance*>{order[last - ahead], order[last - 1 - ahead], order[last - 2 - ahead]}));
    for (CInstance* fetched : forward(SIZE_MAX)) EXPECT_NE(fetched, nullptr);
    order = world.RoomOrder();
    ASSERT_EQ(order.front(), front);
    EXPECT_EQ(g_InstanceWalkOrder.items, order);
    EXPECT_EQ(forward(SIZE_MAX), std::vector<CInstance*>(order.begin() + ahead, order.end()));

    // A walk cut short keeps only what it saw; a walk of another list starts afresh.
    forward(size_t(ahead));
    EXPECT_EQ(g_InstanceWalkOrder.items, std::vector<CInstance*>(order.begin(), order.begin() + ahead));
    EXPECT_EQ(forward(SIZE_MAX), std::vector<CInstance*>());
    {
        CInstanceWalkForward other(&world.Deactivated());
    }
    EXPECT_TRUE(g_InstanceWalkOrder.items.empty());
    EXPECT_TRUE(backward().empty());
}

TEST(Instance, DestroyRunsOnceAndTakesEffectAfterThePass)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* bat = world.Create(1);
    CInstance* other = world.Create(2);
    int32_t id = bat->m_id;
    world.calls.clear();
    Instance_Destroy(bat);
    Instance_Destroy(bat);
    EXPECT_EQ(world.Codes(), (std::vector<int>{1, 2})); // Destroy then Clean Up, inherited
    EXPECT_TRUE(bat->m_instanceFlags & INSTANCE_DESTROYED);
    EXPECT_EQ(Instance_DestroyedCount(), 1);
    EXPECT_TRUE(g_InstanceActiveListChanged);
    // Still in every list until the flush.
    EXPECT_EQ(world.Active().count, 2);
    EXPECT_EQ(Instance_FindById(id), bat);
    EXPECT_EQ(Object_Get(0)->m_instancesWithChildren.count, 1);
    world.calls.clear();
    Instance_PerformEventAll(3, 0);
    EXPECT_TRUE(world.calls.empty()); // a destroyed instance gets no more events

    Run_FlushInstances();
    EXPECT_EQ(world.RoomOrder(), (std::vector<CInstance*>{other}));
    EXPECT_EQ(Instance_FindById(id), nullptr);
    EXPECT_EQ(Object_Get(0)->m_instancesWithChildren.count, 0);
    EXPECT_EQ(Instance_DestroyedCount(), 0);
}

TEST(Instance, ObjectChangeIsRelinkedAfterThePass)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* a = world.Create(2);
    Instance_ChangeObject(a, 1);
    EXPECT_EQ(a->m_objectIndex, 1);
    EXPECT_EQ(a->m_object, Object_Get(1));
    EXPECT_EQ(a->m_depth, 10.0f);
    EXPECT_FALSE(a->m_instanceFlags & INSTANCE_PERSISTENT);
    // Lists still say objWall; the object-change array makes it visible to targets.
    EXPECT_EQ(Object_Get(2)->m_instances.count, 1);
    EXPECT_EQ(Iterate(1, nullptr), (std::vector<CInstance*>{a}));
    EXPECT_EQ(Iterate(0, nullptr), (std::vector<CInstance*>{})); // only exact matches in the array
    Run_FlushInstances();
    EXPECT_EQ(Object_Get(2)->m_instances.count, 0);
    EXPECT_EQ(Object_Get(1)->m_instances.count, 1);
    EXPECT_EQ(Iterate(0, nullptr), (std::vector<CInstance*>{a}));

    // Destroying an instance whose change is still pending leaves no node behind.
    CInstance* b = world.Create(2);
    Instance_ChangeObject(b, 0);
    Instance_Destroy(b);
    Run_FlushInstances();
    EXPECT_EQ(Object_Get(2)->m_instances.count, 0);
    EXPECT_EQ(Object_Get(0)->m_instancesWithChildren.count, 1);
}

// Each array keeps its own place for an instance in all four at once, and letting go of
// it leaves a gap in each without moving the others.
TEST(Instance, AnInstanceInEveryPendingArrayLeavesEachWhereItWas)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* first = world.Create(1);
    CInstance* gone = world.Create(2);
    const std::vector<InstanceArray*> arrays = {&Instance_ObjectChanges(), &Instance_DepthChanges(),
                                                &Instance_Activations(), &Instance_Destroyed()};
    for (CInstance* instance : {first, gone}) {
        Instance_ChangeObject(instance, 0);
        Instance_QueueDepthChange(instance);
        Instance_QueueActivation(instance, false);
        Instance_MarkDestroyed(instance);
    }
    for (InstanceArray* array : arrays) {
        ASSERT_EQ(array->count, 2);
        EXPECT_EQ(InstanceArray_AddUnique(array, gone), 1);
        EXPECT_EQ(InstanceArray_AddUnique(array, first), 0);
    }
    Instance_RemoveFromPendingLists(gone);
    for (InstanceArray* array : arrays)
        EXPECT_EQ(std::vector<CInstance*>(array->items, array->items + array->count),
                  (std::vector<CInstance*>{first, nullptr}));
    EXPECT_EQ(InstanceArray_AddUnique(&Instance_Activations(), gone), 2);
}

TEST(Instance, IteratorTargetsAndDeactivation)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* enemy = world.Create(0);
    CInstance* bat = world.Create(1);
    CInstance* wall = world.Create(2);
    EXPECT_EQ(Iterate(-1, bat), (std::vector<CInstance*>{bat}));
    EXPECT_EQ(Iterate(-3, nullptr), (std::vector<CInstance*>{wall, enemy, bat}));
    EXPECT_EQ(Iterate(0, nullptr), (std::vector<CInstance*>{enemy, bat}));
    EXPECT_EQ(Iterate(bat->m_id, nullptr), (std::vector<CInstance*>{bat}));
    EXPECT_EQ(Iterate(-4, nullptr), (std::vector<CInstance*>{}));

    Instance_QueueActivation(bat, false);
    EXPECT_TRUE(bat->m_instanceFlags & INSTANCE_DEACTIVATED);
    EXPECT_EQ(world.Active().count, 3); // moved only after the pass
    Run_FlushInstances();
    EXPECT_EQ(world.RoomOrder(), (std::vector<CInstance*>{wall, enemy}));
    EXPECT_EQ(world.Deactivated().head, bat);
    // Out of its object's lists now; only the deactivated list still finds it.
    EXPECT_EQ(Iterate(0, nullptr), (std::vector<CInstance*>{enemy}));
    EXPECT_EQ(Iterate(1, nullptr, true), (std::vector<CInstance*>{bat}));
    Instance_QueueActivation(bat, true);
    Run_FlushInstances();
    EXPECT_EQ(world.RoomOrder(), (std::vector<CInstance*>{wall, enemy, bat}));
    EXPECT_FALSE(bat->m_instanceFlags & INSTANCE_DEACTIVATED);
}

TEST(Instance, WithIterationWalksTheRealRoomAndObjects)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* enemy = world.Create(0);
    CInstance* bat = world.Create(1);
    world.Create(2);
    WithIterator it;
    CInstance* self = enemy;
    CInstance* other = nullptr;
    std::vector<CInstance*> seen;
    int32_t n = WithIterator_Begin(&it, &self, &other, 0);
    if (n > 0) {
        do seen.push_back(self);
        while (WithIterator_Next(&it, &self));
    }
    WithIterator_End(&it, &self, &other);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), bat), seen.end());
    EXPECT_STREQ(Variable_TargetObjectName(bat->m_id), "objBat");
}

TEST(Instance, CopyKeepsPathPositionButNotItsOrigin)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* source = world.Create(0, 10, 20);
    source->PathTimelineForWrite()->pathIndex = 3;
    source->SetPathPosition(0.25f);
    source->PathTimelineForWrite()->pathXOrigin = 99;
    source->m_alarm[4] = 7;
    ScriptValue_SetReal(source->GetVariableSlot(2), 42);
    CInstance* copy = world.Create(2);
    int32_t ownId = copy->m_id;
    copy->CopyState(source, false);
    EXPECT_EQ(copy->m_id, source->m_id);
    copy->m_id = ownId;
    EXPECT_EQ(copy->PathTimeline().pathIndex, 3);
    EXPECT_EQ(copy->PathTimeline().pathPosition, 0.25f);
    EXPECT_EQ(copy->PathTimeline().pathXOrigin, 0.0f);
    EXPECT_EQ(copy->m_alarm[4], 7);
    EXPECT_EQ(copy->GetVariableSlot(2)->real, 42.0);
    EXPECT_EQ(copy->m_objectIndex, 0);
    EXPECT_EQ(copy->m_x, 10.0f);
    EXPECT_EQ(Object_Get(2)->m_instances.count, 0);
}

TEST(Instance, SavedRecordRoundTrip)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* a = world.Create(1, 5, 6);
    a->m_instanceFlags |= INSTANCE_TIMELINE_RUNNING;
    a->m_imageAngle = 45;
    a->m_hspeed = 2.5f;
    a->m_alarm[11] = 30;
    a->m_layer = 8;
    a->m_instanceFlags &= ~INSTANCE_BBOX_DIRTY;
    a->m_bboxRight = 17;
    a->PathTimelineForWrite()->timelineIndex = 2;
    a->SetPathPosition(0.5f);
    ScriptValue_SetReal(a->GetVariableSlot(0), 1.5);
    ScriptValue_AssignString(a->GetVariableSlot(3), "gem");
    IBuffer buffer(64, buffer_grow, 1);
    a->SaveState(&buffer);
    buffer.Seek(buffer_seek_start, 0);

    CInstance b(0, 0, 1, 2, false);
    b.m_instanceFlags |= INSTANCE_ON_LAYER;
    ASSERT_TRUE(b.LoadState(&buffer, true));
    EXPECT_EQ(b.m_id, a->m_id);
    EXPECT_EQ(b.m_object, Object_Get(1));
    EXPECT_EQ(Object_Get(1)->m_instances.count, 2);
    EXPECT_TRUE(b.m_instanceFlags & INSTANCE_TIMELINE_RUNNING);
    EXPECT_TRUE(b.m_instanceFlags & INSTANCE_ON_LAYER); // bit 10 keeps its current value
    EXPECT_EQ(b.m_imageAngle, 45.0f);
    EXPECT_EQ(b.m_hspeed, 2.5f);
    EXPECT_EQ(b.m_x, 5.0f);
    EXPECT_EQ(b.m_alarm[11], 30);
    EXPECT_EQ(b.m_layer, 8);
    EXPECT_EQ(b.m_bboxRight, 17);
    EXPECT_EQ(b.PathTimeline().timelineIndex, 2);
    EXPECT_EQ(b.PathTimeline().pathPosition, 0.5f);
    EXPECT_EQ(b.GetVariableSlot(0)->real, 1.5);
    EXPECT_STREQ(ScriptValue_GetStringText(b.GetVariableSlot(3)), "gem");
    EXPECT_EQ(ScriptValue_Kind(b.GetVariableSlot(1)), uint32_t(VALUE_UNSET));
    b.SetObjectIndex(2, false); // leave objBat's lists before b goes
}

TEST(Instance, HostileSavedRecordsAreRefused)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* a = world.Create(2);
    IBuffer good(64, buffer_grow, 1);
    a->SaveState(&good);
    int used = good.m_position;
    // The variable count sits just before the four saved values.
    int countAt = used;
    {
        IBuffer probe(64, buffer_grow, 1);
        ScriptValue unset{};
        unset.kind = VALUE_UNSET;
        for (uint32_t i = 0; i < 4; i++) ScriptValue_WriteToBuffer(&unset, &probe);
        countAt = used - probe.m_position - 4;
    }

    struct Case {
        const char* what;
        int32_t count;
        int keep; // bytes of the record kept
        bool loads;
    };
    const Case cases[] = {
        {"truncated before the variables", 4, countAt - 2, false},
        {"negative count", -1, used, false},
        {"count beyond the buffer", 1000000, used, false},
        {"more values than the loader has slots", 6, used, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IBuffer bad(64, buffer_grow, 1);
        bad.WriteBlock(good.m_data, 1, c.keep);
        if (c.keep > countAt + 4) {
            bad.Seek(buffer_seek_start, countAt);
            ScriptValue n{};
            ScriptValue_SetReal(&n, c.count);
            bad.Write(buffer_s32, &n);
            bad.Seek(buffer_seek_start, c.keep);
        }
        if (c.count == 6) {
            // Two extra values after the four.
            ScriptValue extra{};
            ScriptValue_SetReal(&extra, 77);
            ScriptValue_WriteToBuffer(&extra, &bad);
            ScriptValue_WriteToBuffer(&extra, &bad);
        }
        bad.Resize(bad.m_position);
        bad.Seek(buffer_seek_start, 0);
        CInstance target(0, 0, 1, 2, false);
        ScriptValue_SetReal(target.GetVariableSlot(1), 9);
        EXPECT_EQ(target.LoadState(&bad, false), c.loads);
        if (!c.loads) {
            EXPECT_EQ(target.GetVariableSlot(1)->real, 9.0);
            EXPECT_EQ(target.m_objectIndex, 2);
        }
    }
}

// Once an object's instances have grown their variable maps, the next one's map is made at
// that size: it finds and walks its variables as one grown there would, and other objects,
// and sizes past the bound, are left as they were.
TEST(Instance, VariableMapStartsAtTheSizeItsObjectsInstancesReached)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    auto fill = [](CInstance* instance, const std::vector<int32_t>& ids) {
        for (int32_t id : ids) {
            ScriptValue* slot = instance->GetOrAddVariableInMap(id);
            slot->real = id;
            slot->kind = VALUE_REAL;
        }
    };
    auto walk = [](const CInstance* instance) {
        std::vector<int32_t> keys;
        int cursor = 0;
        int32_t key;
        while (instance->m_slotMap->Next(cursor, &key)) keys.push_back(key);
        return keys;
    };
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 11; i++) ids.push_back(3 + i * 5);

    CInstance* first = world.Create(2);
    fill(first, ids);
    ASSERT_EQ(first->m_slotMap->Size(), 32);
    EXPECT_EQ(Object_Get(2)->m_instanceMapSize, 32);

    CInstance* second = world.Create(2);
    std::reverse(ids.begin(), ids.end());
    fill(second, {ids[0]});
    EXPECT_EQ(second->m_slotMap->Size(), 32);
    fill(second, ids);
    EXPECT_EQ(second->m_slotMap->Size(), 32);
    EXPECT_EQ(walk(second), walk(first));
    for (int32_t id : ids) {
        ASSERT_NE(second->FindVariableInMap(id), nullptr) << id;
        EXPECT_EQ(second->FindVariableInMap(id)->real, double(id));
    }
    EXPECT_EQ(second->FindVariableInMap(4), nullptr);

    CInstance* other = world.Create(0);
    fill(other, {7});
    EXPECT_EQ(other->m_slotMap->Size(), 8);

    CInstance* big = world.Create(2);
    std::vector<int32_t> many;
    for (int32_t i = 0; i < 40; i++) many.push_back(i);
    fill(big, many);
    EXPECT_EQ(big->m_slotMap->Size(), 128);
    EXPECT_EQ(Object_Get(2)->m_instanceMapSize, 32);
}

TEST(Instance, AccessorsKeptWithTheObjectCode)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load(Family()));
    CInstance* a = world.Create(2, 100, 50);
    EXPECT_EQ(a->GetAlarm(12), -1);
    EXPECT_EQ(a->GetAlarm(-1), -1);
    a->m_alarm[3] = 8;
    EXPECT_EQ(a->GetAlarm(3), 8);

    a->AddMotion(90, 2);
    EXPECT_FLOAT_EQ(a->m_vspeed, -2.0f);
    EXPECT_NEAR(a->m_hspeed, 0.0f, 1e-6);
    EXPECT_EQ(a->m_direction, 90.0f);
    EXPECT_EQ(a->m_speed, 2.0f);

    const int32_t box[4] = {0, 0, 10, 10};
    EXPECT_TRUE(Collision_PointInEllipse(box, 5, 0));
    EXPECT_FALSE(Collision_PointInEllipse(box, 10, 10));

    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    a->m_spriteIndex = 1;
    double corners[8];
    a->GetRotatedBBoxCorners(corners);
    const double expected[8] = {99.5, 49.5, 115.5, 49.5, 115.5, 65.5, 99.5, 65.5};
    for (int i = 0; i < 8; i++) EXPECT_NEAR(corners[i], expected[i], 1e-9) << i;
}

}  // namespace instance_test
