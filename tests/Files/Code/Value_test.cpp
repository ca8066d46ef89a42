// Script values: layout, kinds and their names, the release test, copy and assignment,
// counted strings and owned pointers.
#include "Files/Code/Value.h"

#include "Platform/MemoryManager.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace value_test {
ScriptValue Real(double d)
{
    ScriptValue v;
    v.real = d;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}

// ScriptValue_InitString leaves flags as they are, so they have to be set here.
ScriptValue Str(const char* text)
{
    ScriptValue v;
    v.flags = 0;
    ScriptValue_InitString(&v, text);
    return v;
}

// The zero payload gives counted kinds a null record, so a string or array made here refers to
// nothing.
ScriptValue Kind(uint32_t kind)
{
    ScriptValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = kind;
    return v;
}

// Shared by the whole test program, so a test that reads it sets it to 0 first.
int g_deleted = 0;
struct Counted : COwnedObject {
    ~Counted() override { g_deleted++; }
};

// The flag alone decides whether a release deletes the object. With owned false the caller has to
// delete it.
ScriptValue OwnedPtr(bool owned)
{
    ScriptValue v = Kind(VALUE_PTR);
    v.ptr = new Counted();
    v.flags = owned ? VALUE_FLAG_OWNED : 0;
    return v;
}

TEST(ValueTest, LayoutIsPayloadFlagsKind)
{
    // 8 bytes of payload, 4 of flags and 4 of kind make 16 with no padding.
    EXPECT_EQ(sizeof(ScriptValue), 16u);
    EXPECT_EQ(offsetof(ScriptValue, flags), 8u);
    EXPECT_EQ(offsetof(ScriptValue, kind), 12u);
    ScriptValue v = Kind(VALUE_PTR);
    v.ptr = &v;
    EXPECT_EQ(v.ptr, &v) << "the payload holds a full pointer";
}

TEST(ValueTest, KindNamesAndReleaseTest)
{
    // Both functions ignore the mark bits: a marked string is still "string" and still needs
    // release. The release test goes by kind alone, so a pointer answers true here though its
    // flags are 0. Kind 15 stands for numbers without a name.
    struct Case {
        uint32_t kind;
        const char* name;
        bool needsRelease;
    } cases[] = {
        {VALUE_REAL, "number", false},          {VALUE_STRING, "string", true},
        {VALUE_ARRAY, "array", true},           {VALUE_PTR, "ptr", true},
        {VALUE_VEC3, "vec3", true},             {VALUE_UNDEFINED, "undefined", false},
        {VALUE_OBJECT, "object", false},        {VALUE_INT32, "int32", false},
        {VALUE_VEC4, "vec4", false},            {VALUE_VEC44, "vec44", false},
        {VALUE_INT64, "int64", false},          {VALUE_ACCESSOR, "accessor", false},
        {VALUE_NULL, "null", false},            {VALUE_BOOL, "bool", false},
        {VALUE_ITERATOR, "iterator", false},    {VALUE_UNSET, "unknown", false},
        {15, "unknown", false},                 {VALUE_REAL | VALUE_MARK_MAP, "number", false},
        {VALUE_STRING | VALUE_MARK_LIST, "string", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ScriptValue v = Kind(c.kind);
        EXPECT_STREQ(ScriptValue_KindName(&v), c.name);
        EXPECT_EQ(ScriptValue_NeedsRelease(&v), c.needsRelease);
    }
}

TEST(ValueTest, StringCopiesShareOneRecordAndReleaseBackToOne)
{
    ScriptValue a = Str("hello");
    CountedString* record = a.str;
    EXPECT_EQ(record->refCount, 1);
    EXPECT_EQ(record->length, 5);
    EXPECT_STREQ(ScriptValue_GetStringPtr(&a), "hello");

    // b is left unset because Op_CopyValue treats its destination as raw memory. Op_AssignValue
    // releases what was there, so c needs a valid value first.
    ScriptValue b, c = Real(1);
    Op_CopyValue(&b, &a);
    Op_AssignValue(&c, &a);
    EXPECT_EQ(b.str, record);
    EXPECT_EQ(c.str, record);
    // One reference each for a, b and c.
    EXPECT_EQ(record->refCount, 3);

    // Takes the count from 3 to 2 and also resets kind and payload; Op_FreeValue on c then takes
    // it to 1 but leaves the kind.
    ScriptValue_SetUndefined(&b);
    EXPECT_EQ(b.kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(b.str, nullptr);
    Op_FreeValue(&c);
    EXPECT_EQ(c.kind, uint32_t(VALUE_STRING)) << "releasing leaves the kind to the caller";
    EXPECT_EQ(record->refCount, 1);
    ScriptValue_Release(&a);
}

TEST(ValueTest, StringTextsForMissingRecordAndNullText)
{
    // Two ways to have no text: here the record itself is missing, while Str(nullptr) below makes
    // a record whose text is null. ScriptValue_GetStringText turns both into "", whereas
    // ScriptValue_GetStringPtr gives null for the missing record and for values that are not
    // strings.
    ScriptValue none = Kind(VALUE_STRING);
    EXPECT_EQ(ScriptValue_GetStringPtr(&none), nullptr);
    EXPECT_STREQ(ScriptValue_GetStringText(&none), "");
    ScriptValue number = Real(4);
    EXPECT_EQ(ScriptValue_GetStringPtr(&number), nullptr);

    ScriptValue empty = Str(nullptr);
    ASSERT_NE(empty.str, nullptr);
    EXPECT_EQ(empty.str->text, nullptr);
    EXPECT_EQ(empty.str->length, 0);
    EXPECT_STREQ(ScriptValue_GetStringText(&empty), "");
    ScriptValue_Release(&empty);
}

TEST(ValueTest, InitStringKeepsFlagsAssignStringReleasesAndClearsThem)
{
    ScriptValue v = Str("old");
    v.flags = 7;
    // The source text belongs to the record being replaced, so it has to be copied before that
    // record is released.
    ScriptValue_AssignString(&v, ScriptValue_GetStringPtr(&v)); // its own text
    EXPECT_STREQ(ScriptValue_GetStringPtr(&v), "old");
    EXPECT_EQ(v.flags, 0u);
    ScriptValue_Release(&v);

    ScriptValue fresh = Kind(VALUE_UNDEFINED);
    fresh.flags = 5;
    ScriptValue_InitString(&fresh, "new");
    EXPECT_EQ(fresh.flags, 5u);
    EXPECT_STREQ(ScriptValue_GetStringPtr(&fresh), "new");
    ScriptValue_Release(&fresh);

    // The duplicate belongs to the caller and goes back through Memory_Free.
    char* copy = String_Duplicate("text");
    EXPECT_STREQ(copy, "text");
    CountedString_Release(nullptr);
    EXPECT_EQ(String_Duplicate(nullptr), nullptr);
    ScriptValue holder;
    holder.flags = 0;
    ScriptValue_InitString(&holder, copy);
    // The record has its own copy of the text, so releasing holder and freeing copy do not free
    // the same block twice.
    EXPECT_NE(holder.str->text, copy);
    ScriptValue_Release(&holder);
    Memory_Free(copy);
}

TEST(ValueTest, CopyTakesKindWordWithMarksAndFlagsWhole)
{
    ScriptValue marked = Real(12);
    marked.kind |= VALUE_MARK_MAP;
    marked.flags = 0x13;
    ScriptValue copy;
    Op_CopyValue(&copy, &marked);
    EXPECT_EQ(copy.kind, VALUE_REAL | VALUE_MARK_MAP);
    EXPECT_EQ(copy.flags, 0x13u);
    EXPECT_EQ(copy.real, 12.0);

    ScriptValue big = Kind(VALUE_INT64);
    // Needs more than 32 bits, so an assignment that moved only half of the payload would show.
    big.i64 = INT64_C(0x123456789ABC);
    Op_AssignValue(&copy, &big);
    EXPECT_EQ(copy.i64, INT64_C(0x123456789ABC));
    // Self-assignment must leave the value usable and return the destination.
    EXPECT_EQ(Op_AssignValue(&copy, &copy), &copy);
}

TEST(ValueTest, OwnedPointerIsDeletedOnceWhateverIsCopied)
{
    g_deleted = 0;
    ScriptValue plain = OwnedPtr(false);
    // Saved before the release so that the object can still be deleted by hand.
    void* object = plain.ptr;
    ScriptValue_Release(&plain);
    EXPECT_EQ(g_deleted, 0) << "not owned: not deleted";
    delete static_cast<Counted*>(object);
    // The manual delete above was counted too, so the counter starts over.
    g_deleted = 0;

    ScriptValue owner = OwnedPtr(true);
    owner.flags |= 0x3; // property flags stay
    ScriptValue copy, assigned = Real(0);
    // Copies get the pointer but not the owned flag: owned | 0x3 becomes 0x3. That leaves one
    // owner, and the copies must not be used once it is released.
    Op_CopyValue(&copy, &owner);
    Op_AssignValue(&assigned, &owner);
    EXPECT_EQ(copy.flags, 0x3u);
    EXPECT_EQ(assigned.flags, 0x3u);
    ScriptValue_Release(&copy);
    ScriptValue_Release(&assigned);
    EXPECT_EQ(g_deleted, 0);
    ScriptValue_Release(&owner);
    EXPECT_EQ(g_deleted, 1);
    // Cleared after the delete, so releasing the owner again finds nothing to delete.
    EXPECT_EQ(owner.ptr, nullptr);
}

TEST(ValueTest, AssigningOverTheOnlyOtherHolderKeepsTheString)
{
    // The source lives inside the destination's array: releasing the destination must
    // not free what is being assigned.
    ScriptValue a = Real(0);
    ScriptValue text = Str("kept");
    ScriptValue_SetIndexed(&a, &text, 0);
    // Leaves the array element as the only holder of the string.
    ScriptValue_Release(&text);
    ScriptValue* element = ScriptValue_GetArrayElementForRead(&a, 0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->str->refCount, 1);
    // The new reference has to be taken first: the count goes from 1 to 2, then back to 1 when the
    // old array is freed. In the other order it would reach 0 and free the string. element points
    // into that array, so it is not used afterwards.
    Op_AssignValue(&a, element);
    EXPECT_STREQ(ScriptValue_GetStringPtr(&a), "kept");
    EXPECT_EQ(a.str->refCount, 1);
    ScriptValue_Release(&a);
}

TEST(ValueTest, ReleasesOnAnotherThreadBalanceCopiesOnThisOne)
{
    ScriptValue source = Str("shared");
    CountedString* record = source.str;
    constexpr int kCopies = 20000;
    std::vector<ScriptValue> copies(kCopies);
    for (ScriptValue& copy : copies) Op_CopyValue(&copy, &source);
    // Captures copies by reference, so the thread has to be joined before the vector goes away.
    std::thread releaser([&] {
        for (ScriptValue& copy : copies) ScriptValue_Release(&copy);
    });
    ScriptValue more[64];
    // Makes 100 * 64 = 6400 more copies and releases while the other thread counts down 20000.
    // With a count that is not atomic, updates would get lost and the end value would drift from
    // 1.
    for (int round = 0; round < 100; round++) {
        for (ScriptValue& m : more) Op_CopyValue(&m, &source);
        for (ScriptValue& m : more) ScriptValue_Release(&m);
    }
    releaser.join();
    // Read only after the join, when no other thread touches the record.
    EXPECT_EQ(record->refCount, 1);
    ScriptValue_Release(&source);
}

}  // namespace value_test
