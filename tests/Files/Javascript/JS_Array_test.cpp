// Array objects: element stores and their growth, "length", keyed reads and writes, the
// bound on elements, and property iteration with its prototype walks.
#include "Files/Javascript/JS_Array.h"

#include "support/JSObjects.h"

#include <algorithm>

namespace {
using JSArrayTest = JSObjectTest;

// An array object together with its element store. The store's m_slotCount is the array's length
// and m_capacity the room reserved. The elements pointer is fetched once and used through every
// later store and length change, so those must grow or shrink the same store object and not
// replace it.
struct NewArray {
    explicit NewArray(uint32_t capacity)
    {
        JS_NewArrayObject(&value, capacity);
        elements = JS_ArrayElements(value.obj);
    }
    uint32_t Length() const { return elements->m_slotCount; }
    uint32_t Capacity() const { return elements->m_capacity; }
    std::string Element(uint32_t index) const
    {
        TestValue key = Real(index), out;
        // Reads by key as a script would, so an index past the length comes back as undefined and
        // does not touch memory beyond the slots.
        EXPECT_TRUE(JS_GetByKey(&value, &key, &out));
        return JSObjectTest::Describe(out);
    }
    void SetLength(double length)
    {
        TestValue argument = Real(length), result;
        // The length setter takes the array as its self instance. A refused length is reported
        // through the pending exception, which callers check with Thrown().
        JS_ArrayLengthSet(&result, reinterpret_cast<CInstance*>(value.obj), nullptr, 1, &argument);
    }
    TestValue value;
    ZBObjectBase* elements;
};

// Every name a walk produces, sorted (the slot map's order is its own).
std::vector<std::string> Walk(ZBObjectBase* object, uint32_t mask, bool prototypes, bool internal = false)
{
    JS_PropertyIterator iterator;
    JS_PropertyIteratorInit(&iterator, object, mask);
    // The init takes only the object and the mask, so both choices are made after it and before
    // the first step.
    iterator.includePrototypes = prototypes;
    iterator.includeInternal = internal;
    std::vector<std::string> names;
    TestValue name;
    while (JS_PropertyIteratorNext(&iterator, &name)) {
        names.push_back(ScriptValue_GetStringText(&name));
        ScriptValue_Release(&name);
        // The text was just released, so the variable is reset and the next step does not start
        // from a value that still refers to it.
        name = TestValue();
    }
    JS_PropertyIteratorRelease(&iterator);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(JSArrayTest, StoresGrowTheElements)
{
    NewArray a(8);
    EXPECT_EQ(a.Capacity(), 8u);
    EXPECT_EQ(a.Length(), 0u);
    // Index 5 in an empty array sets the length to 6, and slots 0 to 4 are filled with undefined.
    // The capacity of 8 already has room for it.
    ASSERT_TRUE(JS_ArraySetElement(a.elements, 5, P(Str("five"))));
    EXPECT_EQ(a.Length(), 6u);
    for (uint32_t i = 0; i < 5; i++) EXPECT_EQ(a.Element(i), "undefined") << i;
    EXPECT_EQ(a.Element(5), "'five'");
    EXPECT_EQ(a.Element(6), "undefined") << "past the length";
    EXPECT_EQ(a.elements->m_slots[5].flags, uint32_t(JS_ATTRIBUTES));

    NewArray b(8);
    // The new capacity is the larger of the index + 1 and 3/2 of the old one. Index 20 needs 21,
    // more than 12; index 21 then needs 22, less than 31, which is 21 * 3 / 2 rounded down.
    JS_ArraySetElement(b.elements, 20, P(Real(1)));
    EXPECT_EQ(b.Capacity(), 21u) << "the index + 1, above 3/2 of 8";
    JS_ArraySetElement(b.elements, 21, P(Real(1)));
    EXPECT_EQ(b.Capacity(), 31u) << "3/2 of 21";
}

TEST_F(JSArrayTest, LengthDropsAndAddsElements)
{
    NewArray a(8);
    for (uint32_t i = 0; i < 5; i++) JS_ArraySetElement(a.elements, i, P(Str("kept")));
    // A shorter length also cuts the capacity to 2, so elements 2 to 4 are dropped and not just
    // hidden behind the length.
    a.SetLength(2);
    EXPECT_EQ(a.Length(), 2u);
    EXPECT_EQ(a.Capacity(), 2u);
    EXPECT_EQ(a.Element(1), "'kept'");
    EXPECT_EQ(a.Element(3), "undefined");
    EXPECT_EQ(Read(a.value.obj, "length"), "2");

    NewArray b(8);
    b.SetLength(12);
    EXPECT_EQ(b.Capacity(), 12u);
    EXPECT_EQ(b.Length(), 12u);
    // The slots from 8 on lie beyond the first capacity, so they show that the added room was
    // filled with undefined and not left as it came.
    for (uint32_t i = 8; i < 12; i++) EXPECT_EQ(ScriptValue_Kind(&b.elements->m_slots[i]), VALUE_UNDEFINED) << i;
    b.SetLength(0);
    EXPECT_EQ(b.Length(), 0u);
    // Growth by 3/2 alone could never leave a capacity of 0; the index + 1 part of the rule is
    // what lets an emptied store take an element.
    JS_ArraySetElement(b.elements, 0, P(Real(1)));
    EXPECT_EQ(b.Length(), 1u) << "an emptied array grows again";
}

TEST_F(JSArrayTest, ElementsAreBounded)
{
    // A capacity this large is not an error when the array is made: it starts with no room and
    // length 0, and the bound is enforced by the stores and length changes that follow.
    NewArray huge(4294967295u);
    EXPECT_EQ(huge.Capacity(), 0u) << "nothing reserved";
    EXPECT_FALSE(JS_ArraySetElement(huge.elements, 4000000000u, P(Real(1))));
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    // An index equal to the longest length would need a length one above it, so this is the first
    // index that the bound refuses.
    EXPECT_FALSE(JS_ArraySetElement(huge.elements, JS_ARRAY_MAX_LENGTH, P(Real(1))));
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    TestValue key = Real(4e9);
    EXPECT_FALSE(JS_PutByKey(&huge.value, &key, P(Real(1))));
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    huge.SetLength(4e9);
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    // The addition is done in double, so the sum cannot wrap around in the constant's integer
    // type.
    huge.SetLength(double(JS_ARRAY_MAX_LENGTH) + 1);
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    // None of the five refused requests above may leave a trace in the length or the capacity.
    EXPECT_EQ(huge.Length(), 0u);
    EXPECT_EQ(huge.Capacity(), 0u);
    ASSERT_TRUE(JS_ArraySetElement(huge.elements, 3, P(Real(1))));
    EXPECT_EQ(huge.Capacity(), 4u) << "it grows as elements arrive";
}

TEST_F(JSArrayTest, KeyedReadsAndWrites)
{
    NewArray a(4);
    for (uint32_t i = 0; i < 3; i++) JS_ArraySetElement(a.elements, i, P(Real(i)));
    TestValue out;
    EXPECT_TRUE(JS_GetByKey(&a.value, P(Real(7)), &out));
    EXPECT_EQ(Describe(out), "undefined");
    // Reads and writes treat a fraction differently: 1.9 reads element 1, while a write with the
    // key 1.5 goes to a named property.
    EXPECT_TRUE(JS_GetByKey(&a.value, P(Real(1.9)), &out));
    EXPECT_EQ(Describe(out), "1") << "truncated toward zero";
    EXPECT_TRUE(JS_GetByKey(&a.value, P(Real(-1)), &out));
    EXPECT_EQ(Describe(out), "undefined");
    EXPECT_TRUE(JS_GetByKey(&a.value, P(MakeKind(VALUE_UNDEFINED)), &out));
    EXPECT_EQ(Describe(out), "undefined");
    // A key that is no whole number is a named property.
    EXPECT_FALSE(JS_PutByKey(&a.value, P(Real(1.5)), P(Real(9))));
    // True means that the key was taken as an element index; writes to named properties answer
    // false even when they succeed, as "put" does below. Index 3 equals the length here, so the
    // store appends and the length becomes 4.
    EXPECT_TRUE(JS_PutByKey(&a.value, P(Int32(3)), P(Real(9))));
    EXPECT_EQ(a.Length(), 4u);

    ZBObjectBase* o = Plain();
    TestValue object = ValueOf(o);
    Define(o, "known", Real(1), JS_ATTRIBUTES);
    ZBObjectBase* other = Plain();
    // The preset 5 shows whether the call wrote to its output. A name that no object has defined
    // gives false and leaves the 5; a name known from another object gives true and writes unset.
    out = Real(5);
    EXPECT_FALSE(JS_GetByKey(P(ValueOf(other)), P(Str("noNameAnywhere")), &out));
    EXPECT_EQ(Describe(out), "5") << "untouched";
    EXPECT_TRUE(JS_GetByKey(P(ValueOf(other)), P(Str("known")), &out));
    EXPECT_EQ(Describe(out), "unset") << "a known name this object lacks";
    EXPECT_TRUE(JS_GetByKey(&object, P(Str("known")), &out));
    EXPECT_EQ(Describe(out), "1");
    EXPECT_FALSE(JS_PutByKey(&object, P(Str("put")), P(Real(2))));
    EXPECT_EQ(Read(o, "put"), "2");
    EXPECT_FALSE(JS_GetByKey(P(Real(1)), P(Str("known")), &out)) << "no object";
}

TEST_F(JSArrayTest, ForInWalksEnumerableNamesAndElements)
{
    NewArray a(4);
    for (uint32_t i = 0; i < 3; i++) JS_ArraySetElement(a.elements, i, P(Real(i)));
    // The mask names the attributes a property must have to be produced, so the mask of 0 used
    // next filters nothing out.
    EXPECT_EQ(Walk(a.value.obj, JS_ENUMERABLE, true), (std::vector<std::string>{"0", "1", "2"}));
    // Every property, the hidden "length" too; never the internal slots.
    EXPECT_EQ(Walk(a.value.obj, 0, false), (std::vector<std::string>{"0", "1", "2", "length"}));
    // Neither holes nor the gaps a store past the length fills (undefined, no attributes)
    // are produced.
    JS_ArraySetElement(a.elements, 5, P(Real(5)));
    // Slot 3 becomes a hole while slot 4 remains an undefined gap filler, so one walk covers both
    // cases.
    a.elements->m_slots[3].kind = VALUE_UNSET;
    EXPECT_EQ(Walk(a.value.obj, JS_ENUMERABLE, false), (std::vector<std::string>{"0", "1", "2", "5"}));

    ZBObjectBase* prototype = Plain();
    ZBObjectBase* o = Plain();
    o->m_prototype = prototype;
    // Both objects get the same value under "identical" but different ones under "different". The
    // walk drops an inherited name when the object holds another value for it, yet gives the name
    // twice when the values match.
    TestValue shared = Str("same");
    Define(prototype, "different", Real(1), JS_ATTRIBUTES);
    Define(prototype, "identical", shared, JS_ATTRIBUTES);
    Define(prototype, "inherited", Real(3), JS_ATTRIBUTES);
    Define(prototype, "[[Internal]]", Real(4), JS_ATTRIBUTES);
    Define(o, "different", Real(2), JS_ATTRIBUTES);
    Define(o, "identical", shared, JS_ATTRIBUTES);
    Define(o, "hidden", Real(5), JS_METHOD_ATTRIBUTES);
    EXPECT_EQ(Walk(o, JS_ENUMERABLE, true),
              (std::vector<std::string>{"different", "identical", "identical", "inherited"}));
    EXPECT_EQ(Walk(o, JS_ENUMERABLE, false), (std::vector<std::string>{"different", "identical"}));

    // The attributes of "[[Internal]]" match the mask in the earlier walks as well; it is
    // includeInternal that lets the name through.
    EXPECT_EQ(Walk(prototype, JS_ENUMERABLE, false, true),
              (std::vector<std::string>{"[[Internal]]", "different", "identical", "inherited"}));
    JS_PropertyIterator iterator;
    TestValue name;
    // A null object is accepted, and the walk ends at its first step.
    JS_PropertyIteratorInit(&iterator, nullptr, 0);
    EXPECT_FALSE(JS_PropertyIteratorNext(&iterator, &name));
}

TEST_F(JSArrayTest, AnAbandonedWalkFreesItsPrototypeIterators)
{
    ZBObjectBase* top = Plain();
    ZBObjectBase* middle = Plain();
    ZBObjectBase* bottom = Plain();
    top->m_prototype = middle;
    middle->m_prototype = bottom;
    Define(bottom, "deep", Real(1), JS_ATTRIBUTES);
    JS_PropertyIterator iterator;
    JS_EnumerableIteratorInit(&iterator, top);
    iterator.includePrototypes = true;
    TestValue name;
    // Neither top nor middle has a name to give, so the first step already goes down to bottom
    // through nested iterators. Stopping here leaves them allocated, and the release has to free
    // them and clear the pointer.
    ASSERT_TRUE(JS_PropertyIteratorNext(&iterator, &name));
    EXPECT_STREQ(ScriptValue_GetStringText(&name), "deep");
    ASSERT_NE(iterator.nested, nullptr);
    JS_PropertyIteratorRelease(&iterator);
    EXPECT_EQ(iterator.nested, nullptr);
}
} // namespace
