// Containers: slot reuse, growth, ordering, compaction, priority removal, map keys and
// walk order, grid operations, and destruction of nested marked structures.
#include "Files/Support/DataStructures.h"

#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Random.h"
#include "Files/Runner/Exit.h"
#include "support/DsValues.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace data_structures_test {
// Exercises the list, stack, queue, priority queue, map and grid, partly as local objects without
// an id and partly through ids in tables that the whole process shares. Because of that sharing,
// the fixture empties the tables and restores the comparison precision on both sides of a test. A
// nested structure is a value whose kind carries a mark and whose number is the id of the inner
// structure; Marked builds such values, and List and Map look the id up again to see whether the
// structure survived. Reals and CellText turn contents into plain values that can be compared.
class DataStructuresTest : public ::testing::Test {
protected:
    // The sweep is needed before the test as well as after it: several tests expect the first id
    // to be 0, which structures left by another suite would shift.
    void SetUp() override
    {
        DS_FreeAll();
        DS_SetPrecision(0.00000001);
    }
    // Runs even when a fatal assertion has ended the test early, so a precision of 0.5 set by one
    // test cannot reach the next.
    void TearDown() override
    {
        DS_FreeAll();
        DS_SetPrecision(0.00000001);
    }
};

// Lists and maps are numbered in separate tables, so the same id may name one of each; the cast is
// right only for the table asked. A destroyed id gives null, which the nesting tests rely on.
CDS_List* List(int32_t id) { return static_cast<CDS_List*>(DS_SlotGet(DS_GetTable(DS_TYPE_LIST), id)); }
CDS_Map* Map(int32_t id) { return static_cast<CDS_Map*>(DS_SlotGet(DS_GetTable(DS_TYPE_MAP), id)); }

// Reads the number without looking at the kind, so it is meant for lists of reals only. The result
// is a copy and may outlive the list.
std::vector<double> Reals(CDS_List& list)
{
    std::vector<double> out;
    for (int32_t i = 0; i < list.GetCount(); i++) out.push_back(list.GetItem(i)->real);
    return out;
}

// The id stays a real number in the payload; only the kind changes, by adding the mark bit.
Val Marked(int32_t id, uint32_t mark)
{
    Val v = Val::Real(id);
    v.v.kind |= mark;
    return v;
}

TEST_F(DataStructuresTest, TheShutdownSweepEmptiesTheTables)
{
    for (int i = 0; i < 3; i++) DS_CreateList();
    DS_FreeAll();
    EXPECT_EQ(DS_GetTable(DS_TYPE_LIST)->count, 0) << "an id of the last run lies outside the table again";
    // The sweep resets the numbering too: the next list gets id 0, as the first of the three did.
    EXPECT_EQ(DS_CreateList(), 0);
}

TEST_F(DataStructuresTest, SlotsReuseTheLowestFreeIdAndGrowBySixteen)
{
    // The pointer is fetched once and read again after the growth below, so the table itself has
    // to stay where it is while its storage is enlarged.
    DS_SlotTable* table = DS_GetTable(DS_TYPE_LIST);
    int32_t base = table->count; // earlier tests in this process may have grown it
    ASSERT_EQ(DS_CreateList(), 0);
    ASSERT_EQ(DS_CreateList(), 1);
    ASSERT_EQ(DS_CreateList(), 2);
    // Ids 1 and 0 become holes, and the next two lists fill 0 and then 1 before id 3 is touched.
    DS_DestroySlot(DS_TYPE_LIST, 1);
    DS_DestroySlot(DS_TYPE_LIST, 0);
    EXPECT_EQ(DS_CreateList(), 0);
    EXPECT_EQ(DS_CreateList(), 1);
    EXPECT_EQ(DS_CountLists(), 3);
    // The capacities can be foretold only for a table that has not grown yet. Ids 0 to 15 fill the
    // first 16 slots, and id 16 forces the step to 32.
    if (base == 0) {
        for (int i = 3; i < 16; i++) DS_CreateList();
        EXPECT_EQ(table->capacity, 16);
        EXPECT_EQ(DS_CreateList(), 16);
        EXPECT_EQ(table->capacity, 32);
    }
    // A number that names no table gives null.
    EXPECT_EQ(DS_GetTable(7), nullptr);
}

TEST_F(DataStructuresTest, ListGrowsBySixteenThenByAnEighth)
{
    CDS_List list;
    Val one = Val::Real(1);
    // At 128 both growth rules agree, since 128 / 8 = 16, so the step to 144 does not tell them
    // apart.
    for (int i = 0; i < 128; i++) list.Add(&one);
    EXPECT_EQ(list.GetCapacity(), 128);
    list.Add(&one);
    EXPECT_EQ(list.GetCapacity(), 144);
    while (list.GetCount() < 144) list.Add(&one);
    list.Add(&one);
    // This is the step that shows the eighth: 144 + 144 / 8 = 162, where a fixed step of 16 would
    // give 160.
    EXPECT_EQ(list.GetCapacity(), 162);
}

TEST_F(DataStructuresTest, ListSetExtendsWithZeroesAndRefusesNegativeIndex)
{
    CDS_List list;
    Val seven = Val::Real(7);
    // Index 5 in an empty list makes six items: five fillers of kind real at 0 to 4, then the 7.
    list.Set(5, &seven);
    ASSERT_EQ(list.GetCount(), 6);
    for (int i = 0; i < 5; i++) EXPECT_EQ(list.GetItem(i)->kind, VALUE_REAL);
    EXPECT_EQ(list.GetItem(5)->real, 7);
    Val old;
    Val eight = Val::Real(8);
    // The optional third argument receives what the item held before, so 7 comes back while 8 goes
    // in.
    list.Set(5, &eight, &old);
    EXPECT_EQ(old.v.real, 7);

    // Has to exist before the failing call, as it gathers the errors raised during its lifetime.
    // The call then returns normally and the list can be inspected.
    CapturedErrors errors;
    list.Set(-1, &seven);
    ASSERT_EQ(errors.raised.size(), 1u);
    EXPECT_EQ(errors.raised[0], "DS_LIST index is negative (-1)\n");
    EXPECT_EQ(list.GetCount(), 6);
}

// The out-of-memory exit leaves the list as it was: its count takes in the new items only
// once the storage holds them, and an index at the end of the number range counts
// without wrapping.
struct ExitTaken {
    int32_t code;
};
TEST_F(DataStructuresTest, ListSetThatCannotGrowLeavesTheListWhole)
{
    // The hook throws instead of returning, which brings control from inside Set back to the catch
    // below. If it returned, Set would carry on without the storage it asked for.
    Runner_SetExitHook([](int32_t code) { throw ExitTaken{code}; });
    CDS_List list;
    Val one = Val::Real(1);
    for (int i = 0; i < 20; i++) list.Add(&one);
    // 2147483647 is the largest int32_t, so the count it calls for, index + 1, no longer fits in
    // 32 bits. 1000000000 does fit and fails for want of storage. Both run on the same list, so
    // damage from the first would show in the second.
    for (int32_t index : {1000000000, 2147483647}) {
        SCOPED_TRACE(index);
        try {
            list.Set(index, &one);
            ADD_FAILURE() << "the list grew";
        } catch (const ExitTaken& exit) {
            EXPECT_EQ(exit.code, -1);
        }
        EXPECT_EQ(list.GetCount(), 20);
        // Reads all 20 items, which also shows that the old storage was not given up before the
        // new one was there.
        EXPECT_EQ(Reals(list), std::vector<double>(20, 1));
    }
    // The hook belongs to the process, not to this test; left in place, it would throw ExitTaken
    // into later tests that do not catch it.
    Runner_SetExitHook(nullptr);
}

TEST_F(DataStructuresTest, ListInsertDeleteReplaceAndFind)
{
    CDS_List list;
    for (double d : {1.0, 2.0, 3.0}) {
        Val v = Val::Real(d);
        list.Add(&v);
    }
    Val nine = Val::Real(9);
    // Inserting at 1 moves 2 and 3 up by one, giving 1, 9, 2, 3.
    list.Insert(1, &nine);
    list.Insert(9, &nine); // outside: nothing
    EXPECT_EQ(Reals(list), (std::vector<double>{1, 9, 2, 3}));
    // Leaves 9, 2, 3. The deletion at -1 is ignored, and replacing index 2 then turns the 3 into a
    // second 9.
    list.Delete(0);
    list.Delete(-1);
    list.Replace(2, &nine);
    EXPECT_EQ(Reals(list), (std::vector<double>{9, 2, 9}));
    // With 9 at both 0 and 2, the lowest index is reported.
    EXPECT_EQ(list.FindIndex(&nine), 0);
    Val missing = Val::Str("9");
    EXPECT_EQ(list.FindIndex(&missing), 0); // text compares with a number by its value
    Val absent = Val::Real(4);
    EXPECT_EQ(list.FindIndex(&absent), -1);
    // Index 3 equals the count, the first position past the end, and gives null.
    EXPECT_EQ(list.GetItem(3), nullptr);

    // The sign is dropped: -0.5 is stored as 0.5.
    DS_SetPrecision(-0.5);
    EXPECT_EQ(DS_Precision, 0.5);
    CDS_List close;
    Val one = Val::Real(1);
    close.Add(&one);
    Val nearly = Val::Real(1.4);
    // 1.4 and 1 differ by 0.4, which is within 0.5, so the search takes them as equal.
    EXPECT_EQ(close.FindIndex(&nearly), 0);
}

TEST_F(DataStructuresTest, SortKeepsEqualItemsInOrderAscendingAndReversesThemDescending)
{
    double one = 1.0, oneB = 1.0 + 1e-10; // equal within the precision, different bits
    CDS_List list;
    for (double d : {2.0, one, oneB, 0.5}) {
        Val v = Val::Real(d);
        list.Add(&v);
    }
    list.Sort(true);
    // The vectors are compared exactly, so this tells one from oneB although the list's own
    // comparison does not.
    EXPECT_EQ(Reals(list), (std::vector<double>{0.5, one, oneB, 2.0}));

    CDS_List down;
    for (double d : {one, oneB, 2.0}) {
        Val v = Val::Real(d);
        down.Add(&v);
    }
    down.Sort(false);
    // Descending order is the ascending result read backwards: one, oneB, 2.0 becomes 2.0, oneB,
    // one, with the later of two equal items in front.
    EXPECT_EQ(Reals(down), (std::vector<double>{2.0, oneB, one}));

    CDS_List texts;
    for (const char* t : {"b", "a", "c"}) {
        Val v = Val::Str(t);
        texts.Add(&v);
    }
    texts.Sort(true);
    EXPECT_STREQ(ScriptValue_GetStringPtr(texts.GetItem(0)), "a");
    EXPECT_STREQ(ScriptValue_GetStringPtr(texts.GetItem(2)), "c");
}

TEST_F(DataStructuresTest, ShuffleIsSeededAndKeepsEveryItem)
{
    auto shuffled = [](uint32_t seed) {
        // Seeding belongs inside the lambda: the generator's state is shared, and a second shuffle
        // without it would carry on from where the first stopped.
        Random_SetSeed(seed);
        CDS_List list;
        for (int i = 0; i < 20; i++) {
            Val v = Val::Real(i);
            list.Add(&v);
        }
        list.Shuffle();
        return Reals(list);
    };
    std::vector<double> a = shuffled(7), b = shuffled(7);
    EXPECT_EQ(a, b);
    // Sorted into a copy, the result has to be 0 to 19 once each, so no item was lost or doubled.
    std::vector<double> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; i++) EXPECT_EQ(sorted[size_t(i)], i);
    CDS_List empty;
    // With no items there is nothing to swap, and the call simply has to return.
    empty.Shuffle();
}

TEST_F(DataStructuresTest, StackPopsInReverseAndKeepsPoppedReferences)
{
    CDS_Stack stack;
    for (double d : {1.0, 2.0, 3.0}) {
        Val v = Val::Real(d);
        stack.Push(&v);
    }
    EXPECT_EQ(stack.Top()->real, 3);
    // Pop returns a pointer to the removed item, which is still read here after the removal.
    EXPECT_EQ(stack.Pop()->real, 3);
    EXPECT_EQ(stack.Pop()->real, 2);
    EXPECT_EQ(stack.Pop()->real, 1);
    EXPECT_EQ(stack.Pop(), nullptr);
    Val text = Val::Str("kept");
    stack.Push(&text);
    CDS_Stack copy;
    copy.Assign(&stack);
    // The three numbers popped earlier are not part of the stack any more, so the copy holds the
    // text alone.
    EXPECT_EQ(copy.GetCount(), 1);
    EXPECT_STREQ(ScriptValue_GetStringPtr(copy.Top()), "kept");
}

TEST_F(DataStructuresTest, QueueCompactsWhenTheDeadPrefixOutgrowsTheRest)
{
    CDS_Queue queue;
    for (int i = 0; i < 40; i++) {
        Val v = Val::Real(i);
        queue.Enqueue(&v);
    }
    for (int i = 0; i < 20; i++) EXPECT_EQ(queue.Dequeue()->real, i);
    // After 20 removals the dead prefix and the rest are both 20 long; a tie does not compact yet.
    EXPECT_EQ(queue.GetHeadIndex(), 20);
    // The 21st removal leaves 21 dead slots against 19 live ones, so the live items move to the
    // front: head becomes 0 and tail 19, one past the last item. The returned pointer must not
    // refer to a slot that this move overwrites.
    ScriptValue* twentieth = queue.Dequeue();
    EXPECT_EQ(twentieth->real, 20); // still readable after compaction
    EXPECT_EQ(queue.GetHeadIndex(), 0);
    EXPECT_EQ(queue.GetTailIndex(), 19);
    EXPECT_EQ(queue.Head()->real, 21);
    EXPECT_EQ(queue.Tail()->real, 39);
    EXPECT_EQ(queue.GetSize(), 19);
}

TEST_F(DataStructuresTest, PriorityRemovesTheFirstExtremeAndMovesTheLastPairIntoItsPlace)
{
    CDS_Priority queue;
    const char* names[] = {"a", "b", "c"};
    // "b" and "c" tie at 9, so the order in which they were added decides which one is the
    // maximum.
    double priorities[] = {5, 9, 9};
    for (int i = 0; i < 3; i++) {
        Val v = Val::Str(names[i]), p = Val::Real(priorities[i]);
        queue.Add(&v, &p);
    }
    EXPECT_STREQ(ScriptValue_GetStringPtr(queue.FindMax()), "b");
    Val out;
    // Takes out the pair at index 1; the last pair, "c" with 9, fills the gap and is found at
    // index 1 below.
    queue.DeleteMax(&out);
    EXPECT_EQ(out.Text(), "b");
    ASSERT_EQ(queue.GetCount(), 2);
    EXPECT_STREQ(ScriptValue_GetStringPtr(queue.ValueAt(1)), "c");
    EXPECT_EQ(queue.PriorityAt(1)->real, 9);

    Val c = Val::Str("c"), one = Val::Real(1);
    // The pair is looked up by its value. "c" drops from 9 to 1, below the 5 of "a", and so
    // becomes the minimum.
    queue.ChangePriority(&c, &one);
    queue.DeleteMin(&out);
    EXPECT_EQ(out.Text(), "c");
    EXPECT_EQ(queue.FindPriority(&c), nullptr);
    Val a = Val::Str("a");
    queue.DeleteValue(&a);
    EXPECT_TRUE(queue.IsEmpty());
    queue.DeleteMin(&out);
    // Deleting from an empty queue still writes the output: the "c" of the earlier call is
    // replaced by real 0.
    EXPECT_EQ(out.v.kind, VALUE_REAL);
    EXPECT_EQ(out.v.real, 0);
    EXPECT_EQ(queue.FindMin(), nullptr);
}

TEST_F(DataStructuresTest, MapKeysAreIdentifiedByHashThenComparison)
{
    CDS_Map map;
    Val five = Val::Real(5), fiveText = Val::Str("5"), fiveInt = Val::Int32(5), a = Val::Str("a"), b = Val::Str("b");
    EXPECT_TRUE(map.Add(&five, &a));
    EXPECT_TRUE(map.Add(&fiveText, &b)); // the text "5" is another key
    EXPECT_FALSE(map.Add(&fiveInt, &b)); // int32 5 is the real 5
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_EQ(DS_HashKey(&five), DS_HashKey(&fiveInt));
    EXPECT_NE(DS_HashKey(&five), DS_HashKey(&fiveText));

    Val c = Val::Str("c");
    // Set on an existing entry replaces its key as well as its value, so looking up the real 5
    // afterwards finds an entry whose key is the int32.
    map.Set(&fiveInt, &c);
    DSMapEntry* entry = map.Find(&five);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key.kind, VALUE_INT32);
    EXPECT_STREQ(ScriptValue_GetStringPtr(&entry->value), "c");

    Val newKey = Val::Str("new"), out;
    map.Set(&newKey, &a, &out);
    // For a new key, the third argument comes back as the value just stored, unlike the list's
    // Set, which hands back the one replaced.
    EXPECT_EQ(out.Text(), "a");
    Val other = Val::Str("other");
    // False means that the key was not there, not that nothing happened: the entry is added all
    // the same, as the next line shows.
    EXPECT_FALSE(map.Replace(&other, &a));
    EXPECT_TRUE(map.Exists(&other));
    EXPECT_TRUE(map.Replace(&other, &b));
    map.Delete(&other);
    EXPECT_FALSE(map.Exists(&other));
    // Left are 5, the text "5" and "new".
    EXPECT_EQ(map.GetCount(), 3);

    CDS_Map close;
    // At this precision a list would find 1.1 equal to 1.0. The map compares only keys whose
    // hashes match, so it keeps two entries.
    DS_SetPrecision(0.5);
    Val x = Val::Real(1.0), y = Val::Real(1.1);
    EXPECT_TRUE(close.Add(&x, &a));
    EXPECT_TRUE(close.Add(&y, &a)); // different bytes, different hash: the precision does not join them
}

TEST_F(DataStructuresTest, MapWalksBucketsInOrderAndEachBucketInInsertionOrder)
{
    CDS_Map map;
    std::vector<Val> keys;
    // 600 keys in 256 buckets make sure that some buckets hold several entries, without which the
    // order inside a bucket would go untested. The keys are multiples of 3, which leaves 1 free as
    // an absent key.
    for (int i = 0; i < 600; i++) keys.push_back(Val::Real(i * 3));
    for (Val& k : keys) map.Add(&k, &k);
    std::vector<std::pair<uint32_t, int>> expected; // (bucket, insertion index)
    // The low eight bits of the hash pick the bucket.
    for (int i = 0; i < 600; i++) expected.push_back({DS_HashKey(&keys[size_t(i)]) & 255u, i});
    // Compares buckets only; a stable sort keeps equal buckets in insertion order, which is the
    // order the walk must show.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<double> walked;
    map.ForEach([&](DSMapEntry* e) {
        walked.push_back(e->key.real);
        return true;
    });
    ASSERT_EQ(walked.size(), 600u);
    for (size_t i = 0; i < 600; i++) EXPECT_EQ(walked[i], expected[i].second * 3);

    // first, next, previous, last follow the same order
    EXPECT_EQ(map.FindFirst()->key.real, walked.front());
    EXPECT_EQ(map.FindLast()->key.real, walked.back());
    Val second = Val::Real(walked[1]), last = Val::Real(walked.back()), absent = Val::Real(1);
    // FindNext starts from a key, not from an entry, so each step looks its place up again.
    EXPECT_EQ(map.FindNext(map.FindFirst() ? &map.FindFirst()->key : nullptr)->key.real, walked[1]);
    EXPECT_EQ(map.FindPrevious(&second)->key.real, walked[0]);
    EXPECT_EQ(map.FindNext(&last), nullptr);
    // A key that is not in the map has no place in the order and gives null, not the first entry.
    EXPECT_EQ(map.FindNext(&absent), nullptr);
    Val first = Val::Real(walked[0]);
    EXPECT_EQ(map.FindPrevious(&first), nullptr);
}

TEST_F(DataStructuresTest, CreateWithEntriesKeepsTheFirstValueOfARepeatedKey)
{
    // Three triples of key, number and text follow the count; "id" comes twice, with 4 and then 9,
    // so two entries remain. The text of "url" becomes its value, while a null text leaves the
    // number in force.
    int32_t id = DS_MapCreateWithEntries(3, "id", 4.0, (const char*)nullptr, "url", 0.0, "http://x",
                                         "id", 9.0, (const char*)nullptr);
    CDS_Map* map = DS_GetMap(id);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCount(), 2);
    Val key = Val::Str("id");
    EXPECT_EQ(map->Find(&key)->value.real, 4);
    EXPECT_TRUE(DS_MapAddRealChecked(id, "status", 1));
    // The test made one map, so id + 1 names none and the call reports failure. A null key is
    // refused in the same way.
    EXPECT_FALSE(DS_MapAddRealChecked(id + 1, "status", 1));
    EXPECT_FALSE(DS_MapAddRealChecked(id, nullptr, 1));
}

TEST_F(DataStructuresTest, ClearingDestroysMarkedNestedStructures)
{
    int32_t holder = DS_CreateList();
    int32_t nestedMap = int32_t(DS_CreateMap());
    int32_t nestedList = DS_CreateList();
    int32_t keyList = DS_CreateList();
    Val m = Marked(nestedMap, VALUE_MARK_MAP);
    List(holder)->Add(&m);
    // Clearing follows the mark in the item's kind and destroys the map whose id the item carries.
    List(holder)->Clear();
    EXPECT_EQ(Map(nestedMap), nullptr);

    int32_t map = int32_t(DS_CreateMap());
    Val l = Marked(nestedList, VALUE_MARK_LIST), k = Marked(keyList, VALUE_MARK_LIST), one = Val::Real(1);
    Map(map)->Add(&one, &l);
    Map(map)->Add(&k, &one); // a marked key destroys nothing
    // Destroying a map treats its marked values as clearing does, so the nested list goes with it.
    DS_DestroySlot(DS_TYPE_MAP, map);
    EXPECT_EQ(List(nestedList), nullptr);
    EXPECT_NE(List(keyList), nullptr);

    // a shallow copy names the same nested map: clearing the copy destroys it for both
    int32_t shared = int32_t(DS_CreateMap());
    int32_t original = int32_t(DS_CreateMap()), copy = int32_t(DS_CreateMap());
    Val s = Marked(shared, VALUE_MARK_MAP);
    Map(original)->Add(&one, &s);
    // Copies the id and its mark, not the nested map. Afterwards both maps would destroy the same
    // structure, and neither is its single owner.
    Map(copy)->Assign(Map(original));
    Map(copy)->Clear();
    // The original still holds the marked value, but its id no longer names a map.
    EXPECT_EQ(Map(shared), nullptr);
}

TEST_F(DataStructuresTest, StructuresThatHoldThemselvesAreClearedAndDestroyedOnce)
{
    int32_t self = DS_CreateList();
    Val me = Marked(self, VALUE_MARK_LIST);
    List(self)->Add(&me);
    List(self)->Clear(); // clearing keeps the list itself
    ASSERT_NE(List(self), nullptr);
    // Clear removed the item, so the list is made to hold itself again before it is destroyed.
    List(self)->Add(&me);
    DS_DestroySlot(DS_TYPE_LIST, self);
    EXPECT_EQ(List(self), nullptr);

    // a cycle through a map: clearing one side destroys the other, never the one cleared
    int32_t a = DS_CreateList();
    int32_t b = int32_t(DS_CreateMap());
    Val toB = Marked(b, VALUE_MARK_MAP), toA = Marked(a, VALUE_MARK_LIST), key = Val::Real(0);
    List(a)->Add(&toB);
    Map(b)->Add(&key, &toA);
    // List a names map b, and b names a back. The sweep reaches a again through b and has to pass
    // over it, because it is the one being cleared.
    List(a)->Clear();
    EXPECT_EQ(Map(b), nullptr);
    EXPECT_NE(List(a), nullptr);

    // a long chain goes without recursion
    int32_t first = DS_CreateList(), previous = first;
    // Builds 5001 lists, each one holding the next. A destruction that called itself once for each
    // link would go thousands of calls deep.
    for (int i = 0; i < 5000; i++) {
        int32_t next = DS_CreateList();
        Val link = Marked(next, VALUE_MARK_LIST);
        List(previous)->Add(&link);
        previous = next;
    }
    DS_DestroySlot(DS_TYPE_LIST, first);
    EXPECT_EQ(DS_CountLists(), 1); // only `a`
}

TEST_F(DataStructuresTest, FreeAllEmptiesEveryTable)
{
    DS_CreateList();
    DS_CreateMap();
    DS_CreateStack();
    DS_CreateGrid(2, 2);
    DS_FreeAll();
    // Counts are not negative, so a sum of 0 means that each of the four is 0.
    EXPECT_EQ(DS_CountLists() + DS_CountMaps() + DS_CountStacks() + DS_CountGrids(), 0);
}

TEST_F(DataStructuresTest, CollectorSeesOnlyObjectValuesInTheDocumentedRanges)
{
    CDS_Queue queue;
    Val object = Val::Kind(VALUE_OBJECT), number = Val::Real(1);
    queue.Enqueue(&object);
    queue.Enqueue(&number);
    queue.Dequeue(); // a dequeued object stays a root until its slot is reused
    int seen = 0;
    queue.CollectObjectRoots([](ScriptValue*, void* c) { ++*static_cast<int*>(c); }, &seen);
    // The one object seen is the dequeued one; the number is still live but is not reported, as it
    // holds no object.
    EXPECT_EQ(seen, 1);
    CDS_Stack stack;
    stack.Push(&object);
    stack.Pop();
    seen = 0;
    stack.CollectObjectRoots([](ScriptValue*, void* c) { ++*static_cast<int*>(c); }, &seen);
    // A stack differs from the queue here: a popped slot lies outside the range that is walked, so
    // the object is no longer reported.
    EXPECT_EQ(seen, 0);
}

// ---- grids ----

std::string CellText(CDS_Grid& grid, int x, int y)
{
    // The coordinates must lie inside the grid, as the cell is used without a null check.
    ScriptValue* c = grid.Cell(x, y);
    if (c->kind == VALUE_STRING) return ScriptValue_GetStringText(c);
    char buffer[64];
    // %g leaves off trailing zeros, so a real 5 prints as "5" and can be compared with the table's
    // short texts.
    std::snprintf(buffer, sizeof buffer, "%g", c->real);
    return buffer;
}

TEST_F(DataStructuresTest, GridCellOperations)
{
    struct Case {
        Val cell, operand;
        int op;
        std::string expected;
    };
    // Adding joins two texts, but a mix of text and number just puts the operand in the cell.
    // Multiplying leaves a text cell as it was, and setting replaces it whatever its kind.
    Case cases[] = {
        {Val::Str("ab"), Val::Str("cd"), DS_GRID_ADD, "abcd"},
        {Val::Str("ab"), Val::Real(5), DS_GRID_ADD, "5"},
        {Val::Real(2), Val::Str("x"), DS_GRID_ADD, "x"},
        {Val::Real(2), Val::Real(3), DS_GRID_ADD, "5"},
        {Val::Str("ab"), Val::Real(3), DS_GRID_MULTIPLY, "ab"},
        {Val::Real(2), Val::Int32(3), DS_GRID_MULTIPLY, "6"},
        {Val::Real(2), Val::Str("s"), DS_GRID_SET, "s"},
    };
    CDS_Grid grid(1, 1);
    for (Case& c : cases) {
        grid.SetCell(0, 0, &c.cell);
        DS_GridApplyOp(c.op, grid.Cell(0, 0), &c.operand);
        EXPECT_EQ(CellText(grid, 0, 0), c.expected);
    }
    // The table compares texts, in which an integer 5 and a real 5 look alike, so the resulting
    // kind is checked separately here.
    Val two = Val::Int32(2), three = Val::Real(3);
    grid.SetCell(0, 0, &two);
    DS_GridApplyOp(DS_GRID_ADD, grid.Cell(0, 0), &three);
    EXPECT_EQ(grid.Cell(0, 0)->kind, VALUE_REAL); // add always makes a real
}

TEST_F(DataStructuresTest, GridDisksAndRectanglesSelectTheDocumentedCells)
{
    CDS_Grid grid(5, 5);
    Val one = Val::Real(1);
    // Radius 1 takes the cells at a distance of exactly 1. The diagonal neighbours, about 1.41
    // away, stay out, which leaves the plus shape of five cells.
    grid.ApplyDisk(DS_GRID_SET, 2, 2, 1, &one);
    std::vector<std::pair<int, int>> set;
    for (int x = 0; x < 5; x++)
        for (int y = 0; y < 5; y++)
            if (grid.Cell(x, y)->real == 1) set.push_back({x, y});
    EXPECT_EQ(set, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 2}}));

    CDS_Grid dot(5, 5);
    // Radius 0 still selects the centre cell, hence a sum of 1.
    dot.ApplyDisk(DS_GRID_SET, 2, 2, 0, &one);
    Val sum;
    dot.GetRegionSum(&sum, 0, 0, 4, 4);
    EXPECT_EQ(sum.v.real, 1);
    dot.ApplyDisk(DS_GRID_SET, 2, 2, -1, &one);
    dot.ApplyRegion(DS_GRID_ADD, 3, 3, 1, 1, &one); // same as (1,1,3,3)
    dot.GetRegionSum(&sum, 0, 0, 4, 4);
    // The radius of -1 added no further cells, and the swapped corners cover 3 by 3 cells: 1 + 9 =
    // 10.
    EXPECT_EQ(sum.v.real, 10);
    // A region wholly outside is cut down to nothing, not moved to the nearest border cell.
    dot.ApplyRegion(DS_GRID_ADD, -10, -10, -5, -5, &one); // fully outside
    dot.GetRegionSum(&sum, 0, 0, 4, 4);
    EXPECT_EQ(sum.v.real, 10);
}

TEST_F(DataStructuresTest, GridMeansSumsAndExtremes)
{
    CDS_Grid grid(3, 1);
    Val one = Val::Real(1), a = Val::Str("a"), three = Val::Real(3);
    grid.SetCell(0, 0, &one);
    grid.SetCell(1, 0, &a);
    grid.SetCell(2, 0, &three);
    Val mean;
    // The text cell is left out of both the sum and the number of cells: (1 + 3) / 2 = 2, not 4 /
    // 3.
    grid.GetDiskMean(&mean, 1, 0, 1);
    EXPECT_EQ(mean.v.real, 2);
    grid.GetRegionMean(&mean, 0, 0, 2, 0);
    EXPECT_EQ(mean.v.real, 2);
    grid.GetDiskSum(&mean, 1, 0, 1);
    EXPECT_EQ(mean.v.real, 4);
    {
        // A region sum reports the text cell as an error, where the disk sum above passed over it.
        // The braces confine the capture to this one call.
        CapturedErrors errors;
        Val sum;
        grid.GetRegionSum(&sum, 0, 0, 2, 0);
        ASSERT_EQ(errors.raised.size(), 1u);
        EXPECT_NE(errors.raised[0].find("incorrect type (string) expecting a Number (ZBGR)"), std::string::npos);
    }

    CDS_Grid fives(3, 1);
    // The two fives differ by 1e-12, less than the precision of 1e-8, so the later and slightly
    // larger one does not displace the first.
    Val five = Val::Real(5), fiveTag = Val::Real(5 + 1e-12);
    fives.SetCell(0, 0, &one);
    fives.SetCell(1, 0, &five);
    fives.SetCell(2, 0, &fiveTag);
    Val best;
    fives.GetRegionMax(&best, 0, 0, 2, 0);
    EXPECT_EQ(best.v.real, 5); // the first of equal cells

    CDS_Grid mixed(2, 1);
    Val z = Val::Str("z");
    mixed.SetCell(0, 0, &three);
    mixed.SetCell(1, 0, &z);
    CapturedConsole console(OutputConsole);
    mixed.GetRegionMax(&best, 0, 0, 1, 0);
    EXPECT_EQ(console.text, "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n");
    Val untouched = Val::Real(42);
    // The region misses the 2 by 1 grid altogether, and the output keeps the 42 it came with.
    mixed.GetRegionMin(&untouched, 5, 5, 6, 6);
    EXPECT_EQ(untouched.v.real, 42);

    Val found;
    // With 1 as its second argument the call answers the x of the match: the 3 lies at (2, 0), so
    // 2. The disk below reaches only the cell at (0, 0), which holds 1, and a failed search gives
    // -1.
    grid.RegionValue(&found, 1, 0, 0, 2, 0, &three);
    EXPECT_EQ(found.v.real, 2);
    grid.DiskValue(&found, 2, 0, 0, 0.5, &three);
    EXPECT_EQ(found.v.real, -1);
}

TEST_F(DataStructuresTest, GridResizeKeepsPositionsAndRegionCopiesDoNotSmear)
{
    CDS_Grid grid(3, 2);
    for (int x = 0; x < 3; x++)
        for (int y = 0; y < 2; y++) {
            // The number tells the position and is not 0 anywhere, so a moved cell and a fresh
            // zero cell can both be recognised.
            Val v = Val::Real(10 * x + y + 1);
            grid.SetCell(x, y, &v);
        }
    // From 3 by 2 to 2 by 3: column 2 is dropped, row 2 is new and zero, and the other cells keep
    // their x and y although the width has changed.
    grid.Resize(2, 3);
    EXPECT_EQ(grid.Cell(0, 0)->real, 1);
    EXPECT_EQ(grid.Cell(1, 0)->real, 11);
    EXPECT_EQ(grid.Cell(0, 1)->real, 2);
    EXPECT_EQ(grid.Cell(1, 1)->real, 12);
    EXPECT_EQ(grid.Cell(0, 2)->real, 0);
    EXPECT_EQ(grid.Cell(1, 2)->real, 0);

    CDS_Grid row(5, 1);
    for (int x = 0; x < 5; x++) {
        Val v = Val::Real(x + 1);
        row.SetCell(x, 0, &v);
    }
    // Source and target overlap in one grid. 1 2 3 4 5 must become 1 1 2 3 5; a plain copy from
    // left to right would read cells it had just written and give 1 1 1 1 5.
    row.ApplyGridRegion(DS_GRID_SET, &row, 0, 0, 2, 0, 1, 0);
    EXPECT_EQ(CellText(row, 0, 0) + CellText(row, 1, 0) + CellText(row, 2, 0) + CellText(row, 3, 0), "1123");
    // The row is now 1 1 2 3 5. Source columns 0 and 1 would land left of the grid and are
    // dropped, 2, 3 and 5 go to columns 0 to 2, and column 3 keeps its 3.
    row.ApplyGridRegion(DS_GRID_SET, &row, 0, 0, 4, 0, -2, 0); // source columns 2..4 land at 0..2
    EXPECT_EQ(CellText(row, 0, 0) + CellText(row, 1, 0) + CellText(row, 2, 0) + CellText(row, 3, 0), "2353");

    // A negative width becomes 0, so the shuffle below meets a grid without cells.
    CDS_Grid negative(-3, 4);
    EXPECT_EQ(negative.GetWidth(), 0);
    negative.Shuffle();
}

TEST_F(DataStructuresTest, GridSortsRowsByAColumn)
{
    CDS_Grid grid(2, 4);
    double keys[] = {3, 1, 4, 2};
    for (int y = 0; y < 4; y++) {
        // The tag records the row a key started in, which shows that whole rows move and not just
        // the sorted column.
        Val k = Val::Real(keys[y]), tag = Val::Real(100 + y);
        grid.SetCell(0, y, &k);
        grid.SetCell(1, y, &tag);
    }
    grid.SortByColumn(2, 1); // the width: nothing
    EXPECT_EQ(grid.Cell(0, 0)->real, 3);
    // -1 asks for descending order. The keys 3, 1, 4, 2 carry the tags 100 to 103, so 4 comes
    // first with 102 and 1 last with 101.
    grid.SortByColumn(0, -1);
    double descending[] = {4, 3, 2, 1}, tags[] = {102, 100, 103, 101};
    for (int y = 0; y < 4; y++) {
        EXPECT_EQ(grid.Cell(0, y)->real, descending[y]);
        EXPECT_EQ(grid.Cell(1, y)->real, tags[y]);
    }
    Random_SetSeed(3);
    grid.Shuffle();
    double total = 0;
    for (int x = 0; x < 2; x++)
        for (int y = 0; y < 4; y++) total += grid.Cell(x, y)->real;
    // A shuffle may move cells anywhere, so only the total is fixed: 1 + 2 + 3 + 4 = 10 for the
    // keys and 100 + 101 + 102 + 103 = 406 for the tags. Whole numbers of this size add up exactly
    // in whatever order.
    EXPECT_EQ(total, 10 + 406);
}

}  // namespace data_structures_test
