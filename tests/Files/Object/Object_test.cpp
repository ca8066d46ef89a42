// Objects: the event map, the OBJT reader by format version, parents and inherited
// events, collision-event expansion, event lists and pairs, and damaged chunks.
#include "Files/Object/Object.h"
#include "Files/Object/ObjectInternal.h"

#include "support/ObjectWorld.h"
#include "Platform/Hash/HashMap.h"

#include <gtest/gtest.h>

#include <set>

namespace object_test {
using datafile::Event;

CEvent* Fake(uintptr_t n) { return reinterpret_cast<CEvent*>(n * 16); }

// Finds the number that gives 1 when multiplied by odd modulo 2^64, by Newton's iteration. An even
// argument has no such inverse.
uint64_t Inverse(uint64_t odd)
{
    // An odd number is its own inverse modulo 8, so the start is right in 3 bits and every round
    // doubles that: 6, 12, 24, 48, then past 64. For odd = 3 the first round gives 3 * (2 - 9) =
    // -21, and 3 * -21 = -63, which is 1 modulo 64.
    uint64_t inv = odd;
    for (int i = 0; i < 6; i++) inv *= 2 - odd * inv;
    return inv;
}

TEST(EventMap, GrowsErasesAndFindsEveryKey)
{
    CEventMap map;
    EXPECT_EQ(map.Capacity(), 8);
    // Inserts 15 * 20 = 300 keys. The value type * 100 + sub + 1 is different for every pair,
    // since sub + 1 stays at or below 20, so a lookup that lands on the wrong entry shows up.
    for (int32_t type = 0; type < 15; type++)
        for (int32_t sub = 0; sub < 20; sub++) map.Insert(Event_Key(type, sub), Fake(type * 100 + sub + 1));
    EXPECT_EQ(map.Count(), 300);
    // Starting from 8, the capacity has doubled to 512; 256 places could not hold 300 entries.
    EXPECT_EQ(map.Capacity(), 512);
    // Takes out the ten even subtypes of type 3, which leaves 290. Lookups of the other keys must
    // still succeed across the gaps this makes.
    for (int32_t sub = 0; sub < 20; sub += 2) EXPECT_TRUE(map.Erase(Event_Key(3, sub)));
    EXPECT_FALSE(map.Erase(Event_Key(3, 0)));
    for (int32_t type = 0; type < 15; type++)
        for (int32_t sub = 0; sub < 20; sub++)
            EXPECT_EQ(map.Find(Event_Key(type, sub)), type == 3 && sub % 2 == 0 ? nullptr : Fake(type * 100 + sub + 1));
    // This key is already present, so the insert replaces its value and the count stays at 290.
    map.Insert(Event_Key(4, 7), Fake(9999));
    EXPECT_EQ(map.Find(Event_Key(4, 7)), Fake(9999));
    EXPECT_EQ(map.Count(), 290);
}

TEST(EventMap, DirectSlotsAgreeWithTheHashThroughEveryChange)
{
    // Every slot belongs to one (type, subtype) only.
    std::set<int32_t> slots;
    int32_t slotted = 0;
    // The sweep runs past both ends of the event types and subtypes, so a slot handed out for an
    // out-of-range pair would be counted too.
    for (int32_t type = -1; type <= 15; type++)
        for (int32_t sub = -1; sub <= 130; sub++) {
            int32_t slot = Event_Slot(type, sub);
            if (slot < 0) continue;
            EXPECT_LT(slot, EVENT_SLOT_COUNT);
            slots.insert(slot);
            slotted++;
        }
    // As many slotted pairs as slots, and as many different slots as pairs: together with the
    // upper bound checked in the loop, the mapping is one to one and leaves no slot unused.
    EXPECT_EQ(slotted, EVENT_SLOT_COUNT);
    EXPECT_EQ(int32_t(slots.size()), EVENT_SLOT_COUNT);

    // Keys at the edges of each slotted range, and keys without a slot.
    const std::pair<int32_t, int32_t> keys[] = {{0, 0},  {0, 1},  {1, 0},  {12, 0}, {14, 0}, {2, 0},  {2, 11},
                                                {2, 12}, {3, 0},  {3, 2},  {3, 3},  {7, 0},  {7, 25}, {7, 26},
                                                {7, -1}, {8, 0},  {8, 63}, {8, 64}, {8, 72}, {8, 77}, {8, 78},
                                                {4, 3},  {5, 65}, {13, 0}};
    CEventMap map;
    // Compares the lookup by type and subtype with the lookup by hashed key. Keys without a slot
    // take part as well, since FindEvent has to answer for them too.
    auto agree = [&](const char* when) {
        for (auto [type, sub] : keys)
            EXPECT_EQ(map.FindEvent(type, sub), map.Find(Event_Key(type, sub))) << when << " " << type << "," << sub;
    };
    agree("empty");
    uintptr_t n = 1;
    // The 24 keys exceed the initial capacity of 8, so the map grows while the slots are being
    // filled.
    for (auto [type, sub] : keys) map.Insert(Event_Key(type, sub), Fake(n++));
    agree("filled and grown");
    // Replaces the value of one key from the slotted types and of one like (5, 65), so that a slot
    // still holding the old pointer would be noticed.
    map.Insert(Event_Key(8, 72), Fake(500));
    map.Insert(Event_Key(5, 65), Fake(501));
    EXPECT_EQ(map.FindEvent(8, 72), Fake(500));
    // Erases every third key, indexes 0, 3, 6 up to 21. Index 0 is (0, 0), looked up next, and
    // index 18 is (8, 72), whose value was just replaced; (5, 65) at index 22 stays with its new
    // value.
    for (size_t i = 0; i < std::size(keys); i += 3) EXPECT_TRUE(map.Erase(Event_Key(keys[i].first, keys[i].second)));
    EXPECT_EQ(map.FindEvent(0, 0), nullptr);
    agree("after replacing and erasing");
    map.Clear();
    agree("cleared");
}

TEST(EventMap, KeyWhoseHashFoldsToZeroIsStillFound)
{
    // A key whose golden-ratio product has 0x7fffffff in its high word: plus one and
    // masked, its hash would be the empty marker.
    const uint64_t golden = 0x9e3779b97f4a7c55ull;
    // Multiplying by the inverse undoes the hash's multiplication: key * golden is
    // 0x7fffffff00000000 modulo 2^64. This works because golden is odd.
    int64_t key = int64_t(0x7fffffff00000000ull * Inverse(golden));
    ASSERT_EQ(uint32_t((uint64_t(key) * golden) >> 32), 0x7fffffffu);
    // 0x7fffffff + 1 is 0x80000000, and masking off the top bit leaves 0. Hash has to return
    // something else for this key, or its entry would read as vacant.
    EXPECT_NE(CEventMap::Hash(key), 0u);
    CEventMap map;
    map.Insert(key, Fake(1));
    map.Insert(Event_Key(0, 0), Fake(2));
    EXPECT_EQ(map.Find(key), Fake(1));
    EXPECT_EQ(map.Find(Event_Key(0, 0)), Fake(2));
}

// A subtype of -1 has all its bits set. If they spread into the type's part of the key, (1, -1)
// and (7, -1) would become the same key and the second insert would replace the first.
TEST(EventMap, NegativeSubtypesKeepTheirType)
{
    CEventMap map;
    map.Insert(Event_Key(1, -1), Fake(1));
    map.Insert(Event_Key(7, -1), Fake(2));
    EXPECT_EQ(map.Find(Event_Key(1, -1)), Fake(1));
    EXPECT_EQ(map.Find(Event_Key(7, -1)), Fake(2));
    EXPECT_EQ(Event_KeyType(Event_Key(7, -1)), 7);
    EXPECT_EQ(Event_KeySubtype(Event_Key(7, -1)), -1);
}

TEST(ObjectLoad, ReadsFieldsAndLeavesEmptySlotsAbsent)
{
    ObjectWorld world;
    auto wall = ObjectWorld::Obj("objWall");
    wall.sprite = int32_t(0x80000005u); // bit 31 goes to the marker
    wall.solid = true;
    wall.visible = false;
    wall.depth = -20;
    wall.persistent = true;
    wall.mask = 7;
    auto odd = ObjectWorld::Obj("objOdd");
    odd.sprite = int32_t(0x90000001u); // bit 28 set: the word is the index
    // The nullopt takes up index 1 without an object. The count is therefore 3 and objOdd keeps
    // index 2, while index 1 does not exist and its name reads "<undefined>".
    ASSERT_TRUE(world.Load({wall, std::nullopt, odd}));

    EXPECT_EQ(Object_Count(), 3);
    CObjectLM* w = Object_Get(0);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->m_name, "objWall");
    EXPECT_EQ(w->m_spriteIndex, 5);
    EXPECT_EQ(Object_SpriteMarker() & 0x80000000u, 0x80000000u);
    // Compares the whole word, so a visible bit left on would fail the test. The two collision
    // bits do not come from a field set on wall.
    EXPECT_EQ(w->m_flags, uint32_t(OBJECTLM_SOLID | OBJECTLM_PERSISTENT | OBJECTLM_COLLISIONS_ENABLED | OBJECTLM_COLLISIONS_EXPANDED));
    EXPECT_EQ(w->m_depth, -20);
    EXPECT_EQ(w->m_maskIndex, 7);
    EXPECT_EQ(Object_Get(2)->m_spriteIndex, int32_t(0x90000001u));
    EXPECT_FALSE(Object_Exists(1));
    EXPECT_STREQ(Object_GetName(1), "<undefined>");
    EXPECT_STREQ(Object_GetName(2), "objOdd");
    EXPECT_EQ(Object_FindByName("objOdd"), 2);
    EXPECT_EQ(Object_FindByName("objNone"), -1);
}

// The same ball is loaded at three format versions, and the expectations tell which fields each
// one carries. Version 5 has no physics block, so all values are defaults. Version 8 has density
// and points but leaves friction, awake and kinematic at their defaults. Version 17 carries
// everything.
TEST(ObjectLoad, PhysicsBlockByFormatVersion)
{
    struct Case {
        uint8_t version;
        bool hasBlock;
        float friction;
        bool awake, kinematic;
    };
    for (Case c : {Case{5, false, 0.2f, true, false}, Case{8, true, 0.2f, true, false}, Case{17, true, 0.7f, false, true}}) {
        SCOPED_TRACE(int(c.version));
        ObjectWorld world;
        // An event is needed here because a reader that misjudges the block's length would look
        // for the event lists in the wrong place.
        auto ball = ObjectWorld::Obj("objBall", -1, {Event{3, 0, 2}});
        ball.usesPhysics = true;
        ball.shape = 0;
        ball.density = 1.5f;
        ball.points = {{0, 0}, {8, 0}};
        ball.friction = 0.7f;
        ball.awake = false;
        ball.kinematic = true;
        ASSERT_TRUE(world.Load({ball}, c.version));
        CObjectLM* o = Object_Get(0);
        EXPECT_EQ(o->m_usesPhysics, c.hasBlock);
        EXPECT_EQ(o->m_physicsPointCount, c.hasBlock ? 2 : 0);
        if (c.hasBlock) {
            EXPECT_EQ(o->m_density, 1.5f);
            EXPECT_EQ(o->m_physicsPoints[1].x, 8.0f);
        }
        EXPECT_EQ(o->m_friction, c.friction);
        EXPECT_EQ(o->m_awake, c.awake);
        EXPECT_EQ(o->m_kinematic, c.kinematic);
        // The event lists are found behind the block in every version.
        ASSERT_NE(o->GetEvent(3, 0), nullptr);
        EXPECT_EQ(o->GetEvent(3, 0)->m_owner, 0);
    }
}

TEST(ObjectLoad, ParentsAndInheritedEvents)
{
    ObjectWorld world;
    // The second argument of Obj is the parent's index. objChild overrides (3, 0) and inherits the
    // rest, objGrandchild defines nothing, and the last two name parents that are not in the
    // table.
    ASSERT_TRUE(world.Load({
        ObjectWorld::Obj("objParent", -1, {Event{0, 0, 1}, Event{3, 0, 2}, Event{7, 10, 3}}),
        ObjectWorld::Obj("objChild", 0, {Event{3, 0, 4}}),
        ObjectWorld::Obj("objGrandchild", 1),
        ObjectWorld::Obj("objOrphan", 100000),
        ObjectWorld::Obj("objLost", 40),
    }));
    CObjectLM* child = Object_Get(1);
    CObjectLM* grand = Object_Get(2);
    EXPECT_EQ(child->m_parent, Object_Get(0));
    // Counts direct children; the grandchild belongs to objChild.
    EXPECT_EQ(Object_Get(0)->m_children->Count(), 1);
    EXPECT_EQ(child->GetEvent(3, 0)->m_owner, 1);
    // Inheritance hands on the same CEvent pointer instead of a copy, so an event can be reached
    // from several objects. m_owner tells whose it is, and GetOwnEvent returns null for an
    // inherited one.
    EXPECT_EQ(grand->GetEvent(3, 0), child->GetEvent(3, 0));
    EXPECT_EQ(grand->GetEvent(0, 0)->m_owner, 0);
    EXPECT_EQ(grand->GetOwnEvent(0, 0), nullptr);
    EXPECT_EQ(child->GetOwnEvent(3, 0), child->GetEvent(3, 0));
    EXPECT_TRUE(grand->HasAncestor(0));
    EXPECT_TRUE(grand->HasAncestor(1));
    // An object is not its own ancestor.
    EXPECT_FALSE(grand->HasAncestor(2));
    for (int32_t lonely : {3, 4}) {
        EXPECT_EQ(Object_Get(lonely)->m_parent, nullptr);
        EXPECT_EQ(Object_Get(lonely)->m_events.Count(), 0);
    }

    // Everything the grandchild holds came from its ancestors, so nothing remains.
    grand->RemoveInheritedEvents();
    EXPECT_EQ(grand->m_events.Count(), 0);
}

TEST(ObjectLoad, ParentLoopIsCutInsteadOfHanging)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objA", 1, {Event{3, 0, 1}}), ObjectWorld::Obj("objB", 0, {Event{4, 0, 2}}),
                            ObjectWorld::Obj("objSelf", 2)}));
    // objA and objB name each other. One of the two links has to go and the other stays; which one
    // is left open here.
    int parents = (Object_Get(0)->m_parent ? 1 : 0) + (Object_Get(1)->m_parent ? 1 : 0);
    EXPECT_EQ(parents, 1);
    EXPECT_EQ(Object_Get(2)->m_parent, nullptr);
    EXPECT_FALSE(Object_Get(2)->HasAncestor(5));
}

TEST(ObjectLoad, CollisionEventsExpandToDescendants)
{
    // A collides with P; P has children C1 and C2; C1 has child D. A also defines its
    // own event against C1, which C1's descendants then get.
    ObjectWorld world;
    // The subtype of a type 4 event is the index of the object collided with, so the order of this
    // list matters: A is 0, P is 1, C1 is 2, C2 is 3, D is 4 and A's child is 5.
    ASSERT_TRUE(world.Load({
        ObjectWorld::Obj("objA", -1, {Event{4, 1, 5}, Event{4, 2, 6}}),
        ObjectWorld::Obj("objP"),
        ObjectWorld::Obj("objC1", 1),
        ObjectWorld::Obj("objC2", 1),
        ObjectWorld::Obj("objD", 2),
        ObjectWorld::Obj("objAChild", 0),
    }));
    CObjectLM* a = Object_Get(0);
    CEvent* againstP = a->GetEvent(4, 1);
    CEvent* againstC1 = a->GetEvent(4, 2);
    ASSERT_NE(againstP, againstC1);
    // C2 has no event of its own in A and takes the one against its parent P. D descends from both
    // C1 and P, and the nearer ancestor C1 wins.
    EXPECT_EQ(a->GetEvent(4, 3), againstP);
    EXPECT_EQ(a->GetEvent(4, 4), againstC1);
    EXPECT_EQ(a->GetEvent(4, 3)->m_owner, 0);
    // The child of A gets the expanded events too.
    CObjectLM* heir = Object_Get(5);
    for (int32_t o : {1, 2, 3, 4}) EXPECT_EQ(heir->GetEvent(4, o), a->GetEvent(4, o)) << o;

    int32_t count;
    const ObjectCollisionPair* pairs = Object_GetCollisionPairs(&count);
    std::set<std::pair<int32_t, int32_t>> listed;
    // Gathering the pairs in a set makes the comparison independent of their order; a pair listed
    // twice would pass as one.
    for (int32_t i = 0; i < count; i++) listed.insert({pairs[i].first, pairs[i].second});
    EXPECT_EQ(listed, (std::set<std::pair<int32_t, int32_t>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}));
    // D defines no events and appears only as the second of a pair, yet it is flagged too.
    EXPECT_TRUE(Object_Get(4)->m_flags & OBJECTLM_COLLISION_PAIRED);
}

TEST(ObjectLoad, EventListsHoldObjectsInAscendingOrder)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("o0", -1, {Event{3, 0, 1}}),
                            ObjectWorld::Obj("o1", -1, {Event{5, 200, 1}, Event{2, 13, 1}}), ObjectWorld::Obj("o2", 0),
                            ObjectWorld::Obj("o3", -1, {Event{3, 0, 2}, Event{8, 64, 3}, Event{5, 200, 2}})}));
    int32_t count;
    const int32_t* list = Object_GetEventList(3, 0, &count);
    // Checked with ASSERT because the next line builds a vector from list and count. o2 is listed
    // for the event it inherits from o0.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::vector<int32_t>(list, list + count), (std::vector<int32_t>{0, 2, 3}));
    list = Object_GetEventList(8, 64, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0], 3);
    list = Object_GetEventList(5, 200, &count);
    EXPECT_EQ(std::vector<int32_t>(list, list + count), (std::vector<int32_t>{1, 3}));
    // No pass raises an alarm past 12: it has no list.
    EXPECT_EQ(Object_GetEventList(2, 13, &count), nullptr);
    // Events that no object has, and a type out of range, give a null list, so callers must not
    // index without a check.
    EXPECT_EQ(Object_GetEventList(3, 1, &count), nullptr);
    EXPECT_EQ(Object_GetEventList(4, 0, &count), nullptr);
    EXPECT_EQ(Object_GetEventList(99, 0, &count), nullptr);
}

TEST(ObjectTable, AddDeleteAndNames)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objParent"), ObjectWorld::Obj("objChild", 0)}));
    // A new object goes to the end of the table, and its made-up name contains its index.
    EXPECT_EQ(Object_Add(), 2);
    EXPECT_STREQ(Object_GetName(2), "__newobject2");
    EXPECT_EQ(Object_Count(), 3);
    // Deleting a parent must also clear the child's link to it, and Object_Prepare then has to
    // cope with the hole at index 0.
    Object_Delete(0);
    EXPECT_FALSE(Object_Exists(0));
    EXPECT_EQ(Object_Get(1)->m_parent, nullptr);
    EXPECT_TRUE(Object_Prepare());

    // Indexes at either end of the range, and one past where objects are listed by index,
    // answer as the table does; a record put back at a deleted index is found again.
    auto* far = new CObjectLM(OBJECT_INDEX_LIMIT + 5);
    Object_Insert(far);
    auto* again = new CObjectLM(0);
    Object_Insert(again);
    EXPECT_EQ(Object_Get(OBJECT_INDEX_LIMIT + 5), far);
    EXPECT_EQ(Object_Get(0), again);
    EXPECT_EQ(Object_Get(-1), nullptr);
    EXPECT_EQ(Object_Get(3), nullptr);
    EXPECT_EQ(Object_Get(OBJECT_INDEX_LIMIT - 1), nullptr);
    Object_FreeTable();
    EXPECT_EQ(Object_Get(0), nullptr);
    EXPECT_EQ(Object_Get(1), nullptr);
}

// Objects can be marked through the member, through the free function, or by arriving with the
// flag already set. The next clear has to find the marks in all three cases.
TEST(ObjectTable, CollisionTreeMarksAllClearAfterAnyWayOfSettingThem)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objParent"), ObjectWorld::Obj("objChild", 0), ObjectWorld::Obj("objOther")}));
    const auto marked = [] {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < Object_Count(); i++)
            if (Object_Get(i)->m_flags & OBJECTLM_IN_COLLISION_TREE) out.push_back(i);
        return out;
    };
    Object_ClearCollisionTreeMarks();
    // A clear that finds nothing set must not keep the next from clearing.
    Object_ClearCollisionTreeMarks();
    Object_Get(0)->MarkInCollisionTree();
    // Marking the parent marks its child as well, but not the unrelated object 2.
    EXPECT_EQ(marked(), (std::vector<int32_t>{0, 1}));
    Object_ClearCollisionTreeMarks();
    EXPECT_EQ(marked(), std::vector<int32_t>{});
    Object_MarkInCollisionTree(Object_Get(2));
    Object_ClearCollisionTreeMarks();
    EXPECT_EQ(marked(), std::vector<int32_t>{});
    // A record that joins the table may come marked.
    auto* joined = new CObjectLM(3);
    // Sets the bit directly, past both marking functions, so it is left to Object_Insert to notice
    // it.
    joined->m_flags |= OBJECTLM_IN_COLLISION_TREE;
    Object_Insert(joined);
    // marked() walks up to Object_Count(), so without the new count it would not look at index 3
    // and the last check would prove nothing.
    Object_SetCount(4);
    Object_ClearCollisionTreeMarks();
    EXPECT_EQ(marked(), std::vector<int32_t>{});
}

TEST(ObjectLoad, DamagedChunksFailAndLeaveNothing)
{
    struct Case {
        const char* what;
        uint32_t offset; // within the OBJT body
        uint32_t value;
        uint32_t cut;    // body length kept; 0 keeps it whole
    };
    // Layout of the body: N, slot offsets, then object 0's entry.
    const Case cases[] = {
        {"slot count beyond the chunk", 0, 1000, 0},
        {"slot count of object indexes and more", 0, 200000, 0},
        {"object entry outside the file", 4, 0xfffffff0u, 0},
        {"name outside the file", 8, 0xffffff00u, 0},
        {"shape point count huge", 8 + 64, 0x7fffffffu, 0},
        {"event type count huge", 8 + 80, 0x40000000u, 0},
        {"chunk cut short", 0, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectWorld world;
        datafile::DataFile df;
        df.objects = {ObjectWorld::Obj("objOnly", -1, {Event{3, 0, 1}})};
        if (c.cut) df.damage.cutChunks.push_back({"OBJT", c.cut});
        else df.damage.patches.push_back({"OBJT", c.offset, c.value});
        EXPECT_FALSE(world.LoadBytes(df.Write()));
        // A refused chunk must not leave a half-read object in the table.
        EXPECT_FALSE(Object_Exists(0));
    }
}

}  // namespace object_test
