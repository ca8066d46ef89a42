// The collision-event pass on real instances in both modes (the tree and the object
// pairs): solids moved back, one-sided events, pairs found once, instances created in an
// event left for the next pass, and animated precise masks retested while still.
#include "Files/Object/Collision/Collision.h"

#include "Files/Function/Function_ResourceBuiltins.h"
#include "support/CollisionTreeMode.h"
#include "support/ObjectWorld.h"
#include "support/ScriptValues.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <random>

namespace collision_pass_test {
using datafile::Event;

// Moves the instance as the motion pass would: previous position kept, then the step.
void Step(CInstance* i, float dx, float dy)
{
    i->m_xprevious = i->m_x;
    i->m_yprevious = i->m_y;
    i->SetPosition(i->m_x + dx, i->m_y + dy);
}

int Count(const ObjectWorld& world, int code, CInstance* self = nullptr)
{
    int n = 0;
    for (const ObjectWorld::Call& c : world.calls) n += c.code == code && (!self || c.self == self);
    return n;
}

// objA (0) meets objB (1) with code 1; objB meets objA with code 2 when `both`.
std::vector<std::optional<datafile::Object>> Pair(bool both, bool bSolid = false)
{
    datafile::Object a = ObjectWorld::Obj("objA", -1, {Event{4, 1, 1}});
    datafile::Object b = ObjectWorld::Obj("objB", -1, both ? std::vector<Event>{Event{4, 0, 2}} : std::vector<Event>{});
    a.sprite = b.sprite = 1;
    b.solid = bSolid;
    return {a, b};
}

TEST(CollisionPass, PairsMeetOnceInBothDirections)
{
    for (bool tree : {true, false}) {
        for (bool both : {true, false}) {
            SCOPED_TRACE(testing::Message() << "tree " << tree << ", both " << both);
            CollisionTreeMode mode(tree);
            ObjectWorld world;
            ASSERT_TRUE(world.Load(Pair(both)));
            SpriteStandIn sprites;
            sprites.Add(1, 16, 16);
            CInstance* a = world.Create(0, 0, 0);
            CInstance* b = world.Create(1, 40, 0);
            Step(a, 10, 0);
            Step(b, -20, 0); // both moved, now overlapping
            world.calls.clear();
            Collision_EventPass();
            // One pair: each side's event once, with the other as other.
            EXPECT_EQ(Count(world, 1, a), 1);
            EXPECT_EQ(Count(world, 2, b), both ? 1 : 0);
            EXPECT_EQ(world.calls.size(), both ? 2u : 1u);
            for (const ObjectWorld::Call& c : world.calls) EXPECT_EQ(c.other, c.self == a ? b : a);
            // Not solid: nobody was moved back.
            EXPECT_EQ(a->m_x, 10.0f);
            EXPECT_EQ(b->m_x, 20.0f);
        }
    }
}

TEST(CollisionPass, SolidsAreMovedBackBeforeTheEventsAndAfter)
{
    for (bool tree : {true, false}) {
        SCOPED_TRACE(tree);
        CollisionTreeMode mode(tree);
        ObjectWorld world;
        ASSERT_TRUE(world.Load(Pair(false, true)));
        SpriteStandIn sprites;
        sprites.Add(1, 16, 16);
        CInstance* a = world.Create(0, 0, 0);
        CInstance* wall = world.Create(1, 20, 0);
        a->SetHSpeed(8);
        Step(a, 8, 0); // at 8: overlaps the wall at 20..35
        float seenX = -1;
        world.onCall = [&](int, CInstance* self, CInstance*) { seenX = self->m_x; };
        world.calls.clear();
        Collision_EventPass();
        EXPECT_EQ(Count(world, 1), 1);
        EXPECT_EQ(seenX, 0.0f); // moved back before the event
        EXPECT_EQ(a->m_x, 0.0f); // moved on by its speed, still overlapping: back again
        EXPECT_EQ(wall->m_x, 20.0f);
    }
}

TEST(CollisionPass, InstancesCreatedInAnEventWaitForTheNextPass)
{
    for (bool tree : {true, false}) {
        SCOPED_TRACE(tree);
        CollisionTreeMode mode(tree);
        ObjectWorld world;
        ASSERT_TRUE(world.Load(Pair(false)));
        SpriteStandIn sprites;
        sprites.Add(1, 16, 16);
        CInstance* a = world.Create(0, 0, 0);
        world.Create(1, 4, 0);
        Step(a, 1, 0);
        world.onCall = [&](int, CInstance*, CInstance*) { world.Create(1, 2, 0); };
        world.calls.clear();
        Collision_EventPass();
        EXPECT_EQ(Count(world, 1), 1);
        EXPECT_EQ(world.Active().count, 3);
        world.onCall = nullptr;
        world.calls.clear();
        Step(a, 1, 0);
        Collision_EventPass();
        EXPECT_EQ(Count(world, 1), 2);
    }
}

TEST(CollisionPass, AnimatedPreciseMasksAreRetestedWhileStill)
{
    for (int32_t frames : {4, 1}) {
        SCOPED_TRACE(frames);
        CollisionTreeMode mode(true);
        ObjectWorld world;
        ASSERT_TRUE(world.Load(Pair(false)));
        SpriteStandIn sprites;
        sprites.Add(1, 16, 16, 0, 0, INSTANCE_COLLISION_PRECISE, frames);
        CInstance* a = world.Create(0, 0, 0);
        world.Create(1, 14, 14); // the boxes overlap in a corner; the discs never meet
        Step(a, 1, 0);
        Collision_EventPass();
        EXPECT_TRUE(world.calls.empty());
        // The masks fill while nobody moves: only a retest can see it.
        CSprite* sprite = Sprite_Get(1);
        sprite->EnsureMasks();
        for (std::vector<uint8_t>& mask : sprite->m_masks) std::fill(mask.begin(), mask.end(), 1);
        Collision_EventPass();
        EXPECT_EQ(world.calls.empty(), frames == 1);
    }
}

// The events of a crowded room, many searchers' worth, follow the order they always had:
// objA and objB meet each other, objA meets solid walls, some of objA have animated
// precise masks, and the events deactivate some instances, which the next pass finds on
// the interest list and in the tree. The fingerprint folds every event (code, self,
// other) in order and where everyone ends up.
TEST(CollisionPass, ACrowdedRoomKeepsItsEventOrder)
{
    CollisionTreeMode mode(true);
    ObjectWorld world;
    datafile::Object a = ObjectWorld::Obj("objA", -1, {Event{4, 1, 1}, Event{4, 2, 3}});
    datafile::Object b = ObjectWorld::Obj("objB", -1, {Event{4, 0, 2}});
    datafile::Object wall = ObjectWorld::Obj("objWall");
    a.sprite = b.sprite = wall.sprite = 1;
    wall.solid = true;
    ASSERT_TRUE(world.Load({a, b, wall}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    sprites.Add(2, 16, 16, 0, 0, INSTANCE_COLLISION_PRECISE, 4);
    std::mt19937 random(99);
    const auto at = [&] { return float(random() % 320); };
    std::vector<CInstance*> all;
    for (int k = 0; k < 450; k++) {
        all.push_back(world.Create(k < 200 ? 0 : k < 400 ? 1 : 2, at(), at()));
        if (k < 200 && k % 10 == 0) all.back()->SetSpriteIndex(2);
    }
    uint64_t fingerprint = 1469598103934665603u;
    auto fold = [&fingerprint](uint64_t value) { fingerprint = (fingerprint ^ value) * 1099511628211u; };
    int events = 0;
    world.onCall = [&](int code, CInstance* self, CInstance* other) {
        fold(uint64_t(code));
        fold(uint64_t(self->m_id));
        fold(uint64_t(other->m_id));
        if (++events % 9 == 0) other->SetDeactivated(true);
    };
    for (int pass = 0; pass < 6; pass++) {
        for (CInstance* i : all) {
            if (i->m_instanceFlags & INSTANCE_DEACTIVATED) {
                if (random() % 2) i->SetDeactivated(false);
            } else if (i->m_objectIndex != 2 && random() % 4) {
                Step(i, float(int(random() % 7) - 3), float(int(random() % 7) - 3));
            }
        }
        Collision_EventPass();
        for (const CInstance* i : all) {
            fold(uint64_t(int64_t(i->m_x * 16)));
            fold(uint64_t(int64_t(i->m_y * 16)));
        }
    }
    EXPECT_GT(events, 500);
    EXPECT_EQ(fingerprint, 1782893612735932195u);
}

TEST(CollisionPass, QueriesPrepareTheTreeForTheirTarget)
{
    CollisionTreeMode mode(true);
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objA"), ObjectWorld::Obj("objB"), ObjectWorld::Obj("objNone")}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    for (int k = 0; k < 60; k++) world.Create(0, float(k * 20), 0)->SetSpriteIndex(1);
    CInstance* lone = world.Create(1, 500, 0);
    CObjectLM* object = nullptr;
    EXPECT_EQ(Collision_PrepareQuery(100001, &object), 2);
    EXPECT_EQ(Collision_PrepareQuery(2, &object), -1); // no instances
    EXPECT_EQ(Collision_PrepareQuery(9, &object), -1);
    EXPECT_FALSE(world.Active().head->m_instanceFlags & INSTANCE_IN_TREE);
    EXPECT_EQ(Collision_PrepareQuery(0, &object), 1);
    EXPECT_EQ(object, Object_Get(0));
    EXPECT_TRUE(world.Active().head->m_instanceFlags & INSTANCE_IN_TREE);
    // Fewer instances than the tree is high: a linear walk.
    EXPECT_GE(Collision_TreeLevel(), 2);
    EXPECT_EQ(Collision_PrepareQuery(1, &object), 2);
    EXPECT_FALSE(lone->m_instanceFlags & INSTANCE_IN_TREE);
    EXPECT_EQ(Collision_PrepareQuery(-3, &object), 1);
    EXPECT_TRUE(Collision_AllObjectsInTree());
}

TEST(CollisionPass, ThePairListSurvivesParentsChangedAndObjectsDeletedByItsEvents)
{
    // objA (0) meets objB (1); the ten objects from 2 on meet objB once objA is their parent.
    std::vector<std::optional<datafile::Object>> objects = Pair(false);
    for (int i = 2; i < 12; i++) objects.push_back(ObjectWorld::Obj("objLate" + std::to_string(i)));
    for (auto& o : objects) o->sprite = 1;
    CollisionTreeMode mode(false);
    ObjectWorld world;
    ASSERT_TRUE(world.Load(objects));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    CInstance* a = world.Create(0, 0, 0);
    world.Create(0, 2, 0);
    for (int32_t object = 1; object < 12; object++) world.Create(object, 4, 0);
    auto setParents = [](int, CInstance*, CInstance*) {
        for (int i = 2; i < 12; i++) {
            TestValue args[2] = {Real(i), Real(0)}, result;
            F_object_set_parent(&result, nullptr, nullptr, 2, args);
        }
    };
    world.onCall = setParents;
    Step(a, 1, 0);
    Collision_EventPass();
    EXPECT_EQ(Count(world, 1), 2) << "the pairs made during the pass wait for the next";

    // An event that deletes objB ends the pass for its pairs: nothing meets it again.
    world.calls.clear();
    world.onCall = [](int, CInstance*, CInstance*) {
        TestValue args[1] = {Real(1)}, result;
        F_object_delete(&result, nullptr, nullptr, 1, args);
    };
    Object_ReleaseRetiredLists();
    Collision_EventPass();
    EXPECT_EQ(Count(world, 1), 1);
    EXPECT_FALSE(Object_Exists(1));
}

}  // namespace collision_pass_test
