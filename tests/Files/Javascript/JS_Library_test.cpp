// The standard library's Object, Array, Boolean, Number and Math, called as scripts call
// them, on a game with the object runtime on.
#include "Files/Javascript/JS_Classes.h"

#include "Files/Function/Random.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "support/BytecodeFixture.h"
#include "support/JSLibraryFixture.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace js_library_test {

// What the native callbacks work on.
ZBObjectBase* g_array = nullptr;
// The callbacks have no context argument of the test's own, so the array they change and the
// number of calls they count go through these globals. SetUp resets both.
int32_t g_calls = 0;

// Methods are fetched from a class's prototype and given their self separately, so a test can hand
// a method an object of another class. Script exceptions stay pending after a call until Thrown()
// takes them.
class JSLibraryTest : public JSLibraryFixture {
protected:
    void SetUp() override
    {
        JSCallsTest::SetUp();
        g_array = nullptr;
        g_calls = 0;
    }
    // A method of the class's prototype called on self.
    static TestValue Method(const char* className, const char* name, const ScriptValue& self,
                            std::vector<TestValue> args = {})
    {
        return Call(Prototype(className), name, self, std::move(args));
    }
    // The prototype is read from the constructor's internal slot and not from a property that a
    // script could see. The value is put together by hand from the object pointer.
    static TestValue Prototype(const char* className)
    {
        TestValue value;
        value.kind = VALUE_OBJECT;
        ZBObjectBase* constructor = Lookup(className).obj;
        value.obj = JS_InternalObject(constructor, JS_SLOT_CONSTRUCTOR_PROTOTYPE);
        return value;
    }
    // Works in two passes, because a hole can be made only once its slot exists. {1, unset, 2}
    // first fills three slots and then unsets the middle one, which Show writes as [1,_,2].
    static TestValue ArrayOf(std::vector<TestValue> values)
    {
        TestValue array;
        JS_NewArrayObject(&array, 0);
        for (uint32_t i = 0; i < values.size(); i++) JS_ArraySetElement(JS_ArrayElements(array.obj), i, &values[i]);
        // An unset value stands for a hole: a slot never written.
        for (uint32_t i = 0; i < values.size(); i++)
            if (ScriptValue_Kind(&values[i]) == VALUE_UNSET) {
                ScriptValue* slot = &JS_ArrayElements(array.obj)->m_slots[i];
                // The stored value is released before its kind is overwritten, since afterwards
                // nothing would tell what it held.
                ScriptValue_Release(slot);
                slot->kind = VALUE_UNSET;
            }
        return array;
    }
    // Makes a Number object and not a plain real, because the Number methods are tested on the
    // wrapper as self.
    static TestValue Number(double x)
    {
        TestValue number = Real(x), wrapper;
        JS_NewNumberObject(&wrapper, nullptr, nullptr, 1, &number);
        return wrapper;
    }
    // The pending exception as "name: message", taken; empty when none is pending.
    static std::string Thrown()
    {
        // Taking the exception also clears it, so one expected failure cannot be mistaken for the
        // failure of a later call.
        if (!JS_ExceptionPending()) return "";
        TestValue thrown;
        JS_TakeException(&thrown);
        return Show(Get(thrown, "name")) + ": " + Show(Get(thrown, "message"));
    }
    // A null body gives a function object that counts as callable but must never be run. The tests
    // use it on empty arrays, where the callback is not reached.
    static TestValue Native(BuiltinFunction body)
    {
        TestValue function;
        JS_NewNativeFunction(&function, body, 2);
        return function;
    }
};

TEST_F(JSLibraryTest, ObjectCreatesDescribesAndFreezes)
{
    const TestValue object = Lookup("Object");
    TestValue prototype = PlainObject(), properties = PlainObject(), descriptor = PlainObject();
    const TestValue one = Real(1), yes = Bool(1);
    // The new object's property comes from this descriptor: the value 1, and enumerable. It is
    // stored under "a" in the list that create takes as its second argument.
    descriptor.obj->AddValueProperty("value", &one, JS_ATTRIBUTES);
    descriptor.obj->AddValueProperty("enumerable", &yes, JS_ATTRIBUTES);
    properties.obj->AddValueProperty("a", &descriptor, JS_ATTRIBUTES);
    const TestValue made = Call(object, "create", object, {prototype, properties});
    ASSERT_EQ(ScriptValue_Kind(&made), VALUE_OBJECT) << Thrown();
    EXPECT_EQ(made.obj->m_prototype, prototype.obj);
    EXPECT_EQ(Show(Get(made, "a")), "1");
    // The prototype has no names of its own, which shows that "a" was defined on the new object
    // alone.
    EXPECT_EQ(Show(Call(object, "keys", object, {prototype})), "[]");

    TestValue three = PlainObject();
    three.obj->AddRealProperty("x", 1, JS_ATTRIBUTES);
    three.obj->AddRealProperty("y", 2, JS_ATTRIBUTES);
    // Only writable, so keys has to leave it out while getOwnPropertyNames lists it.
    three.obj->AddRealProperty("hidden", 3, JS_WRITABLE);
    EXPECT_EQ(Show(Call(object, "keys", object, {three})), R"(["x","y"])");
    // Slot-map order follows the names' ids, which each name the library registers shifts.
    const TestValue names = Call(object, "getOwnPropertyNames", object, {three});
    ASSERT_EQ(Show(Get(names, "length")), "3");
    std::vector<std::string> shown;
    for (uint32_t i = 0; i < 3; i++) shown.push_back(Show(JS_ArrayElements(names.obj)->m_slots[i]));
    // Sorted because the order of the names is not fixed; only the set of three is compared.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"hidden", "x", "y"}));

    Call(object, "preventExtensions", object, {three});
    // The locks are checked in rising order. Kept from growing, the object is not frozen, because
    // its properties can still be written; after freeze it counts as frozen and sealed.
    EXPECT_EQ(Show(Call(object, "isFrozen", object, {three})), "false");
    EXPECT_EQ(Show(Call(object, "isExtensible", object, {three})), "false");
    Call(object, "freeze", object, {three});
    EXPECT_EQ(Show(Call(object, "isFrozen", object, {three})), "true");
    EXPECT_EQ(Show(Call(object, "isSealed", object, {three})), "true");
    EXPECT_EQ(Show(Call(object, "getOwnPropertyDescriptor", object, {three, Str("x")})), "object Object");
    EXPECT_EQ(Show(Get(Call(object, "getOwnPropertyDescriptor", object, {three, Str("x")}), "writable")), "false");

    Call(object, "keys", object, {Real(1)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // A bad descriptor in the list defines none of them.
    TestValue target = PlainObject(), bad = PlainObject();
    // The first entry is a valid enumerable descriptor and the second is a plain number, which is
    // none. If entries were defined as they were read, "a" would already be there when "b" throws,
    // and keys would list it.
    bad.obj->AddValueProperty("a", &descriptor, JS_ATTRIBUTES);
    bad.obj->AddValueProperty("b", &one, JS_ATTRIBUTES);
    Call(object, "defineProperties", object, {target, bad});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    EXPECT_EQ(Show(Call(object, "keys", object, {target})), "[]");
}

TEST_F(JSLibraryTest, ObjectPrototypeAndTheConstructorsConversions)
{
    TestValue prototype = PlainObject(), child = PlainObject();
    prototype.obj->AddRealProperty("inherited", 1, JS_ATTRIBUTES);
    child.obj->m_prototype = prototype.obj;
    const TestValue undefined = MakeKind(VALUE_UNDEFINED);
    // An own property that holds undefined is a case of its own: hasOwnProperty finds it, but
    // propertyIsEnumerable answers 0 even though its attributes include enumerable.
    child.obj->AddValueProperty("nothing", &undefined, JS_ATTRIBUTES);
    EXPECT_EQ(Show(Method("Object", "hasOwnProperty", child, {Str("inherited")})), "false");
    EXPECT_EQ(Show(Method("Object", "hasOwnProperty", child, {Str("nothing")})), "true");
    EXPECT_EQ(Show(Method("Object", "propertyIsEnumerable", child, {Str("nothing")})), "0");
    EXPECT_EQ(Show(Method("Object", "isPrototypeOf", prototype, {child})), "true");
    // An argument that is not an object has no prototype chain to search, so the answer is
    // negative and nothing is thrown.
    EXPECT_EQ(Show(Method("Object", "isPrototypeOf", prototype, {Real(1)})), "0");
    EXPECT_EQ(Show(Method("Object", "toString", ArrayOf({}))), "[object Array]");
    EXPECT_EQ(Show(Method("Object", "toString", Prototype("Object"))), "[object [[Object]]]");
    EXPECT_EQ(g_JSFunctionPrototype->m_prototype, g_JSObjectPrototype);

    const TestValue object = Lookup("Object");
    Call(object, "getPrototypeOf", object, {});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // Emptied so that the size check below counts only the error from the next call.
    s_errors.clear();
    TestValue result, seven = Int64(7);
    JS_CallIfFunctionObject(nullptr, &result, &object, 1, &seven);
    ASSERT_EQ(s_errors.size(), 1u);
    EXPECT_EQ(s_errors[0], "Calling ToObject on an unhandled type 10");
    // The same 64-bit integer that the plain call above refuses is accepted by the constructor,
    // which wraps it in a Number object.
    const TestValue number = Construct("Object", {Int64(7)});
    EXPECT_EQ(Show(number), "object Number");
    EXPECT_EQ(Show(Method("Number", "valueOf", number)), "7");
    EXPECT_EQ(Show(Construct("Object", {})), "object Object");
}

TEST_F(JSLibraryTest, ArrayConstructorTakesACapacityOrElements)
{
    // A single whole number is a capacity and adds no elements, so the array shows as empty. A
    // text, or more than one argument, becomes elements, and 3.5 is refused because it cannot be a
    // capacity.
    EXPECT_EQ(Show(Construct("Array", {Real(3)})), "[]");
    EXPECT_EQ(Show(Construct("Array", {Str("3")})), R"(["3"])");
    EXPECT_EQ(Show(Construct("Array", {Real(1), Real(2)})), "[1,2]");
    Construct("Array", {Real(3.5)});
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    const TestValue array = Lookup("Array");
    EXPECT_EQ(Show(Call(array, "isArray", array, {ArrayOf({})})), "true");
    EXPECT_EQ(Show(Call(array, "isArray", array, {PlainObject()})), "false");
}

TEST_F(JSLibraryTest, ArrayMethods)
{
    const TestValue unset = MakeKind(VALUE_UNSET);
    // The answer and the array afterwards are checked separately, which tells the methods that
    // work in place, such as sort and splice, from those that leave the array alone, such as
    // concat and slice.
    struct Case {
        std::vector<TestValue> array;
        const char* method;
        std::vector<TestValue> args;
        const char* result;
        const char* after;
    };
    // The default sort compares texts, so 10 comes before 9, and undefined goes last. Splicing two
    // out of [1,2,3,4] at 1 with "a" returns [2,3] and leaves [1,"a",4]. Holes and undefined both
    // join as nothing, but only undefined still gets its separator.
    const Case cases[] = {
        {{Real(1), Real(2)}, "concat", {Real(3)}, R"([1,2,"3"])", "[1,2]"},
        {{Real(1), unset, Real(2)}, "join", {}, "1,2", "[1,_,2]"},
        {{Real(1), MakeKind(VALUE_UNDEFINED), Real(2)}, "join", {Str("-")}, "1--2", "[1,undefined,2]"},
        {{Real(1), Real(2), Real(3)}, "indexOf", {Real(3), Real(-1)}, "-1", "[1,2,3]"},
        {{Real(1), Real(2), Real(3)}, "indexOf", {Real(3)}, "2", "[1,2,3]"},
        {{Real(1), Real(2), Real(3)}, "lastIndexOf", {Real(1), Real(10)}, "0", "[1,2,3]"},
        {{Real(10), Real(9), Real(1)}, "sort", {}, "[1,10,9]", "[1,10,9]"},
        {{MakeKind(VALUE_UNDEFINED), Real(2), Real(1)}, "sort", {}, "[1,2,undefined]", "[1,2,undefined]"},
        {{Real(1), Real(2), Real(3), Real(4)}, "splice", {Real(1), Real(2), Str("a")}, "[2,3]", R"([1,"a",4])"},
        {{Real(1), Real(2)}, "splice", {Real(1), Real(0), Str("a"), Str("b")}, "[]", R"([1,"a","b",2])"},
        {{Real(1), Real(2), Real(3)}, "unshift", {Real(0)}, "4", "[0,1,2,3]"},
        {{Real(1), Real(2)}, "push", {Real(3)}, "3", "[1,2,3]"},
        {{Real(1)}, "push", {Real(2), Real(3)}, "3", "[1,2,3]"},
        {{}, "pop", {}, "undefined", "[]"},
        {{Real(1), Real(2)}, "pop", {}, "2", "[1]"},
        {{Real(1), Real(2), Real(3)}, "shift", {}, "1", "[2,3]"},
        {{Real(1), Real(2), Real(3)}, "reverse", {}, "[3,2,1]", "[3,2,1]"},
        {{Real(1), Real(2), Real(3)}, "slice", {Real(-2)}, "[2,3]", "[1,2,3]"},
        {{}, "reduce", {Native(nullptr)}, "unset", "[]"},
        {{}, "reduce", {Native(nullptr), Real(5)}, "5", "[]"},
        {{Real(1), Real(2)}, "toString", {}, "1,2", "[1,2]"},
    };
    for (const Case& c : cases) {
        // Built anew for each row, since many of the methods change their array.
        const TestValue array = ArrayOf(c.array);
        EXPECT_EQ(Show(Method("Array", c.method, array, c.args)), c.result) << c.method << " " << Thrown();
        EXPECT_EQ(Show(array), c.after) << c.method;
    }
    // With no elements the callback is never called, so every is true and some is false by
    // default.
    EXPECT_EQ(Show(Method("Array", "every", ArrayOf({}), {Native(nullptr)})), "true");
    EXPECT_EQ(Show(Method("Array", "some", ArrayOf({}), {Native(nullptr)})), "false");
    // The array is empty, so this error can only come from checking the callback before the loop
    // starts. For sort, an undefined that is passed counts as an argument and is refused, unlike
    // no argument at all.
    Method("Array", "every", ArrayOf({}), {Real(1)});
    EXPECT_EQ(Thrown(), "TypeError: Could not call comparison function from Array.prototype.every");
    Method("Array", "sort", ArrayOf({}), {MakeKind(VALUE_UNDEFINED)});
    EXPECT_EQ(Thrown(), "TypeError: Could not call comparison function from Array.prototype.sort");
}

// Changes made from a script: a call of the test's own builtin from bytecode, so that a
// throw unwinds the method that threw as a script's throw does.
class LockedArrays : public JSLibraryTest {
protected:
    // Starts from the bytecode fixture's setup and loads the game itself, because the builtin has
    // to be registered and the script added before the load.
    void SetUp() override
    {
        ObjectRuntimeBytecodeTest::SetUp();
        Function_Add("test_change", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { s_change(); }, 0);
        script = Add("lum_Script_change", "call.i test_change 0\npopz.v\nexit.i");
        LoadFile();
    }
    // The TypeError that the change threw, or nothing.
    std::string FromAScript(std::function<void()> change)
    {
        // Hands the change to the builtin through s_change, runs the script that calls it, and
        // reads the outcome from the error list. The errors are cleared before and after, so no
        // change sees those of another.
        s_change = std::move(change);
        s_errors.clear();
        Run(script);
        const bool thrown = !s_errors.empty() && s_errors[0].find("TypeError") != std::string::npos;
        s_errors.clear();
        // The leading space lets the answer be appended directly to the array's text, and an empty
        // string stands for no throw.
        return thrown ? " TypeError" : "";
    }
    // Static because the registered builtin is a lambda without captures and can reach the change
    // only through a static.
    static inline std::function<void()> s_change;
    uint32_t script = 0;
};

// [1, 2, 3] frozen, sealed and kept from growing, against each change of its elements and
// its length: a deletion's answer, the array after the change, and the TypeError thrown.
TEST_F(LockedArrays, ChangeOnlyAsTheirLocksAllow)
{
    using Change = std::function<std::string(const TestValue&)>;
    // The makers below return the change as a function of the array, so a table row can hold it
    // and run it on a new array for each lock. This one stores by a numeric key; assign goes by
    // name, so a['0'] and a[0] test separate ways to the same element.
    auto store = [](double index) -> Change {
        return [index](const TestValue& a) {
            const TestValue key = Real(index), value = Real(9);
            JS_PutByKey(&a, &key, &value);
            return "";
        };
    };
    auto assign = [](const char* name, double number) -> Change {
        return [name, number](const TestValue& a) {
            const TestValue value = Real(number);
            JS_Put(a.obj, &value, name, true);
            return "";
        };
    };
    auto method = [](const char* name, std::vector<TestValue> args) -> Change {
        return [name, args](const TestValue& a) {
            Method("Array", name, a, args);
            return "";
        };
    };
    auto define = [](const char* name) -> Change {
        return [name](const TestValue& a) {
            TestValue descriptor = PlainObject();
            const TestValue nine = Real(9), object = Lookup("Object");
            descriptor.obj->AddValueProperty("value", &nine, JS_ATTRIBUTES);
            Call(object, "defineProperty", object, {a, Str(name), descriptor});
            return "";
        };
    };
    // A refused deletion answers false and throws nothing, so the answer is put in front of the
    // array's text.
    const Change erase = [](const TestValue& a) {
        TestValue answer;
        JS_DeleteProperty(a.obj, &answer, "0", false);
        return Show(answer) + " ";
    };
    // Kept means preventExtensions. On a sealed array, shift first moves the elements down, giving
    // [2,3,3], and throws only when it has to remove the last one, so the partial change stays.
    // Growing the length adds no elements, so length = 5 passes on all but the frozen array, and
    // the new places read as undefined.
    const struct {
        const char* change;
        Change run;
        const char* frozen;
        const char* sealed;
        const char* kept;
    } cases[] = {
        {"a[0] = 9", store(0), "[1,2,3] TypeError", "[9,2,3]", "[9,2,3]"},
        {"a['0'] = 9", assign("0", 9), "[1,2,3] TypeError", "[9,2,3]", "[9,2,3]"},
        {"a[3] = 9", store(3), "[1,2,3] TypeError", "[1,2,3] TypeError", "[1,2,3] TypeError"},
        {"delete a[0]", erase, "false [1,2,3]", "false [1,2,3]", "true [undefined,2,3]"},
        {"push(4)", method("push", {Real(4)}), "[1,2,3] TypeError", "[1,2,3] TypeError", "[1,2,3] TypeError"},
        {"push(4, 5)", method("push", {Real(4), Real(5)}), "[1,2,3] TypeError", "[1,2,3] TypeError",
         "[1,2,3] TypeError"},
        {"pop()", method("pop", {}), "[1,2,3] TypeError", "[1,2,3] TypeError", "[1,2]"},
        {"shift()", method("shift", {}), "[1,2,3] TypeError", "[2,3,3] TypeError", "[2,3]"},
        {"unshift(0)", method("unshift", {Real(0)}), "[1,2,3] TypeError", "[1,2,3] TypeError",
         "[1,2,3] TypeError"},
        {"splice(0, 1)", method("splice", {Real(0), Real(1)}), "[1,2,3] TypeError", "[2,3,3] TypeError", "[2,3]"},
        {"splice(1, 0, 9)", method("splice", {Real(1), Real(0), Real(9)}), "[1,2,3] TypeError",
         "[1,2,3] TypeError", "[1,2,3] TypeError"},
        {"length = 1", assign("length", 1), "[1,2,3] TypeError", "[1,2,3] TypeError", "[1]"},
        {"length = 5", assign("length", 5), "[1,2,3] TypeError", "[1,2,3,undefined,undefined]",
         "[1,2,3,undefined,undefined]"},
        {"defineProperty(a, 0)", define("0"), "[1,2,3] TypeError", "[9,2,3]", "[9,2,3]"},
        {"defineProperty(a, 3)", define("3"), "[1,2,3] TypeError", "[1,2,3] TypeError", "[1,2,3] TypeError"},
    };
    const TestValue object = Lookup("Object");
    for (const auto& c : cases)
        for (const auto& [lock, expected] : {std::pair{"freeze", c.frozen}, {"seal", c.sealed},
                                             {"preventExtensions", c.kept}}) {
            // Each pairing of lock and change gets its own array, as a lock cannot be undone and
            // most changes leave a mark.
            const TestValue array = ArrayOf({Real(1), Real(2), Real(3)});
            Call(object, lock, object, {array});
            std::string answer;
            // A change that throws never returns, so the answer stays empty and the expected text
            // begins with the array.
            const std::string thrown = FromAScript([&] { answer = c.run(array); });
            EXPECT_EQ(answer + Show(array) + thrown, expected) << lock << ", " << c.change;
        }

    // The three tests, and what the first element's descriptor says.
    for (const auto& [lock, answers] : {std::pair{"freeze", "frozen sealed fixed, read-only fixed"},
                                        {"seal", "sealed fixed, writable fixed"},
                                        {"preventExtensions", "fixed, writable configurable"},
                                        {"isExtensible", "writable configurable"}}) {
        const TestValue array = ArrayOf({Real(1), Real(2), Real(3)});
        // isExtensible is called here in the place of a lock. It only asks, so the last row shows
        // an array with no lock on it.
        Call(object, lock, object, {array});
        const TestValue descriptor = Call(object, "getOwnPropertyDescriptor", object, {array, Str("0")});
        // The parts are joined in a fixed order to match the table: a sealed array is not frozen,
        // cannot grow and has a writable but fixed element, which gives "sealed fixed, writable
        // fixed".
        std::string said;
        if (Show(Call(object, "isFrozen", object, {array})) == "true") said += "frozen ";
        if (Show(Call(object, "isSealed", object, {array})) == "true") said += "sealed ";
        if (Show(Call(object, "isExtensible", object, {array})) == "false") said += "fixed, ";
        said += Show(Get(descriptor, "writable")) == "true" ? "writable" : "read-only";
        said += Show(Get(descriptor, "configurable")) == "true" ? " configurable" : " fixed";
        EXPECT_EQ(said, answers) << lock;
    }
}

// Gives the same fraction for any pair, to show how sort treats a comparator result between 0 and
// 1.
void AlmostEqual(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*) { ScriptValue_SetReal(result, 0.9); }

// Reads the argument as a real without checking its kind, so it fits arrays of reals only.
void Double(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    ScriptValue_SetReal(result, args[0].real * 2);
}

// fmod keeps the sign of its first argument, so a negative odd number would give -1 and count as
// even. The tests pass positive numbers only.
void IsOdd(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    ScriptValue_SetBool(result, std::fmod(args[0].real, 2) == 1);
}

// For the reduce methods: the first argument is the running total and the second the element.
void Sum(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    ScriptValue_SetReal(result, args[0].real + args[1].real);
}

TEST_F(JSLibraryTest, ArrayCallbackMethods)
{
    const TestValue array = ArrayOf({Real(1), Real(2), Real(3)});
    // The sort changes the array itself, so the later calls see [2,1,3], and map gives [4,2,6] in
    // that order.
    EXPECT_EQ(Show(Method("Array", "sort", array, {Native(AlmostEqual)})), "[2,1,3]");
    EXPECT_EQ(Show(Method("Array", "map", array, {Native(Double)})), "[4,2,6]");
    EXPECT_EQ(Show(Method("Array", "filter", array, {Native(IsOdd)})), "[1,3]");
    EXPECT_EQ(Show(Method("Array", "every", array, {Native(IsOdd)})), "false");
    EXPECT_EQ(Show(Method("Array", "some", array, {Native(IsOdd)})), "true");
    EXPECT_EQ(Show(Method("Array", "reduce", array, {Native(Sum)})), "6");
    // The given start value is the first total, so 10 + 3 + 2 + 1 makes 16.
    EXPECT_EQ(Show(Method("Array", "reduceRight", array, {Native(Sum), Real(10)})), "16");
}

// Callbacks that shrink and grow the array under the method.
void EmptyTheArray(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // Cuts the array to nothing while the calling method is still working on it. The answers then
    // alternate between -1 and 1, which gives a sort no consistent order and counts as true for
    // every.
    const ScriptValue zero = JS_RealValue(0);
    JS_Put(g_array, &zero, "length", false);
    ScriptValue_SetReal(result, ++g_calls % 2 ? -1 : 1);
}

void PushTwo(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    g_calls++;
    // The elements and their count are fetched again for each push, because the one before has
    // changed the count and may have moved the storage.
    for (int32_t i = 0; i < 2; i++) JS_ArraySetElement(JS_ArrayElements(g_array), JS_ArrayElements(g_array)->m_slotCount, &args[0]);
    ScriptValue_SetBool(result, true);
}

void AlwaysBelow(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // Claims that the first argument is the smaller whatever the two are, so swapping them gives a
    // contradictory answer.
    g_calls++;
    ScriptValue_SetReal(result, -1);
}

TEST_F(JSLibraryTest, ALyingComparatorCostsNoMoreThanNLogNCalls)
{
    // 4096 is 2^12, so n log n is 4096 * 12, or 49152 calls. The bound allows eight times that,
    // 393216, which is still far below one call for each pair.
    std::vector<TestValue> values;
    for (int32_t i = 0; i < 4096; i++) values.push_back(Real(i));
    const TestValue array = ArrayOf(values);
    Method("Array", "sort", array, {Native(AlwaysBelow)});
    // Every element still there, once each; quadratic would be some 8 million calls.
    EXPECT_LT(g_calls, 4096 * 12 * 8);
    // No order can be expected from such a comparator, so a sorted copy is compared with 0 to
    // 4095. A lost or repeated element would shift the values after it.
    std::vector<double> seen;
    for (uint32_t i = 0; i < 4096; i++) seen.push_back(JS_ArrayElements(array.obj)->m_slots[i].real);
    std::sort(seen.begin(), seen.end());
    for (int32_t i = 0; i < 4096; i++) ASSERT_EQ(seen[i], i);
}

TEST_F(JSLibraryTest, CallbacksThatResizeTheArrayReadOnlyWhatIsThere)
{
    std::vector<TestValue> values;
    for (int32_t i = 0; i < 40; i++) values.push_back(Str(std::to_string(40 - i).c_str()));
    TestValue array = ArrayOf(values);
    // The callback reaches the array through g_array, which has to point at it before the method
    // starts. The same is done for each new array below.
    g_array = array.obj;
    Method("Array", "sort", array, {Native(EmptyTheArray)});
    // The array stays empty: the sort must not write its elements back over what the comparator
    // did.
    EXPECT_EQ(Show(array), "[]") << Thrown();
    g_calls = 0;

    array = ArrayOf({Real(1), Real(2), Real(3)});
    g_array = array.obj;
    Method("Array", "forEach", array, {Native(PushTwo)});
    // forEach goes by the length it found at the start. Its three calls add two elements each, so
    // the array ends with 3 + 6 = 9, and the new ones are not visited.
    EXPECT_EQ(g_calls, 3);
    EXPECT_EQ(JS_ArrayElements(array.obj)->m_slotCount, 9u);
    g_calls = 0;
    array = ArrayOf({Real(1), Real(2), Real(3)});
    g_array = array.obj;
    // The first call empties the array and answers -1, which counts as true, so no elements are
    // left to fail and every ends with true after that one call.
    EXPECT_EQ(Show(Method("Array", "every", array, {Native(EmptyTheArray)})), "true");
    EXPECT_EQ(g_calls, 1);
}

TEST_F(JSLibraryTest, ArrayRefusesWhatNoArrayHolds)
{
    // The array methods accept any object with a length. 4e9 still fits in 32 unsigned bits, so
    // the error comes from a limit on the size and not from a number that wrapped round.
    TestValue huge = PlainObject();
    huge.obj->AddRealProperty("length", 4e9, JS_ATTRIBUTES);
    for (const char* method : {"join", "reverse", "shift", "splice"}) {
        Method("Array", method, huge, {});
        EXPECT_EQ(Thrown(), "RangeError: NoMessage") << method;
    }
    // An array within itself joins there to nothing; arrays nested past the bound are
    // refused before the stack runs out.
    const TestValue itself = ArrayOf({Real(1)});
    JS_ArraySetElement(JS_ArrayElements(itself.obj), 1, &itself);
    // The inner copy of the array gives an empty text, which leaves the 1 and its comma.
    EXPECT_EQ(Show(Method("Array", "join", itself)), "1,");
    TestValue nested = ArrayOf({Real(1)});
    // Each round wraps the array in another, which makes 301 levels, none of them repeated, so the
    // check for an array within itself does not apply and only the depth limit can stop the join.
    for (int32_t depth = 0; depth < 300; depth++) nested = ArrayOf({nested});
    Method("Array", "join", nested);
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    // A long separator between many elements would make gigabytes.
    const TestValue many = ArrayOf(std::vector<TestValue>(80, MakeKind(VALUE_UNDEFINED)));
    // Undefined elements add no text, so the size comes from the separators alone: 79 of them,
    // each 1048576 characters long. The refusal is based on that total.
    Method("Array", "join", many, {Str(std::string(1 << 20, 'x').c_str())});
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
}

TEST_F(JSLibraryTest, BooleanConvertsAndWraps)
{
    const TestValue boolean = Lookup("Boolean");
    TestValue result;
    // Boolean called as a function converts: nothing gives false, and the text "0" gives true
    // because it is not empty.
    JS_CallIfFunctionObject(nullptr, &result, &boolean, 0, nullptr);
    EXPECT_EQ(Show(result), "false");
    TestValue zeroText = Str("0");
    JS_CallIfFunctionObject(nullptr, &result, &boolean, 1, &zeroText);
    EXPECT_EQ(Show(result), "true");
    // The constructor wraps the value in an object, and valueOf has to bring the inner false back
    // out.
    const TestValue wrapped = Construct("Boolean", {Bool(0)});
    EXPECT_EQ(Show(Method("Boolean", "valueOf", wrapped)), "false");
    EXPECT_EQ(Show(Method("Boolean", "toString", Prototype("Boolean"))), "false");
    TestValue pretender = PlainObject();
    // Only the class name is changed, so the object passes the class check but has no boolean
    // inside. toString then answers with a fallback text, while the Number object below fails the
    // class check and throws.
    pretender.obj->m_className = "Boolean";
    EXPECT_EQ(Show(Method("Boolean", "toString", pretender)), "unknown-bool");
    Method("Boolean", "toString", Number(1));
    EXPECT_EQ(Thrown(), "TypeError: Boolean.toString : object is not a Boolean");
}

TEST_F(JSLibraryTest, NumberText)
{
    struct Case {
        double x;
        const char* method;
        std::vector<TestValue> args;
        const char* text;
    };
    // The radix is used only when it is the sole argument, so 255 with 16 and 2 stays decimal.
    // 1.005 has no exact double and the nearest one lies just below it, so two decimals give 1.00.
    // From 1e21 on, toFixed switches to the exponent form.
    const Case cases[] = {
        {255, "toString", {Real(16)}, "ff"},
        {255, "toString", {Real(16), Real(2)}, "255"},
        {-255, "toString", {Real(16)}, "-ff"},
        {-0.5, "toString", {Real(2)}, "-0.1"},
        {0, "toString", {Real(2)}, "0"},
        {1.005, "toFixed", {Real(2)}, "1.00"},
        {1e21, "toFixed", {Real(2)}, "1e+21"},
        {1, "toExponential", {}, "1.00000e+00"},
        {12345, "toExponential", {Real(2)}, "1.23e+04"},
        {123, "toPrecision", {Real(5)}, "123.00"},
        {-1, "toPrecision", {Real(3)}, "-1.0"},
        {1.5, "toPrecision", {Real(5)}, "1.5"},
        {1, "toPrecision", {}, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(Method("Number", c.method, Number(c.x), c.args)), c.text) << c.method << " " << c.x << Thrown();

    // One half in base 3 is 0.111... without end, so the text runs until the digits stop being
    // produced: "0." and 1277 ones. The search starts at 2 to skip the "0." in front.
    const TestValue third = Method("Number", "toString", Number(0.5), {Real(3)});
    const std::string digits = ScriptValue_GetStringText(&third);
    EXPECT_EQ(digits.size(), 1279u);
    EXPECT_EQ(digits.find_first_not_of('1', 2), std::string::npos);
    // The fixed text has no length bound: the largest negative double in full.
    const TestValue longest = Method("Number", "toFixed", Number(-1.7976931348623157e308), {Real(20)});
    // A sign, 309 digits before the point, the point itself and 20 digits after it make 331.
    EXPECT_EQ(std::strlen(ScriptValue_GetStringText(&longest)), 331u);

    // Each bad argument is just outside its range: a precision of 0 and a radix of 37. A self that
    // is not a Number is refused with a TypeError instead.
    Method("Number", "toPrecision", Number(1), {Real(0)});
    EXPECT_EQ(Thrown(), "RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
    Method("Number", "toString", Number(5), {Real(37)});
    EXPECT_EQ(Thrown(), "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive.");
    Method("Number", "toFixed", PlainObject(), {Real(2)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");

    const TestValue number = Lookup("Number");
    const TestValue smallest = Get(number, "MIN_VALUE");
    // Compared by its bits, as the smallest positive double has the bit pattern of the integer 1.
    EXPECT_EQ(smallest.i64, 1);
    // The prototype is itself a Number object and holds 0.
    EXPECT_EQ(Show(Method("Number", "valueOf", Prototype("Number"))), "0");
    EXPECT_EQ(number.obj->m_prototype, g_JSObjectPrototype);
}

TEST_F(JSLibraryTest, MathFunctions)
{
    const TestValue math = Lookup("Math");
    const double inf = INFINITY;
    struct Case {
        const char* function;
        std::vector<double> args;
        double expected;
    };
    // With no arguments, max and min give the value that any number would replace. Between zeros
    // of opposite sign the first argument is kept. pow(1, inf) is NaN here, where the C function
    // gives 1, and a missing exponent also makes the result NaN.
    const Case cases[] = {
        {"max", {}, -inf},        {"min", {}, inf},           {"max", {1, NAN, 3}, NAN},
        {"max", {-0.0, 0}, -0.0}, {"min", {0, -0.0}, 0},      {"round", {2.5}, 3},
        {"round", {-2.5}, -3},    {"round", {-0.2}, 0},       {"round", {3e9}, 0},
        {"round", {NAN}, 0},      {"pow", {NAN, 0}, 1},       {"pow", {1, inf}, NAN},
        {"pow", {-8, 1.0 / 3}, NAN}, {"pow", {-2, 3}, -8},    {"pow", {-0.0, -3}, -inf},
        {"pow", {-inf, 3}, -inf}, {"pow", {-inf, 2}, inf},    {"pow", {-2, 1e10}, NAN},
        {"pow", {2}, NAN},        {"abs", {-0.0}, 0},         {"abs", {}, NAN},
        {"atan2", {1, 0}, std::atan2(1, 0)},
    };
    for (const Case& c : cases) {
        std::vector<TestValue> args;
        for (double x : c.args) args.push_back(Real(x));
        const TestValue result = Call(math, c.function, math, args);
        // The members below are read directly, so a result of another kind has to end the test
        // here.
        ASSERT_EQ(ScriptValue_Kind(&result), VALUE_REAL) << c.function;
        if (std::isnan(c.expected)) {
            // NaN is not equal to itself, so the bits are compared, which also pins down the one
            // pattern the library returns.
            EXPECT_EQ(result.i64, int64_t(0x7FFFFFFFFFFFFFFF)) << c.function;
        } else {
            EXPECT_EQ(result.real, c.expected) << c.function << " " << c.args.size();
            // -0.0 equals 0 in a comparison, so only the sign bit can tell the two apart.
            EXPECT_EQ(std::signbit(result.real), std::signbit(c.expected)) << c.function;
        }
    }
    EXPECT_EQ(Show(Get(math, "PI")), "3.1415926535897931");
    ScriptValue* pi = math.obj->FindProperty("PI");
    // No attribute is set, so PI is neither writable, enumerable nor configurable.
    EXPECT_EQ(pi->flags, 0u);

    // random draws from the shared generator, in turn with its other users.
    Random_SetSeed(1234);
    // The expected numbers are drawn first, and the seed is then set again to replay them. The
    // middle draw is made from C++ between two script calls, so it matches only if both take from
    // the same sequence and each script call uses up exactly one draw.
    const double first = Random_Real(32767.0), second = Random_Real(1.0), third = Random_Real(32767.0);
    Random_SetSeed(1234);
    EXPECT_EQ(Call(math, "random", math).real, first);
    EXPECT_EQ(Random_Real(1.0), second);
    EXPECT_EQ(Call(math, "random", math).real, third);
}

} // namespace js_library_test
