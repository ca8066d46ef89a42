// The collector on real script objects: roots from the data structures, the remembered
// sets of the write barrier, dispose methods, promotion and compaction, escalation, the
// hand-over to "GC Thread" and the collector switched off.
#include "Files/Code/GC.h"

#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Support/DataStructures.h"
#include "Files/Variable/Variable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// Builds small object graphs, runs the collector on them and checks which objects have left the
// object table. An object counts as present when the table entry at its stored index points back
// to it. The fixture registers one stack among the data structures as the root; tests create
// objects, hang them on that stack or on each other, and collect by generation. Release normally
// happens during the collection itself, while the thread tests switch on the hand-over to the
// worker and must wait for it before reading what it changed.
bool InTable(const ZBObjectBase* object)
{
    return object->m_tableIndex >= 0 && ObjectTable_Get(object->m_tableIndex) == object;
}

class GCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Variable_InitNameTables(4, 4, 0);
        g_GCEnabled = true;
        GC_ResetGenerations();
        // Release on the calling thread, so a test can check the outcome as soon as a collection
        // returns.
        GC_SetMultithreaded(false);
        s_disposed.clear();
        DS_SlotTable* table = DS_GetTable(DS_TYPE_STACK);
        m_stackId = DS_TakeSlot(table);
        m_roots = new CDS_Stack();
        // The stack becomes a root by standing in the global table. The slot is destroyed in
        // TearDown, so m_roots is valid only during the test.
        table->entries[m_stackId] = m_roots;
    }

    void TearDown() override
    {
        DS_DestroySlot(DS_TYPE_STACK, m_stackId);
        GC_Shutdown();
        GC_ResetGenerations();
        GC_SetMultithreaded(true);
        g_GCEnabled = false;
        Variable_InitNameTables(0, 0, 0);
    }

    // Nothing holds a new object yet: a collection that runs before Root or Store finds it
    // unreachable.
    static ZBObjectBase* New() { return GC_AllocObject(0, VALUE_UNSET, false); }

    // Held by a data structure: a root of every collection.
    void Root(ZBObjectBase* object)
    {
        ScriptValue value{};
        value.obj = object;
        value.kind = VALUE_OBJECT;
        m_roots->Push(&value);
    }
    // Empties the whole stack, so it drops the roots set so far and not just the latest.
    void Unroot() { m_roots->Clear(); }

    // What compiled code does: store the object in a slot, then tell the barrier.
    static void Store(ZBObjectBase* owner, int32_t slotId, ZBObjectBase* object)
    {
        ScriptValue* slot = owner->GetOrAddVariableInMap(slotId);
        slot->obj = object;
        slot->kind = VALUE_OBJECT;
        // Without this call a generation 0 collection would miss a young object held by an older
        // owner, because it doesn't trace older objects.
        GC_WriteBarrier(owner, object);
    }

    // Each call passes the next frame number.
    void Collect(int32_t generation) { GC_CollectGeneration(generation, m_frame++, true); }

    // A native "dispose" method that records the object it is called on.
    static void GiveDisposeMethod(ZBObjectBase* object)
    {
        // The method is itself an object in the table and lives as long as the property that
        // refers to it is traced.
        ScriptValue method{};
        ScriptValue_NewScriptRef(&method);
        static_cast<CScriptRef*>(method.obj)->m_native = RecordDispose;
        object->AddValueProperty("dispose", &method, 0);
    }
    static void RecordDispose(ScriptValue*, CInstance* self, CInstance*, int32_t, ScriptValue*)
    {
        s_disposed.push_back(reinterpret_cast<ZBObjectBase*>(self));
    }

    // Static because RecordDispose is a plain function pointer to the collector and has no fixture
    // to write to. SetUp empties it.
    static inline std::vector<ZBObjectBase*> s_disposed;
    CDS_Stack* m_roots = nullptr;
    int32_t m_stackId = -1;
    int32_t m_frame = 0;
};

TEST_F(GCTest, UnreachableObjectsGoAndRootedOnesStay)
{
    ZBObjectBase* kept = New();
    ZBObjectBase* child = New();
    ZBObjectBase* garbage = New();
    // The child isn't rooted; it can survive only by being reached through kept.
    Store(kept, 1, child);
    Root(kept);
    Collect(0);
    EXPECT_TRUE(InTable(kept));
    EXPECT_TRUE(InTable(child));
    EXPECT_FALSE(InTable(garbage));
    EXPECT_EQ(GC_GetGeneration(0)->live, 2);
    EXPECT_EQ(GC_GetGeneration(0)->freed, 1);
}

// Enough objects for whole words of marked slots between the garbage, and an object
// reached twice, which counts once.
TEST_F(GCTest, ManyObjectsLoseExactlyTheUnreachableOnes)
{
    std::vector<ZBObjectBase*> objects;
    for (int i = 0; i < 100; i++) objects.push_back(New());
    // The positions sit on both sides of the 32 and 64 boundaries and at both ends, where handling
    // marks a word at a time would go wrong first.
    const std::vector<int> garbage = {0, 31, 32, 63, 64, 99};
    for (int i = 0; i < 100; i++)
        if (std::find(garbage.begin(), garbage.end(), i) == garbage.end()) Root(objects[size_t(i)]);
    ZBObjectBase* shared = New();
    Store(objects[10], 1, shared);
    Store(objects[50], 1, shared);
    Collect(0);
    for (int i = 0; i < 100; i++) {
        const bool kept = std::find(garbage.begin(), garbage.end(), i) == garbage.end();
        EXPECT_EQ(InTable(objects[size_t(i)]), kept) << i;
    }
    EXPECT_TRUE(InTable(shared));
    // 100 objects less 6 garbage leave 94, and the shared one makes 95. Counting it once for each
    // owner would give 96.
    EXPECT_EQ(GC_GetGeneration(0)->live, 95);
    EXPECT_EQ(GC_GetGeneration(0)->freed, 6);
}

TEST_F(GCTest, CollectorOffStoresAndReleasesNothing)
{
    g_GCEnabled = false;
    ZBObjectBase* garbage = New();
    // With the collector off the push is ignored, so the top stays null.
    ContextStack_Push(garbage);
    EXPECT_EQ(ContextStack_Top(), nullptr);
    GC_Tick();
    Collect(0);
    EXPECT_FALSE(GC_FinalCollect(nullptr));
    EXPECT_TRUE(InTable(garbage));
    // No collection will take the object in this state, so the test releases it itself.
    GC_DisposeObject(garbage, false);
}

TEST_F(GCTest, ObjectStoredOnlyInAnOlderObjectSurvivesGenerationZero)
{
    ZBObjectBase* owner = New();
    Root(owner);
    // Two generation 2 collections carry the owner from generation 0 over 1 to 2.
    Collect(2);
    Collect(2);
    ASSERT_EQ(owner->m_generation, 2);
    // From here nothing holds the owner. It stays because generation 0 doesn't examine objects of
    // its age, which leaves the barrier's record as the one thing keeping young alive.
    Unroot();

    ZBObjectBase* young = New();
    ZBObjectBase* unreferenced = New();
    Store(owner, 3, young);
    Collect(0);
    EXPECT_TRUE(InTable(young));
    EXPECT_FALSE(InTable(unreferenced));
    // Generation 0 never traces the older owner itself.
    EXPECT_TRUE(InTable(owner));
}

TEST_F(GCTest, ObjectHeldOnlyAsAnArrayElementSurvives)
{
    ZBObjectBase* holder = New();
    ZBObjectBase* element = New();
    ScriptValue* slot = holder->GetOrAddVariableInMap(2);
    ScriptValue item{};
    item.obj = element;
    item.kind = VALUE_OBJECT;
    // Storing at row 1, column 3 turns the empty slot into an array, so the element is reached
    // through the array and not as a plain object reference.
    ScriptValue_SetIndexed(slot, &item, 1 * ARRAY_INDEX_STRIDE + 3);
    ASSERT_EQ(ScriptValue_Kind(slot), VALUE_ARRAY);
    Root(holder);
    Collect(0);
    EXPECT_TRUE(InTable(element));
    Collect(3);
    EXPECT_TRUE(InTable(element));
}

// A data structure holding an array holds the array's objects, through nested arrays,
// even when they are older than the generation collected (roots are traced whole).
TEST_F(GCTest, ObjectsInArraysHeldByADataStructureSurvive)
{
    ZBObjectBase* direct = New();
    ZBObjectBase* nested = New();
    ZBObjectBase* child = New();
    Store(nested, 1, child);
    ScriptValue item{};
    item.obj = nested;
    item.kind = VALUE_OBJECT;
    ScriptValue inner{};
    // Builds outer with direct at row 0 and the array inner at row 1; inner holds nested, which in
    // turn holds child.
    ScriptValue_SetIndexed(&inner, &item, 2);
    item.obj = direct;
    ScriptValue outer{};
    ScriptValue_SetIndexed(&outer, &item, 0);
    ScriptValue_SetIndexed(&outer, &inner, ARRAY_INDEX_STRIDE);
    // Drops the local hold on the arrays, so that after the push the stack is what keeps them.
    ScriptValue_SetUndefined(&inner);
    m_roots->Push(&outer);
    ScriptValue_SetUndefined(&outer);
    for (int32_t generation : {0, 3, 0}) {
        Collect(generation);
        EXPECT_TRUE(InTable(direct)) << generation;
        EXPECT_TRUE(InTable(nested)) << generation;
        EXPECT_TRUE(InTable(child)) << generation;
    }
    Unroot();
    // Uses generation 3 so that objects promoted in the earlier rounds are examined too.
    Collect(3);
    EXPECT_FALSE(InTable(direct));
    EXPECT_FALSE(InTable(nested));
    EXPECT_FALSE(InTable(child));
}

TEST_F(GCTest, DisposeRunsAtFirstUnreachableCollectionAndTheObjectGoesLater)
{
    GC_StartThread();
    GC_SetMultithreaded(true);
    ZBObjectBase* object = New();
    GiveDisposeMethod(object);
    // The object is unreachable, but a dispose method must run on a live object. This collection
    // therefore calls it and leaves the object in place.
    Collect(0);
    ASSERT_EQ(s_disposed, std::vector<ZBObjectBase*>{object});
    EXPECT_TRUE(InTable(object));
    // The method stays with the object it may still be called on.
    EXPECT_TRUE(InTable(object->FindProperty("dispose")->obj));
    // The count is already 1 although both the object and its method are still in the table.
    EXPECT_EQ(GC_GetGeneration(0)->freed, 1);

    // The second collection releases the object without calling dispose again.
    Collect(0);
    EXPECT_FALSE(InTable(object));
    EXPECT_EQ(s_disposed.size(), 1u);
    // The worker fills the free list, so its head may be read only after the wait.
    GC_FinishThreadWork();
    EXPECT_EQ(ObjectFreeList_Head(), object);
}

TEST_F(GCTest, GenerationTwoPromotesSurvivorsAndLeavesNoHoles)
{
    std::vector<ZBObjectBase*> kept;
    // Of the 40 objects those at 0, 3 and so on up to 39 are rooted: 14 stay and 26 leave gaps to
    // close.
    for (int i = 0; i < 40; i++) {
        ZBObjectBase* object = New();
        if (i % 3 == 0) {
            kept.push_back(object);
            Root(object);
        }
    }
    // Aged by hand, so one collection shows both steps of promotion: this object goes from 1 to 2
    // while the others go from 0 to 1.
    kept[0]->m_generation = 1;
    Collect(2);
    EXPECT_EQ(kept[0]->m_generation, 2);
    for (size_t i = 1; i < kept.size(); i++) EXPECT_EQ(kept[i]->m_generation, 1);
    int32_t count = ObjectTable_Count();
    // Compaction must leave no null entry below the count.
    for (int32_t position = 0; position < count; position++) EXPECT_NE(ObjectTable_Get(position), nullptr);
    for (ZBObjectBase* object : kept) EXPECT_TRUE(InTable(object));
    // The oldest objects come first in the table: generation 2 occupies position 0 alone and
    // generation 1 begins at 1.
    EXPECT_EQ(GC_GetGeneration(1)->indexLow, 1);
    EXPECT_EQ(GC_GetGeneration(2)->indexLow, 0);
    EXPECT_EQ(GC_GetGeneration(2)->indexHigh, 0);
}

TEST_F(GCTest, SteepRiseOfLiveObjectsEscalatesTheNextFrame)
{
    std::vector<ZBObjectBase*> objects;
    for (int i = 0; i < 100; i++) Root(New());
    GC_Tick();
    ASSERT_EQ(GC_GetGeneration(0)->referenceLive, 100);
    EXPECT_EQ(GC_CurrentGeneration(), 0);
    // 101 more make 201 live objects, one more than twice the reference of 100. The higher
    // generation is chosen for the next frame, not run within this tick.
    for (int i = 0; i < 101; i++) Root(New());
    GC_Tick();
    EXPECT_EQ(GC_GetGeneration(0)->live, 201);
    EXPECT_EQ(GC_CurrentGeneration(), 1);
    EXPECT_EQ(GC_Frame(), 2);
}

TEST_F(GCTest, SwitchingTheThreadOffTakesOverThePendingBatchFirst)
{
    GC_StartThread();
    GC_SetMultithreaded(true);
    // A collection up front, so the request number read next is the starting point for the counts
    // below.
    Collect(0);
    int32_t requested = GC_Requested();
    ZBObjectBase* batched = New();
    Collect(0);
    EXPECT_FALSE(InTable(batched));
    EXPECT_EQ(GC_Requested(), requested + 1);

    // The pending batch has to be finished before this thread releases objects itself, or both
    // would work on the free list.
    GC_SetMultithreaded(false);
    ZBObjectBase* direct = New();
    Collect(0);
    EXPECT_EQ(GC_Completed(), requested + 1);
    EXPECT_FALSE(InTable(direct));
    // Released on the main thread after the batch was put on the free list.
    ASSERT_EQ(ObjectFreeList_Head(), direct);
    // The list grows at its head, so the object released last points to the one released before
    // it. This shows the order of the two releases.
    EXPECT_EQ(direct->m_next, batched);
    // A release on the main thread makes no request.
    EXPECT_EQ(GC_Requested(), requested + 1);
}

TEST_F(GCTest, ThreadReleasesBatchesInOrder)
{
    GC_StartThread();
    GC_SetMultithreaded(true);
    Collect(0);
    int32_t requested = GC_Requested();
    // May hold the same address more than once, since released objects are used again.
    std::vector<ZBObjectBase*> made;
    for (int round = 0; round < 20; round++) {
        // Objects released by earlier batches come back from the free list.
        for (int i = 0; i < 50; i++) {
            made.push_back(New());
            // Gives each object a slot map, so the check below can see that the release also
            // removed it.
            made.back()->GetOrAddVariableInMap(i);
        }
        Collect(0);
    }
    // Waits until the worker has finished; the counters and objects read below are written by it.
    GC_FinishThreadWork();
    EXPECT_EQ(GC_Requested(), requested + 20);
    EXPECT_EQ(GC_Completed(), requested + 20);
    for (ZBObjectBase* object : made) {
        EXPECT_FALSE(InTable(object));
        EXPECT_EQ(object->m_slotMap, nullptr);
    }
}

TEST_F(GCTest, FinalCollectionReleasesEverythingUnreachable)
{
    ZBObjectBase* kept = New();
    ZBObjectBase* child = New();
    ZBObjectBase* garbage = New();
    Store(kept, 1, child);
    // Aged by hand to show that a final collection follows an old object to its young child as
    // well.
    kept->m_generation = 2;
    Root(kept);
    EXPECT_TRUE(GC_FinalCollect(nullptr));
    EXPECT_TRUE(InTable(kept));
    EXPECT_TRUE(InTable(child));
    EXPECT_FALSE(InTable(garbage));
}
} // namespace
