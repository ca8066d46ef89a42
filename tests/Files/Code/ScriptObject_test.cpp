// Script objects: slots in arrays and maps, properties, the object table, the free list
// and recycled slot cells.
#include "Files/Code/ScriptObject.h"

#include "Files/Variable/Variable.h"
#include "Platform/Hash/HashMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Only the name tables are set up and torn down around a test. The object table, the free list and
// the recycled cells carry over from one test to the next, so the tests compare against a count,
// head or capacity they read themselves, not against fixed numbers.
class ScriptObjectTest : public ::testing::Test {
protected:
    void SetUp() override { Variable_InitNameTables(4, 4, 0); }
    void TearDown() override { Variable_InitNameTables(0, 0, 0); }
};

TEST_F(ScriptObjectTest, MissingMapSlotIsCreatedUnset)
{
    // Four slots are asked for, but the last argument is false and no slot array is made. Id 3 is
    // below the count and still lands in the map.
    ZBObjectBase* object = GC_AllocObject(4, VALUE_UNSET, false);
    EXPECT_EQ(object->FindVariableInMap(3), nullptr);
    ScriptValue* slot = object->GetVariableSlot(3);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(ScriptValue_Kind(slot), VALUE_UNSET);
    EXPECT_EQ(object->FindVariableInMap(3), slot);
    // All the lookups must agree on one address; a second cell for the same id would split the
    // variable in two.
    EXPECT_EQ(object->GetOrAddVariable(3), slot);
    GC_DisposeObject(object, false);
}

TEST_F(ScriptObjectTest, SlotArrayTakesInitialKindAndIdsPastItGoToTheMap)
{
    ZBObjectBase* object = GC_AllocObject(3, VALUE_REAL, true);
    ASSERT_NE(object->m_slots, nullptr);
    // With the last argument true, ids 0 to 2 resolve straight to elements of the array. Id 7 lies
    // past the three slots, so it gets a map cell instead.
    for (int i = 0; i < 3; i++) EXPECT_EQ(object->GetVariableSlot(i), &object->m_slots[i]);
    EXPECT_EQ(ScriptValue_Kind(object->GetVariableSlot(2)), VALUE_REAL);
    ScriptValue* past = object->GetVariableSlot(7);
    EXPECT_EQ(object->FindVariableInMap(7), past);
    GC_DisposeObject(object, false);
}

TEST_F(ScriptObjectTest, PropertySettersStoreKindsAndFlags)
{
    ZBObjectBase* object = GC_AllocObject(0, VALUE_UNSET, false);
    object->AddStringProperty("name", "abc", 5);
    object->AddIntProperty("count", 7, 1);
    object->AddBoolProperty("ready", true, 0);
    int marker = 0;
    object->AddPtrProperty("where", &marker, 0);
    // The second write to an existing name replaces both value and flags. The flags go from 5 to
    // 3; merging them would have given 7.
    object->AddStringProperty("name", "replaced", 3);

    ScriptValue* name = object->FindProperty("name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(ScriptValue_GetStringPtr(name), "replaced");
    EXPECT_EQ(name->flags, 3u);
    // There is no separate integer kind here: the int 7 is stored as the real 7.0.
    ScriptValue* count = object->FindProperty("count");
    EXPECT_EQ(ScriptValue_Kind(count), VALUE_REAL);
    EXPECT_EQ(count->real, 7.0);
    EXPECT_EQ(ScriptValue_Kind(object->FindProperty("ready")), VALUE_BOOL);
    EXPECT_EQ(object->FindProperty("where")->ptr, &marker);
    EXPECT_TRUE(object->HasProperty("ready"));
    EXPECT_EQ(object->FindProperty("never_registered_name"), nullptr);
    GC_DisposeObject(object, false);
}

TEST_F(ScriptObjectTest, NonExtensibleObjectIgnoresSetters)
{
    ZBObjectBase* object = GC_AllocObject(0, VALUE_UNSET, false);
    object->AddRealProperty("speed", 1.0, 0);
    // Clearing the flag after the first write lets the test cover both cases: overwriting "speed"
    // and adding "label" are each dropped silently, so 1.0 stays.
    object->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    object->AddRealProperty("speed", 9.0, 0);
    object->AddStringProperty("label", "x", 0);
    EXPECT_EQ(object->FindProperty("speed")->real, 1.0);
    EXPECT_FALSE(object->HasProperty("label"));
    GC_DisposeObject(object, false);
}

TEST_F(ScriptObjectTest, HasPropertyIsFalseForASlotNeverWritten)
{
    ZBObjectBase* object = GC_AllocObject(0, VALUE_UNSET, false);
    ZBObjectBase* other = GC_AllocObject(0, VALUE_UNSET, false);
    other->AddRealProperty("hp", 3.0, 0); // registers the name
    // The name is already known through the other object, so this false comes from the missing
    // slot and not from an unknown name.
    EXPECT_FALSE(object->HasProperty("hp"));
    object->GetOrAddProperty("hp"); // the slot exists but is unset
    EXPECT_FALSE(object->HasProperty("hp"));
    EXPECT_TRUE(other->HasProperty("hp"));
    GC_DisposeObject(object, false);
    GC_DisposeObject(other, false);
}

TEST_F(ScriptObjectTest, DisposedObjectIsReusedWithItsTablePosition)
{
    ZBObjectBase* first = GC_AllocObject(2, VALUE_UNSET, false);
    // The position has to be read before disposal, which sets the field to -1.
    int32_t index = first->m_tableIndex;
    EXPECT_EQ(ObjectTable_Get(index), first);
    int32_t count = ObjectTable_Count();
    GC_DisposeObject(first, false);
    // Reading the object after disposal works because it is kept on the free list with its memory
    // intact.
    EXPECT_EQ(first->m_tableIndex, -1);
    EXPECT_EQ(ObjectTable_Get(index), nullptr);
    EXPECT_EQ(ObjectTable_Count(), count - 1);
    EXPECT_EQ(ObjectFreeList_Head(), first);

    ZBObjectBase* again = GC_AllocObject(2, VALUE_UNSET, false);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->m_tableIndex, index); // the cursor went back to the freed position
    // Reuse must unlink the object from the list, or a later allocation could hand it out a second
    // time.
    EXPECT_NE(ObjectFreeList_Head(), first);
    GC_DisposeObject(again, false);
}

// The same object passes through three sizes. Capacity 10 survives a request for 3, with only the
// count dropping, and a request for 12 raises it to 12.
TEST_F(ScriptObjectTest, ReusedObjectGrowsButNeverShrinksItsCapacity)
{
    ZBObjectBase* object = GC_AllocObject(10, VALUE_UNSET, false);
    GC_DisposeObject(object, false);
    ZBObjectBase* smaller = GC_AllocObject(3, VALUE_UNSET, false);
    ASSERT_EQ(smaller, object);
    EXPECT_EQ(smaller->m_slotCount, 3u);
    EXPECT_EQ(smaller->m_capacity, 10u);
    GC_DisposeObject(smaller, false);

    ZBObjectBase* bigger = GC_AllocObject(12, VALUE_REAL, true);
    ASSERT_EQ(bigger, object);
    EXPECT_EQ(bigger->m_slotCount, 12u);
    EXPECT_EQ(bigger->m_capacity, 12u);
    EXPECT_EQ(ScriptValue_Kind(&bigger->m_slots[11]), VALUE_REAL); // the array really holds twelve slots
    // Disposal frees a slot array with its slots.
    GC_DisposeObject(bigger, false);
    EXPECT_EQ(bigger->m_slots, nullptr);
    // The capacity has to fall to zero along with the array; a leftover 12 beside a null pointer
    // would promise slots that no longer exist.
    EXPECT_EQ(bigger->m_capacity, 0u);
}

TEST_F(ScriptObjectTest, ReleasedMapCellsAreRecycledBeforeThePool)
{
    ZBObjectBase* object = GC_AllocObject(0, VALUE_UNSET, false);
    ScriptValue* a = object->GetOrAddVariableInMap(1);
    ScriptValue_InitString(a, "held");
    ScriptValue* b = object->GetOrAddVariableInMap(2);
    GC_DisposeObject(object, true);
    // A map of fewer than nine entries stays, emptied, when asked to.
    ASSERT_NE(object->m_slotMap, nullptr);
    EXPECT_EQ(object->m_slotMap->Count(), 0); // else it would grow early, and walk in another order
    EXPECT_EQ(object->FindVariableInMap(1), nullptr);
    void* head = SlotRecycleList_Head();
    // Both cells were released, and which one ends on top depends on the order the map is walked
    // in, so either is accepted.
    EXPECT_TRUE(head == a || head == b);

    ZBObjectBase* next = GC_AllocObject(0, VALUE_UNSET, false);
    ScriptValue* reused = next->GetOrAddVariableInMap(40);
    EXPECT_EQ(static_cast<void*>(reused), head);
    // The cell may have held the string before, so it must come back unset and not with its old
    // kind.
    EXPECT_EQ(ScriptValue_Kind(reused), VALUE_UNSET);
    GC_DisposeObject(next, false);
    EXPECT_EQ(next->m_slotMap, nullptr);
}

// A drained map releases every value and hands its cells on in position order, onto the
// recycled stack (taken last first) or a chain, however many stretches its table takes.
TEST_F(ScriptObjectTest, DrainedCellsGoOnInPositionOrder)
{
    for (const int variables : {3, 400}) {
        auto fill = [variables](std::vector<ScriptValue*>& cells) {
            ZBObjectBase* object = GC_AllocObject(0, VALUE_UNSET, false);
            for (int i = 0; i < variables; i++) ScriptValue_InitString(object->GetOrAddVariableInMap(i * 7), "held");
            // The cells are noted in the map's own walking order before disposal, since the map
            // cannot be walked afterwards.
            int cursor = 0;
            while (CHashMapInt::Entry* e = object->m_slotMap->Next(cursor)) cells.push_back(static_cast<ScriptValue*>(e->value));
            return object;
        };
        std::vector<ScriptValue*> cells;
        ZBObjectBase* object = fill(cells);
        GC_DisposeObject(object, false);
        ZBObjectBase* next = GC_AllocObject(0, VALUE_UNSET, false);
        // The last cell released is the first handed out: with three variables, the new ids
        // receive cells 2, 1 and 0.
        for (int i = 0; i < variables; i++)
            ASSERT_EQ(next->GetOrAddVariableInMap(100000 + i), cells[size_t(variables - 1 - i)]) << variables << " at " << i;
        GC_DisposeObject(next, false);

        cells.clear();
        object = fill(cells);
        void* head = nullptr;
        void* tail = nullptr;
        // Given a head and a tail, the release builds a private chain and leaves the recycled
        // stack alone. Each cell goes in front of the earlier ones, so the tail is the first cell
        // walked.
        ZBObjectBase::ReleaseSlots(object, false, &head, &tail);
        EXPECT_EQ(tail, cells.front());
        void* cell = head;
        // The link to the next cell sits in the first bytes of the cell itself, while its kind can
        // still be read as undefined.
        for (int i = variables - 1; i >= 0; i--, cell = *static_cast<void**>(cell)) {
            ASSERT_EQ(cell, cells[size_t(i)]) << variables << " at " << i;
            EXPECT_EQ(ScriptValue_Kind(static_cast<ScriptValue*>(cell)), VALUE_UNDEFINED);
        }
        // The chain belongs to the caller until it is spliced in; without this step its cells
        // would never be handed out again.
        SlotRecycleList_Splice(head, tail);
        GC_DisposeObject(object, false);
    }
}

TEST_F(ScriptObjectTest, MethodReferenceIsDeletedNotReused)
{
    ScriptValue value{};
    ScriptValue_NewScriptRef(&value);
    ASSERT_EQ(ScriptValue_Kind(&value), VALUE_OBJECT);
    ZBObjectBase* ref = value.obj;
    EXPECT_EQ(ref->m_kind, OBJECT_KIND_SCRIPTREF);
    EXPECT_EQ(ObjectTable_Get(ref->m_tableIndex), ref);
    // The position and the list head are saved first because this object is really deleted: unlike
    // a pooled one, it must not be read after disposal.
    int32_t index = ref->m_tableIndex;
    ZBObjectBase* head = ObjectFreeList_Head();
    GC_DisposeObject(ref, false);
    EXPECT_EQ(ObjectFreeList_Head(), head);
    EXPECT_EQ(ObjectTable_Get(index), nullptr);
}

TEST_F(ScriptObjectTest, LocalsFrameAndDisposeMethodLookup)
{
    ZBObjectBase* locals = VM_AllocLocals(3);
    EXPECT_STREQ(locals->m_className, "Locals");
    EXPECT_EQ(locals->m_slots, nullptr);

    ScriptValue method{};
    ScriptValue found{};
    GC_FindDisposeMethod(&found, locals);
    EXPECT_EQ(ScriptValue_Kind(&found), VALUE_UNSET);
    ScriptValue_NewScriptRef(&method);
    locals->AddValueProperty("dispose", &method, 0);
    GC_FindDisposeMethod(&found, locals);
    EXPECT_EQ(found.obj, method.obj);
    // The property is still present, but once disposal is pending the lookup answers unset, so the
    // method is not found again.
    locals->m_flags |= OBJECT_FLAG_DISPOSE_PENDING;
    GC_FindDisposeMethod(&found, locals);
    EXPECT_EQ(ScriptValue_Kind(&found), VALUE_UNSET);
    GC_DisposeObject(method.obj, false);
    GC_DisposeObject(locals, false);
}

TEST_F(ScriptObjectTest, ObjectTableGrowsByHalf)
{
    std::vector<ZBObjectBase*> objects{GC_AllocObject(0, VALUE_UNSET, false)};
    // Read after one allocation, so the table already has a capacity. Filling to one object more
    // forces a single growth; a capacity of 64, for example, would become 96.
    int32_t capacity = ObjectTable_Capacity();
    while (ObjectTable_Count() < capacity + 1) objects.push_back(GC_AllocObject(0, VALUE_UNSET, false));
    EXPECT_EQ(ObjectTable_Capacity(), capacity * 3 / 2);
    // Growing must keep each object at the position it has recorded.
    for (ZBObjectBase* object : objects) EXPECT_EQ(ObjectTable_Get(object->m_tableIndex), object);
    for (ZBObjectBase* object : objects) GC_DisposeObject(object, false);
}
} // namespace
