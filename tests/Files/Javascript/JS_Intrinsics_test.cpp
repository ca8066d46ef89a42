// The "@@" entries: typeof, the object and array makers, accessors, delete, $PRINT, the
// for-in iterators in a loop that a throw leaves, the global built-in names, the
// accessors of instances, and the order of the registrations.
#include "Files/Javascript/JS_Intrinsics.h"

#include "Files/Code/Function.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Object/Instance.h"
#include "support/BytecodeFixture.h"
#include "support/CapturedConsole.h"
#include "support/JSObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Most tests call the entries directly as C++ functions, with null for both instances, and read
// the result value and the errors collected in s_raised. Entries that are reached only by name
// come through Entry.
class JSIntrinsicsTest : public JSObjectTest {
protected:
    // The entry of the name from a registration of its own.
    static BuiltinFunction Entry(const char* name)
    {
        // The table is emptied and refilled on each call, so the name can come only from the
        // intrinsics, and an index found earlier should be looked up again. An unknown name gives
        // null, which a test that calls the result at once would crash on.
        Function_FreeAll();
        Function_RegisterIntrinsics();
        int32_t index = -1;
        const char* found = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t count = 0;
        if (Function_Find(name, &index)) Function_GetByIndex(index, &found, &implementation, &count);
        return implementation;
    }
};

TEST_F(JSIntrinsicsTest, TypeofNamesEachKind)
{
    // The function has no body, since typeof only has to look at the value and not call it.
    TestValue accessor = MakeKind(VALUE_ACCESSOR), function = Native(nullptr), object = ValueOf(Plain());
    const struct {
        TestValue value;
        const char* expected;
    } cases[] = {
        {Int64(5), "number"},   {Int32(5), "number"},       {Real(1), "number"}, {Str(""), "string"},
        {MakeKind(VALUE_UNSET), "undefined"}, {MakeKind(VALUE_UNDEFINED), "undefined"}, {function, "function"},
        {object, "object"},     {MakeKind(VALUE_NULL), "object"}, {Bool(0), "boolean"}, {accessor, "[[unknown]]"},
        {MakeKind(VALUE_ITERATOR), "[[unknown]]"},
    };
    for (const auto& c : cases) {
        // The entry takes a pointer to non-const arguments, so each constant table value is copied
        // first.
        TestValue argument = c.value, result;
        F_Intrinsic_Typeof(&result, nullptr, nullptr, 1, &argument);
        EXPECT_EQ(Describe(result), std::string("'") + c.expected + "'") << c.expected;
    }
}

TEST_F(JSIntrinsicsTest, MakersOfArraysObjectsAndAccessors)
{
    // Two sizes cover both ways the storage is sized: 2 elements get 8 slots, and 12 elements get
    // exactly 12.
    for (int32_t count : {2, 12}) {
        std::vector<TestValue> values(size_t(count), Real(3));
        TestValue array;
        F_Intrinsic_NewArray(&array, nullptr, nullptr, count, values.data());
        ZBObjectBase* elements = JS_ArrayElements(array.obj);
        ASSERT_NE(elements, nullptr);
        EXPECT_EQ(elements->m_slotCount, uint32_t(count));
        EXPECT_EQ(elements->m_capacity, count == 2 ? 8u : 12u);
        EXPECT_EQ(elements->m_slots[count - 1].flags, JS_ATTRIBUTES);
    }
    // The same name comes twice. The later value has to win, so "a" reads 2, and the name has to
    // be listed once.
    TestValue pairs[4] = {Str("a"), Real(1), Str("a"), Real(2)}, object;
    F_Intrinsic_NewObject(&object, nullptr, nullptr, 4, pairs);
    EXPECT_EQ(Read(object.obj, "a"), "2");
    JS_PropertyIterator names;
    JS_PropertyIteratorInit(&names, object.obj, 0);
    TestValue name;
    int32_t count = 0;
    while (JS_PropertyIteratorNext(&names, &name)) count++, ScriptValue_Release(&name);
    EXPECT_EQ(count, 1);
    // A name without its value is refused.
    TestValue odd;
    // Passing a count of 3 cuts the last value off, leaving the second "a" without one. The result
    // is undefined, not an object with the pairs that were complete.
    F_Intrinsic_NewObject(&odd, nullptr, nullptr, 3, pairs);
    EXPECT_EQ(ScriptValue_Kind(&odd), VALUE_UNDEFINED);
    EXPECT_EQ(s_raised, std::vector<std::string>{"@@NewObject@@ takes names and values in pairs, not 3 arguments"});

    // The setter is the first argument and the getter the second. They are separate function
    // objects, so the pointer comparisons below would catch an exchange of the two.
    TestValue getter = Native(nullptr), setter = Native(nullptr), parts[2] = {setter, getter}, property;
    Entry("@@NewProperty@@")(&property, nullptr, nullptr, 2, parts);
    ASSERT_TRUE(JS_IsAccessorValue(&property));
    EXPECT_EQ(JS_FindOwnSlot(property.obj, JS_ACCESSOR_GETTER)->obj, getter.obj);
    EXPECT_EQ(JS_FindOwnSlot(property.obj, JS_ACCESSOR_SETTER)->obj, setter.obj);
}

TEST_F(JSIntrinsicsTest, DeletePrintAndTheTestFailures)
{
    // The argument is the caller's, called by index as the runtime calls every builtin:
    // delete leaves it to the caller to release, once.
    TestValue text = Str("100% sure"), result = Real(1);
    // Called only for its side effect of filling the table with the intrinsics; the index is then
    // looked up in that table.
    Entry("@@delete@@");
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("@@delete@@", &index));
    // Calling by index takes an array of pointers to values, where an entry called directly takes
    // the values themselves in a row.
    ScriptValue* args[] = {&text};
    Function_CallByIndex(nullptr, nullptr, &result, 1, index, args);
    EXPECT_EQ(ScriptValue_Kind(&result), VALUE_UNDEFINED);
    EXPECT_EQ(Describe(text), "'100% sure'");
    // The conversion signs show whether a text is ever used as a format: printing and raising both
    // have to pass it on unchanged.
    TestValue message = Str("100% %s sure");
    {
        // The capture lasts for this block, so the text is read before the block ends.
        CapturedConsole console(DebugConsole);
        Entry("$PRINT")(&result, nullptr, nullptr, 1, &message);
        EXPECT_EQ(console.text, "100% %s sure");
    }
    for (const char* name : {"$FAIL", "$ERROR", "ERROR", "testFailed"}) Entry(name)(&result, nullptr, nullptr, 1, &message);
    // Comparing the whole list also proves that the delete and $PRINT calls above raised nothing.
    EXPECT_EQ(s_raised, std::vector<std::string>(4, "100% %s sure"));
}

TEST_F(JSIntrinsicsTest, ForInIteratorsWalkEnumerableNamesAndNothingForNull)
{
    // Null gives undefined in place of an iterator, and the delete entry has to accept that
    // undefined without raising, because a loop over null still runs its closing delete.
    TestValue null = MakeKind(VALUE_NULL), iterator, name;
    F_Intrinsic_ForInIterator(&iterator, nullptr, nullptr, 1, &null);
    EXPECT_EQ(ScriptValue_Kind(&iterator), VALUE_UNDEFINED);
    F_Intrinsic_ForInIteratorDelete(&name, nullptr, nullptr, 1, &iterator);
    EXPECT_TRUE(s_raised.empty());

    ZBObjectBase* base = Plain();
    Define(base, "inherited", Real(1), JS_ATTRIBUTES);
    ZBObjectBase* object = Plain();
    // The chain has one enumerable name on the object, one on its prototype, and one with method
    // attributes that the walk has to skip. Own names come before inherited ones.
    object->m_prototype = base;
    Define(object, "own", Real(2), JS_ATTRIBUTES);
    Define(object, "hidden", Real(3), JS_METHOD_ATTRIBUTES);
    TestValue target = ValueOf(object);
    F_Intrinsic_ForInIterator(&iterator, nullptr, nullptr, 1, &target);
    ASSERT_EQ(ScriptValue_Kind(&iterator), VALUE_ITERATOR);
    std::vector<std::string> names;
    for (;;) {
        TestValue next;
        F_Intrinsic_ForInIteratorGetNext(&next, nullptr, nullptr, 1, &iterator);
        // A result that is not a string marks the end of the walk, so it is tested before the text
        // is read.
        if (ScriptValue_Kind(&next) != VALUE_STRING) break;
        names.push_back(ScriptValue_GetStringText(&next));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"own", "inherited"}));
    F_Intrinsic_ForInIteratorDelete(&name, nullptr, nullptr, 1, &iterator);
    TestValue after;
    F_Intrinsic_ForInIteratorGetNext(&after, nullptr, nullptr, 1, &iterator);
    EXPECT_EQ(ScriptValue_Kind(&after), VALUE_UNDEFINED) << "a deleted iterator gives no more";
    // A plain object where the iterator belongs is what a stack out of step would supply, and it
    // raises an error.
    F_Intrinsic_ForInIteratorGetNext(&after, nullptr, nullptr, 1, &target);
    EXPECT_EQ(s_raised, std::vector<std::string>{"For-in loop stack inbalance - expecting the iterator to be on top of "
                                                 "the stack at this point"});
}

TEST_F(JSIntrinsicsTest, TheRegistrationsComeInTheirOrder)
{
    // Emptying the table first makes the indexes start at 0 and the count cover the intrinsics
    // alone.
    Function_FreeAll();
    Function_RegisterIntrinsics();
    const char* const expected[] = {"$PRINT", "$FAIL", "$ERROR", "ERROR", "testFailed", "@@typeof@@", "@@new@@",
                                    "@@delete@@", "@@try_hook@@", "@@try_unhook@@", "@@throw@@", "@@finish_catch@@",
                                    "@@finish_finally@@", "@@script_ref@@", "@@instanceof@@", "@@This@@", "@@Null@@",
                                    "@@Other@@", "@@GlobalScope@@", "@@NewLUMArray@@", "@@NewArray@@", "@@NewObject@@",
                                    "@@NewProperty@@", "@@ForInIterator@@", "@@ForInIteratorGetNext@@",
                                    "@@ForInIteratorDelete@@"};
    // This has to stop the test when it fails, because the loop runs to Function_Count() and would
    // read past the end of the expected names if more were registered.
    ASSERT_EQ(Function_Count(), int32_t(std::size(expected)));
    for (int32_t i = 0; i < Function_Count(); i++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t count = -2;
        Function_GetByIndex(i, &name, &implementation, &count);
        EXPECT_STREQ(name, expected[i]);
    }
    Function_FreeAll();
}

TEST(JSGlobalBuiltIns, TheTableTellsGlobalsFromInstanceVariables)
{
    // Each true adds one, so the sum is 6 only if all six names are global.
    int32_t globals = 0;
    for (const char* name : {"room", "argument15", "view_camera", "undefined", "os_type", "argument_count"})
        globals += Variable_IsGlobalBuiltIn(name);
    EXPECT_EQ(globals, 6);
    // These are near misses: argument16 is one past the last argument name, Room differs from room
    // in case alone, and the empty name must not match anything.
    for (const char* name : {"x", "image_index", "argument16", "", "Room"}) EXPECT_FALSE(Variable_IsGlobalBuiltIn(name)) << name;
}

// ---- in bytecode ----

class JSIntrinsicsBytecodeTest : public ObjectRuntimeBytecodeTest {};

// Counts the iterators that are still in the object table, whether or not anything refers to them.
// Empty table entries and objects without a class name are skipped, since building a string from a
// null name is undefined.
int32_t IteratorObjects()
{
    int32_t count = 0;
    for (int32_t i = 0; i < ObjectTable_Capacity(); i++)
        if (ZBObjectBase* object = ObjectTable_Get(i); object && object->m_className &&
                                                      std::string(object->m_className) == "[[ForInIterator]]")
            count++;
    return count;
}

// A throw out of a for-in loop leaves its iterator to the collector, which frees it.
TEST_F(JSIntrinsicsBytecodeTest, AnIteratorThatAThrowLeavesIsFreed)
{
    // Arguments are pushed last first, so the value 1 goes before the name "a". The dup keeps the
    // iterator on the stack while a copy goes to the next-name call. The name is then thrown,
    // which jumps past the delete to the caught label, and the value returned there is that name.
    uint32_t main = Add("main", R"(
        push.i -1
        conv.i.v
        push.i @caught
        conv.i.v
        call.i @@try_hook@@ 2
        popz.v
        push.d 1
        conv.d.v
        push.s "a"
        conv.s.v
        call.i @@NewObject@@ 2
        call.i @@ForInIterator@@ 1
        dup.v 0
        call.i @@ForInIteratorGetNext@@ 1
        call.i @@throw@@ 1
        popz.v
        call.i @@ForInIteratorDelete@@ 1
        popz.v
        exit.i
        caught:
        call.i @@finish_catch@@ 0
        popz.v
        call.i @@try_unhook@@ 0
        popz.v
        ret.v
    )");
    LoadFile();
    EXPECT_EQ(Run(main), "string a");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    // The iterator is still in the table here, which shows that the throw itself did not free it
    // and that the later count of 0 is due to the collections.
    EXPECT_EQ(IteratorObjects(), 1);
    // Thread work is finished before each of the two collections, and the iterator has to be gone
    // only after the second.
    GC_FinishThreadWork();
    GC_CollectGeneration(3, 0, true);
    GC_FinishThreadWork();
    GC_CollectGeneration(3, 1, true);
    EXPECT_EQ(IteratorObjects(), 0);
}

// Each instance has an accessor property per built-in variable that is not global.
TEST_F(JSIntrinsicsBytecodeTest, InstancesReadTheirBuiltInVariablesThroughAccessors)
{
    LoadFile();
    CInstance instance(12.5f, 4, 100500, -1, false);
    TestValue x;
    // JS_GetPropertyValue runs the accessor and gives the number behind it, while JS_GetProperty,
    // used below, hands back the accessor itself.
    JS_GetPropertyValue(&instance, &x, "x");
    EXPECT_EQ(Describe(x), "real 12.5");
    TestValue room = MakeKind(VALUE_UNSET);
    JS_GetProperty(&instance, &room, "room");
    EXPECT_EQ(ScriptValue_Kind(&room), VALUE_UNSET) << "room is global";
    TestValue lm;
    JS_GetProperty(g_pGlobal, &lm, "lm");
    ASSERT_EQ(ScriptValue_Kind(&lm), VALUE_OBJECT);
    // The value is still unset from the lookup on the instance, so an accessor in it can only have
    // come from lm.
    JS_GetProperty(lm.obj, &room, "room");
    EXPECT_TRUE(JS_IsAccessorValue(&room)) << "lm has the global ones";
}

} // namespace
