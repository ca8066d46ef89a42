// The serialised form of values: exact bytes, a round trip of every kind, and reads of
// truncated or hostile buffers.
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Value.h"
#include "Platform/MemoryManager.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace value_buffer_test {
// The serialised form covers the kind and the payload, so each helper sets both, and flags start
// at 0 so that nothing built here counts as owned.
ScriptValue Real(double d)
{
    ScriptValue v;
    v.real = d;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}

// The odd payload 0x5555 makes a stale payload visible: tests that expect i64 to be 0 after a read
// pass only if the reader cleared it.
ScriptValue Fresh()
{
    ScriptValue v;
    v.i64 = 0x5555;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
    return v;
}

// Copies out just m_usedSize bytes, since the buffer may have more room than was written. A failed
// write is recorded but does not stop the caller, which then compares whatever bytes were written.
std::vector<uint8_t> Serialise(const ScriptValue* value)
{
    IBuffer buffer(16, buffer_grow, 1);
    EXPECT_TRUE(ScriptValue_WriteToBuffer(value, &buffer));
    return std::vector<uint8_t>(buffer.m_data, buffer.m_data + buffer.m_usedSize);
}

// Builds expected bytes field by field.
struct Bytes {
    // The appenders return the same object, so expected forms can be chained. Numbers are copied
    // in the machine's own byte order, and Text includes the terminating zero, so "a" adds two
    // bytes.
    std::vector<uint8_t> data;
    Bytes& S32(int32_t n) { return Raw(&n, 4); }
    Bytes& F64(double d) { return Raw(&d, 8); }
    Bytes& U64(uint64_t n) { return Raw(&n, 8); }
    Bytes& Text(const char* text) { return Raw(text, std::strlen(text) + 1); }
    Bytes& Raw(const void* p, size_t n)
    {
        auto* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
};

// A buffer over a copy of the bytes, so that reading past them is an ASan error.
struct ReadBuffer {
    // An empty vector allocates nothing and gives a null buffer of size 0. Otherwise the block is
    // exactly as long as the input, and it is filled in the body, after the buffer has been given
    // its address.
    explicit ReadBuffer(const std::vector<uint8_t>& bytes)
        : memory(bytes.empty() ? nullptr : Memory_Alloc(uint32_t(bytes.size()), __FILE__, __LINE__, false)),
          buffer(memory, int(bytes.size()), buffer_fixed, 1, true)
    {
        if (memory) std::memcpy(memory, bytes.data(), bytes.size());
    }
    // Must stay declared before buffer: members are initialised in declaration order, and buffer
    // takes this pointer.
    void* memory;
    IBuffer buffer;
};

// The buffer lives only for this call, so whatever out holds afterwards has to stand without it.
bool Read(const std::vector<uint8_t>& bytes, ScriptValue* out)
{
    ReadBuffer in(bytes);
    return ScriptValue_ReadFromBuffer(out, &in.buffer);
}

// A value of every kind the form carries, nested: [[1, "a"], [], [int32, int64, ptr, bool, marked, unset...]]
void BuildEveryKind(ScriptValue* v)
{
    *v = Real(0);
    // One item is reused for element after element. An index is row * 32000 + column, so 0 and 1
    // below are the first two columns of row 0.
    ScriptValue item = Real(1);
    ScriptValue_SetIndexed(v, &item, 0);
    ScriptValue_AssignString(&item, "a");
    ScriptValue_SetIndexed(v, &item, 1);
    // Drops item's reference to the string; row 0 keeps its own.
    ScriptValue_SetReal(&item, 0);
    ScriptValue nested = Real(0);
    // Row 1, column 2 of the nested array, which leaves its row 0 empty.
    ScriptValue_SetIndexed(&nested, &item, 32000 + 2);
    ScriptValue_SetIndexed(v, &nested, 32000 * 2 + 0);
    // The outer array holds its own reference to the nested one, so the local one can go.
    ScriptValue_Release(&nested);
    const uint32_t kinds[] = {VALUE_INT32,  VALUE_INT64,   VALUE_PTR,       VALUE_BOOL,   VALUE_UNDEFINED,
                              VALUE_NULL,   VALUE_VEC3,    VALUE_VEC4,      VALUE_VEC44,  VALUE_ACCESSOR,
                              VALUE_OBJECT, VALUE_ITERATOR, VALUE_UNSET,     VALUE_REAL | VALUE_MARK_LIST};
    // These kinds fill row 3 from column 0 on; row 1 is never written and so stays empty.
    int column = 0;
    for (uint32_t kind : kinds) {
        // Clears the previous payload, so kinds given none below carry zero. The flags are 0, so
        // resetting the VALUE_PTR item does not try to delete its made-up address.
        ScriptValue_SetUndefined(&item);
        item.kind = kind;
        if (kind == VALUE_INT32) item.i32 = -77;
        if (kind == VALUE_INT64) item.i64 = INT64_C(-1234567890123);
        if (kind == VALUE_PTR) item.ptr = reinterpret_cast<void*>(uintptr_t(0x7f00deadbeef));
        if (kind == VALUE_BOOL) item.real = 1.0;
        // This 4 is not written: a marked value serialises as its kind word alone and reads back
        // with payload 0.
        if (kind == (VALUE_REAL | VALUE_MARK_LIST)) item.real = 4;
        ScriptValue_SetIndexed(v, &item, 32000 * 3 + column++);
    }
    ScriptValue_Release(&item);
}

// Equal as the serialised form sees them: kind words, and payloads of the kinds it carries.
void ExpectSameForm(const ScriptValue* a, const ScriptValue* b)
{
    // An ASSERT returns from this level of the recursion only; the caller goes on with its next
    // element.
    ASSERT_EQ(a->kind, b->kind);
    // Marked kinds leave here too. The marked real of BuildEveryKind holds 4 on one side and 0 on
    // the other, so comparing payloads would fail.
    if (a->kind > VALUE_BOOL) return;
    switch (a->kind) {
    case VALUE_REAL:
    case VALUE_BOOL: EXPECT_EQ(a->real, b->real); break;
    case VALUE_STRING: EXPECT_STREQ(ScriptValue_GetStringText(a), ScriptValue_GetStringText(b)); break;
    case VALUE_INT32: EXPECT_EQ(a->i32, b->i32); break;
    case VALUE_INT64:
    case VALUE_PTR: EXPECT_EQ(a->i64, b->i64); break;
    case VALUE_ARRAY:
        // Row counts and lengths are asserted before they are used as loop bounds, so b is never
        // indexed past its end.
        ASSERT_EQ(a->arr->rowCount, b->arr->rowCount);
        for (int r = 0; r < a->arr->rowCount; r++) {
            ASSERT_EQ(a->arr->rows[r].length, b->arr->rows[r].length);
            for (int i = 0; i < a->arr->rows[r].length; i++)
                ExpectSameForm(&a->arr->rows[r].items[i], &b->arr->rows[r].items[i]);
        }
        break;
    default: break;
    }
}

TEST(ValueBufferTest, TwoRowArrayExample)
{
    ScriptValue v = Real(0);
    ScriptValue one = Real(1), text = Real(0);
    ScriptValue_AssignString(&text, "a");
    ScriptValue_SetIndexed(&v, &one, 0);
    ScriptValue_SetIndexed(&v, &text, 1);
    // A second, empty row.
    Memory_ReallocInPlace(reinterpret_cast<void**>(&v.arr->rows), 2 * sizeof(ArrayRow), __FILE__, __LINE__);
    // Raised only once the rows block has room for two.
    v.arr->rowCount = 2;
    Bytes expected;
    // Literal kind numbers pin the format. Kind 2 (array), 2 rows, row 0 of length 2; kind 0 with
    // 1.0; kind 1 with "a" and its zero; then length 0 for row 1. That makes 12 + 12 + 6 + 4 = 34
    // bytes.
    expected.S32(2).S32(2).S32(2).S32(0).F64(1).S32(1).Text("a").S32(0);
    EXPECT_EQ(Serialise(&v), expected.data);
    ScriptValue_Release(&v);
    ScriptValue_Release(&text);
}

TEST(ValueBufferTest, ScalarForms)
{
    ScriptValue marked = Real(5);
    marked.kind |= VALUE_MARK_MAP;
    // undef keeps the payload 0x5555, yet its expected form is the kind word alone.
    ScriptValue i32 = Fresh(), i64 = Fresh(), ptr = Fresh(), undef = Fresh(), noRecord = Fresh();
    i32.kind = VALUE_INT32, i32.i32 = -2;
    i64.kind = VALUE_INT64, i64.i64 = -3;
    ptr.kind = VALUE_PTR, ptr.ptr = reinterpret_cast<void*>(uintptr_t(0x1234567890));
    // An array without a record is written like one with no rows: kind, then row count 0.
    noRecord.kind = VALUE_ARRAY, noRecord.arr = nullptr;
    struct Case {
        ScriptValue* value;
        Bytes bytes;
    } cases[] = {
        {&marked, Bytes().S32(int32_t(VALUE_REAL | VALUE_MARK_MAP))},
        {&i32, Bytes().S32(VALUE_INT32).S32(-2)},
        {&i64, Bytes().S32(VALUE_INT64).U64(uint64_t(-3))},
        {&ptr, Bytes().S32(VALUE_PTR).U64(0x1234567890)},
        {&undef, Bytes().S32(VALUE_UNDEFINED)},
        {&noRecord, Bytes().S32(VALUE_ARRAY).S32(0)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.value->kind);
        EXPECT_EQ(Serialise(c.value), c.bytes.data);
    }

    // The marked value comes back with its mark and payload 0; the flags stay.
    ScriptValue back = Fresh();
    back.flags = 2;
    ASSERT_TRUE(Read(Bytes().S32(int32_t(VALUE_REAL | VALUE_MARK_MAP)).data, &back));
    EXPECT_EQ(back.kind, VALUE_REAL | VALUE_MARK_MAP);
    EXPECT_EQ(back.i64, 0);
    EXPECT_EQ(back.flags, 2u);
}

TEST(ValueBufferTest, EveryKindRoundTrips)
{
    ScriptValue v;
    BuildEveryKind(&v);
    std::vector<uint8_t> bytes = Serialise(&v);
    ScriptValue back = Fresh();
    ASSERT_TRUE(Read(bytes, &back));
    ExpectSameForm(&v, &back);
    // The record names the value it was read into as its owner, and that value holds the only
    // reference, so the single release below is enough.
    EXPECT_EQ(back.arr->owner, &back);
    EXPECT_EQ(back.arr->refCount, 1);
    // Writing the result again also covers what ExpectSameForm skips, such as stray output for
    // kinds without a payload.
    EXPECT_EQ(Serialise(&back), bytes);
    ScriptValue_Release(&back);
    ScriptValue_Release(&v);
}

TEST(ValueBufferTest, ValuesFollowOneAnotherInABuffer)
{
    IBuffer buffer(4, buffer_grow, 4);
    ScriptValue text = Fresh(), number = Real(2.5);
    ScriptValue_AssignString(&text, "abc");
    ASSERT_TRUE(ScriptValue_WriteToBuffer(&text, &buffer));
    ASSERT_TRUE(ScriptValue_WriteToBuffer(&number, &buffer));
    // Both values were written one after the other, so the position has to go back to the start.
    // Each read must then stop exactly where the next value begins.
    buffer.Seek(buffer_seek_start, 0);
    ScriptValue a = Fresh(), b = Fresh();
    ASSERT_TRUE(ScriptValue_ReadFromBuffer(&a, &buffer));
    ASSERT_TRUE(ScriptValue_ReadFromBuffer(&b, &buffer));
    EXPECT_STREQ(ScriptValue_GetStringPtr(&a), "abc");
    EXPECT_EQ(b.real, 2.5);
    ScriptValue_Release(&a);
    ScriptValue_Release(&text);
}

TEST(ValueBufferTest, EveryTruncationFailsCleanly)
{
    ScriptValue v;
    BuildEveryKind(&v);
    std::vector<uint8_t> bytes = Serialise(&v);
    ScriptValue_Release(&v);
    // Tries each proper prefix, from no bytes up to one byte short, so the cut falls inside every
    // field and on every boundary.
    for (size_t n = 0; n < bytes.size(); n++) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(n));
        ScriptValue back = Fresh();
        EXPECT_FALSE(Read(part, &back)) << n;
        // A failed read leaves undefined with payload 0, even if rows were already built. back is
        // not released here, so freeing a partial array is the reader's job.
        EXPECT_EQ(back.kind, uint32_t(VALUE_UNDEFINED)) << n;
        EXPECT_EQ(back.i64, 0) << n;
    }
}

TEST(ValueBufferTest, HostileCountsAndNestingAreRefused)
{
    // Counts come from the input and cannot size an allocation unchecked: 0x40000000 items of 16
    // bytes are 2^34 bytes, which wraps to 0 in 32 bits. The two raw bytes are half a kind word.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"huge row count", Bytes().S32(VALUE_ARRAY).S32(0x7FFFFFFF)},
        {"negative row count", Bytes().S32(VALUE_ARRAY).S32(-1)},
        {"huge row length", Bytes().S32(VALUE_ARRAY).S32(1).S32(0x40000000)},
        {"negative row length", Bytes().S32(VALUE_ARRAY).S32(1).S32(-7)},
        {"rows promised, none there", Bytes().S32(VALUE_ARRAY).S32(3).S32(0)},
        {"f64 cut short", Bytes().S32(VALUE_REAL).S32(0)},
        {"no kind word", Bytes().Raw("\x01\x02", 2)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptValue back = Fresh();
        EXPECT_FALSE(Read(c.bytes.data, &back));
        EXPECT_EQ(back.kind, uint32_t(VALUE_UNDEFINED));
    }

    Bytes deep;
    // Each pass adds an array of one row with one item, whose item is the next pass's array. The
    // real at the end completes the data, so only the depth can make the read fail.
    for (int i = 0; i < 600; i++) deep.S32(VALUE_ARRAY).S32(1).S32(1);
    deep.S32(VALUE_REAL).F64(1);
    ScriptValue back = Fresh();
    EXPECT_FALSE(Read(deep.data, &back)) << "nesting deeper than the limit";
}

TEST(ValueBufferTest, PointerFromABufferIsNeverOwned)
{
    ScriptValue back = Fresh();
    // The reader must clear the owned flag but keep the others, here 1. If it stayed set, the
    // release would delete an address taken from the input.
    back.flags = VALUE_FLAG_OWNED | 1;
    ASSERT_TRUE(Read(Bytes().S32(VALUE_PTR).U64(0xdead0000).data, &back));
    EXPECT_EQ(back.flags, 1u);
    ScriptValue_Release(&back); // must not delete the address
}

TEST(ValueBufferTest, WritesThatDoNotFitOrNeverEndFail)
{
    // A real takes 4 + 8 = 12 bytes, so the kind word fits into 6 but the payload does not.
    IBuffer small(6, buffer_fixed, 1);
    ScriptValue number = Real(1);
    EXPECT_FALSE(ScriptValue_WriteToBuffer(&number, &small));

    // An array that holds itself.
    ScriptValue loop = Real(0);
    ScriptValue_SetIndexed(&loop, &number, 0);
    // The array now has two holders, the variable loop and its own element 1.
    ScriptValue_SetArrayElement(&loop, &loop, 1);
    // This buffer can grow, so unlike the one above the write has to fail because of the endless
    // nesting.
    IBuffer out(16, buffer_grow, 1);
    EXPECT_FALSE(ScriptValue_WriteToBuffer(&loop, &out));
    // Break the cycle before releasing.
    ScriptValue* self = &loop.arr->rows[0].items[1];
    // Kept aside to check the count after the element lets go. Without that step the final release
    // would leave the array holding itself, never freed.
    CountedArray* array = loop.arr;
    ScriptValue_SetReal(self, 0);
    EXPECT_EQ(array->refCount, 1);
    ScriptValue_Release(&loop);
}

}  // namespace value_buffer_test
