// Shared arrays: copy-on-write and the owner marker, 2-D growth, the element accessors
// with their messages, the pending index error, and reference counts after every path.
#include "Files/Code/Value.h"

#include "Files/Debug/Error.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace value_array_test {
// The raise hook is a plain function without a context argument, so the messages collect in a
// global that each fixture test clears first.
std::vector<std::string> g_errors;
void RecordError(const char* message) { g_errors.push_back(message); }

// Sets all three fields because a ScriptValue starts uninitialised. A number holds no reference,
// so it needs no release.
ScriptValue Real(double d)
{
    ScriptValue v;
    v.real = d;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}

// The result owns the first reference to a new string record, and the caller has to release it.
// flags are set here, the kind and text by ScriptValue_InitString.
ScriptValue Str(const char* text)
{
    ScriptValue v;
    v.flags = 0;
    ScriptValue_InitString(&v, text);
    return v;
}

// Packs a row and a column into the single index the accessors take. The stride is 32000, so At(2,
// 3) is 64003.
int32_t At(int32_t row, int32_t column) { return row * ARRAY_INDEX_STRIDE + column; }

// Releases the values it was given when the test's scope ends.
class ReleaseAtEnd {
public:
    // Keeps pointers, not copies, so the release applies to whatever each value holds at the end
    // of the scope. Declare it after the values it names, so that it is destroyed before them.
    ReleaseAtEnd(std::initializer_list<ScriptValue*> values) : m_values(values) {}
    ~ReleaseAtEnd()
    {
        for (ScriptValue* v : m_values) ScriptValue_Release(v);
    }

private:
    std::vector<ScriptValue*> m_values;
};

class ArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_errors.clear();
        g_ArrayIndexError = {};
        // Routes error messages into g_errors, after both the list and the pending index error
        // have been cleared of an earlier test's results.
        Error_SetRaiseHook(RecordError);
    }
    // Removes the hook so that tests outside this fixture do not write into its list.
    void TearDown() override { Error_SetRaiseHook(nullptr); }
    // Goes through ScriptValue_SetIndexed, so it follows copy-on-write: a holder that is not the
    // owner may end up with a new array.
    void Set(ScriptValue* array, int32_t index, double number)
    {
        ScriptValue v = Real(number);
        ScriptValue_SetIndexed(array, &v, index);
    }
    // out starts at -1 so that a read that stores nothing is noticed. The read is not neutral:
    // ScriptValue_GetIndexed makes array the owner if its array has none.
    double Get(ScriptValue* array, int32_t index)
    {
        ScriptValue out = Real(-1);
        EXPECT_TRUE(ScriptValue_GetIndexed(&out, array, index));
        EXPECT_EQ(out.kind, uint32_t(VALUE_REAL));
        return out.real;
    }
    // rowLength is -1 when the row does not exist, which keeps it apart from an existing row of
    // length 0.
    void ExpectIndexError(int32_t row, int32_t column, int32_t rowCount, int32_t rowLength)
    {
        EXPECT_EQ(g_ArrayIndexError.pending, 1);
        EXPECT_EQ(g_ArrayIndexError.row, row);
        EXPECT_EQ(g_ArrayIndexError.column, column);
        EXPECT_EQ(g_ArrayIndexError.rowCount, rowCount);
        EXPECT_EQ(g_ArrayIndexError.rowLength, rowLength);
    }
};

// Division truncates, so negative indexes split in two ways: -5 is row 0 with column -5, while
// -32001 is row -1 with column -1. An accessor has to check both parts for being negative.
TEST(ArrayIndexTest, FlatIndexSplitsTowardZero)
{
    struct Case {
        int32_t index, row, column;
    } cases[] = {{5, 0, 5}, {32005, 1, 5}, {64000, 2, 0}, {-5, 0, -5}, {-32000, -1, 0}, {-32001, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ArrayIndex_Row(c.index), c.row) << c.index;
        EXPECT_EQ(ArrayIndex_Column(c.index), c.column) << c.index;
    }
}

TEST_F(ArrayTest, WritingAnElementOfANumberMakesAnArray)
{
    ScriptValue v = Real(3);
    ReleaseAtEnd release{&v};
    // The old number 3 is dropped, not moved to element 0. The new row reaches just to the
    // requested column: six elements, with the five before it set to 0.
    ScriptValue* element = ScriptValue_GetArrayElementForWrite(&v, At(0, 5));
    ASSERT_NE(element, nullptr);
    *element = Real(9);
    ASSERT_EQ(v.kind, uint32_t(VALUE_ARRAY));
    ASSERT_EQ(v.arr->rowCount, 1);
    ASSERT_EQ(v.arr->rows[0].length, 6);
    // The owner marker is the address of the value holding the array, which is how a later write
    // recognises its owner.
    EXPECT_EQ(v.arr->owner, &v);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(v.arr->rows[0].items[i].kind, uint32_t(VALUE_REAL));
        EXPECT_EQ(v.arr->rows[0].items[i].real, 0.0);
    }
    EXPECT_EQ(Get(&v, At(0, 5)), 9.0);
    EXPECT_EQ(Get(&v, At(0, 2)), 0.0) << "never written, inside the row: the number 0";
}

TEST_F(ArrayTest, TwoDimensionalGrowthIsExact)
{
    ScriptValue v = Real(0);
    ReleaseAtEnd release{&v};
    // The row table grows to exactly three rows, but just row 2 gets elements, four of them. The
    // rows skipped over stay empty with a null items pointer.
    Set(&v, At(2, 3), 7);
    ASSERT_EQ(v.arr->rowCount, 3);
    EXPECT_EQ(v.arr->rows[0].length, 0);
    EXPECT_EQ(v.arr->rows[0].items, nullptr);
    EXPECT_EQ(v.arr->rows[1].length, 0);
    EXPECT_EQ(v.arr->rows[2].length, 4);
    Set(&v, At(0, 1), 5);
    Set(&v, At(2, 1), 6);
    EXPECT_EQ(v.arr->rows[0].length, 2);
    // Writing column 1 of a longer row must not shorten it to two elements.
    EXPECT_EQ(v.arr->rows[2].length, 4);
    EXPECT_EQ(Get(&v, At(2, 3)), 7.0);
    EXPECT_EQ(Get(&v, At(2, 1)), 6.0);
    EXPECT_EQ(Get(&v, At(0, 1)), 5.0);
    // Filling a row from its end grows it once; later writes stay in place.
    Set(&v, At(1, 99), 1);
    ScriptValue* items = v.arr->rows[1].items;
    for (int i = 98; i >= 0; i--) Set(&v, At(1, i), i);
    // The same items pointer shows that the 99 writes below the end did not reallocate the row.
    EXPECT_EQ(v.arr->rows[1].items, items);
    EXPECT_EQ(v.arr->rows[1].length, 100);
}

// Whoever writes first becomes the owner and goes on writing in place even while the array is
// shared, so other holders see its changes. A write by another holder copies the array first,
// which takes the shared count from 2 back to 1.
TEST_F(ArrayTest, OwnerWritesInPlaceAndOthersCopyFirst)
{
    ScriptValue a = Real(0), b = Real(0);
    ReleaseAtEnd release{&a, &b};
    Set(&a, At(0, 0), 1);
    CountedArray* shared = a.arr;
    Op_AssignValue(&b, &a);
    EXPECT_EQ(b.arr, shared);
    EXPECT_EQ(shared->refCount, 2);

    // The owner writes in place: both see it.
    Set(&a, At(0, 0), 2);
    EXPECT_EQ(a.arr, shared);
    EXPECT_EQ(Get(&b, At(0, 0)), 2.0);

    // The other holder gets a private copy; the owner's array is unchanged.
    Set(&b, At(0, 1), 3);
    EXPECT_NE(b.arr, shared);
    EXPECT_EQ(b.arr->owner, &b);
    EXPECT_EQ(b.arr->refCount, 1);
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_EQ(shared->rows[0].length, 1);
    EXPECT_EQ(Get(&a, At(0, 0)), 2.0);
    EXPECT_EQ(Get(&b, At(0, 0)), 2.0);
    EXPECT_EQ(Get(&b, At(0, 1)), 3.0);
}

TEST_F(ArrayTest, ElementForWriteUnsharesAndRejectsNegativeIndexes)
{
    ScriptValue a = Real(0), b = Real(0);
    ReleaseAtEnd release{&a, &b};
    Set(&a, At(1, 1), 4);
    Op_AssignValue(&b, &a);
    // Asking for a writable element already separates b from a, before anything is written, since
    // the caller may write through the pointer at any time.
    ScriptValue* element = ScriptValue_GetArrayElementForWrite(&b, At(1, 1));
    ASSERT_NE(element, nullptr);
    EXPECT_NE(b.arr, a.arr);
    ScriptValue_SetReal(element, 8);
    EXPECT_EQ(Get(&a, At(1, 1)), 4.0);
    // Both shapes of a negative index are refused: -5 has a negative column in row 0, -32000 a
    // negative row.
    EXPECT_EQ(ScriptValue_GetArrayElementForWrite(&b, -5), nullptr);
    EXPECT_EQ(ScriptValue_GetArrayElementForWrite(&b, -32000), nullptr);
}

TEST_F(ArrayTest, ReleasingTheOwnerLetsTheLastHolderWriteInPlace)
{
    ScriptValue a = Real(0), b = Real(0);
    ReleaseAtEnd release{&a, &b};
    Set(&a, At(0, 0), 1);
    Op_AssignValue(&b, &a);
    CountedArray* shared = b.arr;
    // Releasing the owner clears the marker, so it does not keep the address of a value that no
    // longer holds the array. b, now the single holder, then writes without a copy.
    ScriptValue_SetUndefined(&a);
    EXPECT_EQ(shared->owner, nullptr);
    EXPECT_EQ(shared->refCount, 1);
    Set(&b, At(0, 0), 5);
    EXPECT_EQ(b.arr, shared);
}

TEST_F(ArrayTest, AssigningOverTheOnlyOtherReferenceKeepsTheArray)
{
    ScriptValue a = Real(0), b = Real(0);
    ReleaseAtEnd release{&a, &b};
    Set(&a, At(0, 0), 1);
    Op_AssignValue(&b, &a);
    ScriptValue_SetUndefined(&a);
    // b holds the only reference; assigning b's own array to it again must keep it.
    ScriptValue alias = b;
    Op_AssignValue(&b, &alias);
    EXPECT_EQ(b.arr->refCount, 1);
    EXPECT_EQ(Get(&b, At(0, 0)), 1.0);
}

// The row is checked before the column. -32000 splits into row -1 and fails on the first index,
// while -5 lies in row 0 and fails on the second. Each failure returns null with exactly one
// message.
TEST_F(ArrayTest, CompiledCodeAccessorMessages)
{
    ScriptValue number = Real(1), v = Real(0);
    ReleaseAtEnd release{&v};
    Set(&v, At(0, 1), 1);
    struct Case {
        ScriptValue* value;
        int32_t index;
        const char* message;
    } cases[] = {
        {&number, 0, "trying to index variable that is not an array"},
        {&v, At(3, 0), "first index out of bounds request 3 maximum size is 1"},
        {&v, -32000, "first index out of bounds request -1 maximum size is 1"},
        {&v, At(0, 7), "second index out of bounds request 0,7 maximum size is 2"},
        {&v, -5, "second index out of bounds request 0,-5 maximum size is 2"},
    };
    for (const Case& c : cases) {
        g_errors.clear();
        EXPECT_EQ(Op_GetArrayElement(c.value, c.index), nullptr);
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_EQ(g_errors[0], c.message);
    }
    g_errors.clear();
    // A valid index returns the address of the element inside the row, not of a copy.
    EXPECT_EQ(Op_GetArrayElement(&v, At(0, 1)), &v.arr->rows[0].items[1]);
    EXPECT_TRUE(g_errors.empty());
}

// Out-of-range indexes and plain numbers give null without a message, so callers must test the
// result. An unset value gives null as well, but raises an error.
TEST_F(ArrayTest, ElementForReadIsQuietExceptForUnset)
{
    ScriptValue v = Real(0), unset = Real(0), number = Real(2);
    ReleaseAtEnd release{&v};
    unset.kind = VALUE_UNSET;
    Set(&v, At(0, 0), 1);
    EXPECT_NE(ScriptValue_GetArrayElementForRead(&v, 0), nullptr);
    EXPECT_EQ(ScriptValue_GetArrayElementForRead(&v, 1), nullptr);
    EXPECT_EQ(ScriptValue_GetArrayElementForRead(&v, -1), nullptr);
    EXPECT_EQ(ScriptValue_GetArrayElementForRead(&number, 0), nullptr);
    EXPECT_TRUE(g_errors.empty());
    EXPECT_EQ(ScriptValue_GetArrayElementForRead(&unset, 0), nullptr);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0], "ARRAY argument is unset");
}

TEST_F(ArrayTest, GetIndexedOutOfRangeLeavesPendingErrorAndZero)
{
    ScriptValue v = Real(0);
    ReleaseAtEnd release{&v};
    Set(&v, At(1, 2), 1);
    struct Case {
        int32_t index, row, column, rowLength;
    } cases[] = {{At(1, 3), 1, 3, 3}, {At(4, 0), 4, 0, -1}, {-5, 0, -5, 0}, {-32000, -1, 0, -1}};
    for (const Case& c : cases) {
        g_ArrayIndexError = {};
        // The output starts as a string with flags 6. A failed read has to replace the string with
        // the number 0 and still keep the flags.
        ScriptValue out = Str("old");
        out.flags = 6;
        EXPECT_FALSE(ScriptValue_GetIndexed(&out, &v, c.index));
        EXPECT_EQ(out.kind, uint32_t(VALUE_REAL));
        EXPECT_EQ(out.real, 0.0);
        EXPECT_EQ(out.flags, 6u);
        // The array has two rows, row 0 empty and row 1 with three elements, hence row lengths 0
        // and 3, and -1 for rows 4 and -1.
        ExpectIndexError(c.row, c.column, 2, c.rowLength);
    }
    EXPECT_TRUE(g_errors.empty());

    // An array value without a record has no rows.
    ScriptValue empty = Real(0);
    empty.kind = VALUE_ARRAY;
    empty.arr = nullptr;
    ScriptValue out = Real(1);
    EXPECT_FALSE(ScriptValue_GetIndexed(&out, &empty, 0));
    ExpectIndexError(0, 0, 0, -1);
}

TEST_F(ArrayTest, GetIndexedCopiesWholeValuesAndComplainsAboutIndexingNonArrays)
{
    ScriptValue v = Real(0), result = Real(0);
    ReleaseAtEnd release{&v, &result};
    Set(&v, 0, 1);
    // ARRAY_NO_INDEX copies the whole value, so result shares the array and its count rises to 2.
    EXPECT_TRUE(ScriptValue_GetIndexed(&result, &v, ARRAY_NO_INDEX));
    EXPECT_EQ(result.arr, v.arr);
    EXPECT_EQ(v.arr->refCount, 2);

    ScriptValue text = Str("t");
    ReleaseAtEnd releaseText{&text};
    EXPECT_TRUE(ScriptValue_GetIndexed(&result, &text, ARRAY_NO_INDEX));
    EXPECT_TRUE(g_errors.empty());
    // Overwriting result has given its array reference back.
    EXPECT_EQ(v.arr->refCount, 1);
    // Indexing a string raises the message but still succeeds with the whole string. The count
    // ends at 2, for text and result, because the reference result held before is dropped.
    EXPECT_TRUE(ScriptValue_GetIndexed(&result, &text, 3));
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0], "trying to index a variable which is not an array");
    EXPECT_STREQ(ScriptValue_GetStringPtr(&result), "t");
    EXPECT_EQ(text.str->refCount, 2);
}

TEST_F(ArrayTest, GetIndexedGivesAnUnownedArrayToItsSource)
{
    ScriptValue a = Real(0), b = Real(0), out = Real(0);
    ReleaseAtEnd release{&a, &b, &out};
    Set(&a, 0, 1);
    Op_AssignValue(&b, &a);
    ScriptValue_SetUndefined(&a);
    // The array has a holder but no owner, since its first owner was released.
    ASSERT_EQ(b.arr->owner, nullptr);
    ScriptValue_GetIndexed(&out, &b, 0);
    // The source of the read becomes the owner, not the output, although out was written.
    EXPECT_EQ(b.arr->owner, &b);
}

// The index is checked before the value is copied, so a refused store keeps no reference to the
// string. The pending error gives row length 1 for existing row 0 and -1 for row -1.
TEST_F(ArrayTest, SetArrayElementWithNegativeIndexStoresNothing)
{
    ScriptValue v = Real(0), text = Str("x");
    ReleaseAtEnd release{&v, &text};
    Set(&v, At(0, 0), 1);
    ScriptValue_SetArrayElement(&v, &text, -5);
    ExpectIndexError(0, -5, 1, 1);
    g_ArrayIndexError = {};
    ScriptValue_SetArrayElement(&v, &text, -32000);
    ExpectIndexError(-1, 0, 1, -1);
    EXPECT_EQ(v.arr->rows[0].length, 1);
    EXPECT_EQ(text.str->refCount, 1) << "nothing stored, no reference kept";
}

TEST_F(ArrayTest, SetArrayElementWritesThroughSharedArrays)
{
    ScriptValue a = Real(0), b = Real(0), seven = Real(7);
    ReleaseAtEnd release{&a, &b};
    Set(&a, 0, 1);
    Op_AssignValue(&b, &a);
    ScriptValue_SetArrayElement(&b, &seven, At(0, 3));
    // Unlike ScriptValue_SetIndexed, this call makes no private copy for b, which is not the
    // owner. The new element is therefore visible through a as well.
    EXPECT_EQ(b.arr, a.arr);
    EXPECT_EQ(Get(&a, At(0, 3)), 7.0);
}

TEST_F(ArrayTest, SetIndexedOnAStringDropsItsReference)
{
    ScriptValue text = Str("gone"), v = Real(0);
    ReleaseAtEnd release{&v};
    Op_AssignValue(&v, &text);
    EXPECT_EQ(text.str->refCount, 2);
    // Turning v into an array must first release the string it held; otherwise the count would
    // stay at 2.
    Set(&v, At(0, 0), 1);
    EXPECT_EQ(v.kind, uint32_t(VALUE_ARRAY));
    EXPECT_EQ(text.str->refCount, 1);
    ScriptValue_Release(&text);
}

TEST_F(ArrayTest, SetIndexedWithAnElementOfItselfAsSource)
{
    ScriptValue v = Real(0);
    ReleaseAtEnd release{&v};
    ScriptValue text = Str("moved");
    ScriptValue_SetIndexed(&v, &text, At(0, 0));
    // From here on element 0 holds the one reference, so losing it during the writes below would
    // free the text.
    ScriptValue_Release(&text);
    // The row grows (and moves) while the source is one of its own elements.
    ScriptValue* first = ScriptValue_GetArrayElementForRead(&v, 0);
    // Growing the row from 1 to 501 elements may free the memory first points into, so the source
    // has to be read before the row moves.
    ScriptValue_SetIndexed(&v, first, At(0, 500));
    // Source and destination are the same element. The count must end at 2, one for element 0 and
    // one for element 500.
    ScriptValue_SetIndexed(&v, ScriptValue_GetArrayElementForRead(&v, 0), At(0, 0));
    EXPECT_STREQ(ScriptValue_GetStringPtr(ScriptValue_GetArrayElementForRead(&v, At(0, 500))), "moved");
    EXPECT_EQ(ScriptValue_GetArrayElementForRead(&v, 0)->str->refCount, 2);
}

TEST_F(ArrayTest, CopyOnWriteOfNestedValuesAddsReferences)
{
    ScriptValue outer = Real(0), inner = Real(0), copy = Real(0), text = Str("s");
    ReleaseAtEnd release{&outer, &copy};
    Set(&inner, 0, 1);
    ScriptValue_SetIndexed(&outer, &text, 0);
    ScriptValue_SetIndexed(&outer, &inner, 1);
    CountedArray* innerArray = inner.arr;
    CountedString* record = text.str;
    // inner is released by hand and left out of the guard, so outer's element 1 becomes the one
    // holder of the inner array.
    ScriptValue_Release(&inner);
    EXPECT_EQ(innerArray->refCount, 1);
    EXPECT_EQ(record->refCount, 2);

    Op_AssignValue(&copy, &outer);
    // A private copy is one level deep: it adds a reference to each nested string and array
    // instead of copying them, taking the string from 2 to 3 and the inner array from 1 to 2.
    Set(&copy, 2, 3); // copy-on-write of the outer array
    EXPECT_NE(copy.arr, outer.arr);
    EXPECT_EQ(record->refCount, 3);
    EXPECT_EQ(innerArray->refCount, 2);

    ScriptValue_SetUndefined(&copy);
    EXPECT_EQ(record->refCount, 2);
    EXPECT_EQ(innerArray->refCount, 1);
    ScriptValue_SetUndefined(&outer);
    EXPECT_EQ(record->refCount, 1);
    ScriptValue_Release(&text);
}

TEST_F(ArrayTest, SetIndexedWholeGivesAnUnownedSourceArrayItsSource)
{
    ScriptValue a = Real(0), b = Real(0), dst = Real(0);
    ReleaseAtEnd release{&a, &b, &dst};
    Set(&a, 0, 1);
    Set(&dst, 0, 2);
    Op_AssignValue(&b, &a);
    ScriptValue_SetUndefined(&a);
    ASSERT_EQ(b.arr->owner, nullptr);
    // Storing the whole array shares it, and b, the source, becomes the owner rather than dst. The
    // array dst held before is replaced, so b's array ends with two holders.
    ScriptValue_SetIndexed(&dst, &b, ARRAY_NO_INDEX);
    EXPECT_EQ(dst.arr, b.arr);
    EXPECT_EQ(b.arr->owner, &b);
    EXPECT_EQ(b.arr->refCount, 2);
}

TEST_F(ArrayTest, CopyOnWriteOfNullIsNull) { EXPECT_EQ(CountedArray_CopyOnWrite(nullptr, nullptr), nullptr); }

TEST_F(ArrayTest, ThreadsReleaseHoldersWhileThisOneCopiesAndWrites)
{
    // The dying holders, the owner among them, are released on another thread (as the
    // collector does) while this thread copies the array and writes through copies.
    constexpr int kHolders = 20000;
    // The vector gets its full size at once. The owner marker holds the address of dying[0], so
    // its elements must not move afterwards.
    std::vector<ScriptValue> dying(kHolders, Real(0));
    ScriptValue text = Str("element");
    // The eight elements share one string record. Once text is released its count is exactly 8,
    // the number checked at the end.
    for (int i = 0; i < 8; i++) ScriptValue_SetIndexed(&dying[0], &text, i);
    ScriptValue_Release(&text);
    for (int i = 1; i < kHolders; i++) Op_CopyValue(&dying[i], &dying[0]);
    ScriptValue live = Real(0);
    Op_CopyValue(&live, &dying[0]);
    // Guards live alone, because the other thread releases every element of dying.
    ReleaseAtEnd release{&live};
    CountedArray* shared = live.arr;
    CountedString* element = shared->rows[0].items[3].str;

    std::thread releaser([&] {
        for (ScriptValue& holder : dying) ScriptValue_Release(&holder);
    });
    for (int round = 0; round < 300; round++) {
        ScriptValue copy = Real(0);
        Op_CopyValue(&copy, &live);
        // live and copy both hold the array, so this write makes a private copy that adds eight
        // string references. Releasing copy has to give back exactly those eight, even while the
        // other thread lowers the array's count.
        ScriptValue_SetReal(ScriptValue_GetArrayElementForWrite(&copy, 3), round);
        ScriptValue_Release(&copy);
    }
    // The counts are final once the thread has ended, and dying has to outlive the thread, which
    // refers to it.
    releaser.join();

    ASSERT_EQ(live.arr, shared);
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_EQ(element->refCount, 8) << "one per element of the array: every private copy gave its own back";
    EXPECT_STREQ(ScriptValue_GetStringPtr(ScriptValue_GetArrayElementForRead(&live, 3)), "element");
}

}  // namespace value_array_test
