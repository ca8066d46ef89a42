// Objects of the object runtime: the define, delete and write rules through the hooks,
// property descriptors, accessors over natives and built-in variables, and reads that
// never give a name an id.
#include "Files/Javascript/JS_Object.h"

#include "Files/Javascript/JS_Array.h"
#include "support/JSObjects.h"

#include <string>

namespace {
using JSObjectRules = JSObjectTest;

std::vector<std::string> g_accessorCalls;
ZBObjectBase* g_accessorSelf = nullptr;

void GetSeven(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    g_accessorCalls.push_back("get");
    g_accessorSelf = reinterpret_cast<ZBObjectBase*>(self);
    ScriptValue_SetReal(result, 7);
}
void SetRecorded(ScriptValue*, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    g_accessorCalls.push_back("set " + JSObjectTest::Describe(argc > 0 ? args[0] : ScriptValue{}));
    g_accessorSelf = reinterpret_cast<ZBObjectBase*>(self);
}
void NeverCalled(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { g_accessorCalls.push_back("called"); }

int32_t g_variableIndex = -1;
double g_variableValue = 0;
bool VariableGet(CInstance*, int32_t index, ScriptValue* out)
{
    g_variableIndex = index;
    ScriptValue_SetReal(out, g_variableValue);
    return true;
}
bool VariableSet(CInstance*, int32_t, const ScriptValue* value)
{
    g_variableValue = value->real;
    return true;
}

// The attribute bits the object's own property has, or -1 when it has none.
int32_t Bits(ZBObjectBase* object, const char* name)
{
    TestValue own;
    JS_GetPropertyFromClass(object, &own, name);
    return ScriptValue_Kind(&own) == VALUE_UNSET ? -1 : int32_t(own.flags & JS_ATTRIBUTES);
}

TEST_F(JSObjectRules, DefinitionsFollowTheAttributeRules)
{
    ZBObjectBase* o = Plain();
    Define(o, "undef", MakeKind(VALUE_UNDEFINED), 0);
    Define(o, "fixedBool", Bool(1), 0);
    Define(o, "hidden", Real(1), 0);
    Define(o, "shown", Real(1), JS_ENUMERABLE);
    Define(o, "open", Real(1), JS_ATTRIBUTES);
    struct {
        const char* name;
        TestValue value;
        uint32_t attributes;
        int32_t result; // without throw; under throw a refusal is 2
        int32_t bitsAfter;
        const char* valueAfter;
    } cases[] = {
        // An own undefined value counts as absent: replaced whatever its attributes.
        {"undef", Real(4), 0, 1, 0, "4"},
        // Bools never pass the same-value test: no redefinition, even with the same value.
        {"fixedBool", Bool(1), 0, 0, 0, "true"},
        {"hidden", Real(1), JS_ENUMERABLE, 0, 0, "1"},
        {"hidden", Real(1), JS_CONFIGURABLE, 0, 0, "1"},
        {"hidden", Real(2), 0, 0, 0, "1"},
        {"hidden", Real(1), 0, 1, 0, "1"},
        // Clearing enumerable on a fixed property is allowed: it ends with the new bits.
        {"shown", Real(1), 0, 1, 0, "1"},
        {"open", Str("x"), JS_WRITABLE, 1, JS_WRITABLE, "'x'"},
    };
    for (auto& c : cases) {
        TestValue descriptor = With(c.value, c.attributes);
        EXPECT_EQ(JS_DefineOwnProperty(o, c.name, &descriptor, false), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(JS_DefineOwnProperty(o, c.name, &descriptor, true), 2) << c.name;
        }
        EXPECT_EQ(Bits(o, c.name), c.bitsAfter) << c.name;
        EXPECT_EQ(Read(o, c.name), c.valueAfter) << c.name;
    }
    // An empty descriptor changes nothing and succeeds.
    TestValue empty = MakeKind(VALUE_UNSET);
    EXPECT_EQ(JS_DefineOwnProperty(o, "hidden", &empty, true), 1);
    EXPECT_EQ(Read(o, "hidden"), "1");
    o->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    EXPECT_EQ(Define(o, "added", Real(1), JS_ATTRIBUTES), 0);
    EXPECT_EQ(Read(o, "added"), "unset");
}

TEST_F(JSObjectRules, AnAccessorRedefinedWithAnAccessor)
{
    TestValue get = Native(GetSeven), set = Native(SetRecorded), other = Native(NeverCalled);
    ZBObjectBase* o = Plain();
    Define(o, "both", Accessor(get, set), JS_CONFIGURABLE);
    // Configurable: the new getter replaces the old, the setter it does not name stays.
    EXPECT_EQ(Define(o, "both", Accessor(other, MakeKind(VALUE_UNDEFINED)), JS_CONFIGURABLE), 1);
    g_accessorCalls.clear();
    EXPECT_EQ(Read(o, "both"), "undefined");
    TestValue v = Real(3);
    JS_Put(o, &v, "both", true);
    EXPECT_EQ(g_accessorCalls, (std::vector<std::string>{"called", "set 3"}));

    Define(o, "fixed", Accessor(get, set), 0);
    TestValue different = With(Accessor(other, MakeKind(VALUE_UNDEFINED)), 0);
    EXPECT_EQ(JS_DefineOwnProperty(o, "fixed", &different, false), 0);
    EXPECT_EQ(JS_DefineOwnProperty(o, "fixed", &different, true), 2);
    EXPECT_EQ(Define(o, "fixed", Accessor(get, MakeKind(VALUE_UNDEFINED)), 0), 1) << "the getter it already has";
    EXPECT_EQ(Read(o, "fixed"), "7");
}

TEST_F(JSObjectRules, DeletesOfPropertiesAndElements)
{
    TestValue array;
    JS_NewArrayObject(&array, 8);
    ZBObjectBase* elements = JS_ArrayElements(array.obj);
    for (uint32_t i = 0; i < 2; i++) JS_ArraySetElement(elements, i, P(Real(10 + i)));
    // Defined past the Array hook: its define path takes the empty name as element 0.
    TestValue named = With(Str("named"), JS_ATTRIBUTES);
    JS_DefaultDefineOwnProperty(array.obj, "", &named, false);
    struct {
        const char* name;
        bool deleted;
    } cases[] = {{"3", false}, {"1", true}, {"x", true}, {"", true}};
    for (auto& c : cases) {
        TestValue answer;
        JS_DeleteProperty(array.obj, &answer, c.name, false);
        EXPECT_EQ(answer.real != 0, c.deleted) << c.name;
    }
    EXPECT_EQ(Read(array.obj, "length"), "2");
    EXPECT_EQ(Read(array.obj, "1"), "undefined");
    // The empty name reads element 0; its delete took the named property.
    EXPECT_EQ(Read(array.obj, ""), "10");
    TestValue own;
    JS_DefaultGetOwnProperty(array.obj, &own, "");
    EXPECT_EQ(Describe(own), "unset");

    ZBObjectBase* o = Plain();
    Define(o, "fixed", Real(1), 0);
    TestValue answer;
    JS_DeleteProperty(o, &answer, "fixed", false);
    EXPECT_EQ(answer.real, 0.0);
    EXPECT_EQ(Thrown(), "");
    JS_DeleteProperty(o, &answer, "fixed", true);
    EXPECT_EQ(Thrown(), "TypeError: Trying to delete a non-configurable variable in a strict mode script.");
    EXPECT_EQ(Read(o, "fixed"), "1");
}

TEST_F(JSObjectRules, AssignmentsKeepOrGiveAttributes)
{
    ZBObjectBase* prototype = Plain();
    ZBObjectBase* o = Plain();
    o->m_prototype = prototype;
    Define(o, "method", Real(1), JS_METHOD_ATTRIBUTES);
    Define(prototype, "readOnly", Real(1), JS_ENUMERABLE);
    TestValue get = Native(GetSeven), set = Native(SetRecorded);
    Define(prototype, "viaSetter", Accessor(get, set), JS_ATTRIBUTES);
    Define(prototype, "getterOnly", Accessor(get, MakeKind(VALUE_UNDEFINED)), JS_ATTRIBUTES);

    TestValue v = Real(5);
    EXPECT_EQ(JS_Put(o, &v, "fresh", true), 1);
    EXPECT_EQ(Bits(o, "fresh"), int32_t(JS_ATTRIBUTES));
    EXPECT_EQ(JS_Put(o, &v, "method", true), 1);
    EXPECT_EQ(Bits(o, "method"), int32_t(JS_METHOD_ATTRIBUTES)) << "an overwritten method stays hidden";
    EXPECT_EQ(Read(o, "method"), "5");

    // An inherited setter runs with the object as self; no own property appears.
    g_accessorCalls.clear();
    EXPECT_EQ(JS_Put(o, &v, "viaSetter", true), 1);
    EXPECT_EQ(g_accessorCalls, std::vector<std::string>{"set 5"});
    EXPECT_EQ(g_accessorSelf, o);
    EXPECT_EQ(Bits(o, "viaSetter"), -1);

    // An inherited read-only property is refused: TypeError under the throw flag.
    EXPECT_EQ(JS_Put(o, &v, "readOnly", false), 0);
    EXPECT_EQ(Thrown(), "");
    EXPECT_EQ(JS_Put(o, &v, "readOnly", true), 0);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    EXPECT_EQ(Bits(o, "readOnly"), -1);

    // Under an inherited accessor the answer is the extensible bit, setter or none.
    EXPECT_TRUE(JS_CanPut(o, "getterOnly"));
    o->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    EXPECT_FALSE(JS_CanPut(o, "getterOnly"));
    EXPECT_FALSE(JS_CanPut(o, "viaSetter"));
    EXPECT_EQ(JS_Put(o, &v, "other", false), 0);
    EXPECT_EQ(Read(o, "other"), "unset");
    EXPECT_TRUE(JS_CanPut(o, "method")) << "an own writable property";
}

TEST_F(JSObjectRules, ArrayAssignmentsTakeTheirElementAndLengthPaths)
{
    TestValue array;
    JS_NewArrayObject(&array, 4);
    TestValue v = Str("zero");
    EXPECT_EQ(JS_Put(array.obj, &v, "0", true), 1);
    EXPECT_EQ(Read(array.obj, "length"), "1");
    EXPECT_EQ(Bits(array.obj, "0"), int32_t(JS_ATTRIBUTES));
    TestValue length = Real(3);
    JS_Put(array.obj, &length, "length", true);
    EXPECT_EQ(Read(array.obj, "length"), "3");
    EXPECT_EQ(Bits(array.obj, "length"), int32_t(JS_METHOD_ATTRIBUTES)) << "still the accessor";
    EXPECT_EQ(Read(array.obj, "0"), "'zero'");
}

TEST_F(JSObjectRules, PropertyDescriptorsBothWays)
{
    TestValue get = Native(GetSeven);
    TestValue accessorDescriptor, dataDescriptor;
    JS_FromPropertyDescriptor(&accessorDescriptor, P(With(Accessor(get, MakeKind(VALUE_UNDEFINED)), JS_CONFIGURABLE)));
    EXPECT_EQ(Read(accessorDescriptor.obj, "get"), "object");
    EXPECT_EQ(Read(accessorDescriptor.obj, "set"), "undefined");
    EXPECT_EQ(Read(accessorDescriptor.obj, "value"), "unset");
    EXPECT_EQ(Read(accessorDescriptor.obj, "configurable"), "true");
    EXPECT_EQ(Read(accessorDescriptor.obj, "enumerable"), "false");
    JS_FromPropertyDescriptor(&dataDescriptor, P(With(Str("v"), JS_WRITABLE | JS_ENUMERABLE)));
    EXPECT_EQ(Read(dataDescriptor.obj, "value"), "'v'");
    EXPECT_EQ(Read(dataDescriptor.obj, "writable"), "true");
    EXPECT_EQ(Read(dataDescriptor.obj, "configurable"), "false");
    TestValue none;
    JS_FromPropertyDescriptor(&none, P(MakeKind(VALUE_UNSET)));
    EXPECT_EQ(Describe(none), "undefined");

    // Back again: a data descriptor takes the bits its fields ask for.
    TestValue data;
    ASSERT_EQ(JS_ToPropertyDescriptor(&data, &dataDescriptor), 0);
    EXPECT_EQ(Describe(data), "'v'");
    EXPECT_EQ(data.flags, uint32_t(JS_WRITABLE | JS_ENUMERABLE));

    struct {
        std::vector<std::pair<const char*, TestValue>> fields;
        int32_t result;
    } cases[] = {
        {{{"get", Real(5)}}, 1},
        {{{"value", Real(1)}, {"get", get}}, 1},
        {{{"writable", Bool(1)}, {"set", get}}, 1},
        {{{"get", MakeKind(VALUE_UNDEFINED)}}, 0},
        {{{"get", get}, {"enumerable", Real(1)}}, 0},
    };
    for (auto& c : cases) {
        ZBObjectBase* fields = Plain();
        for (auto& field : c.fields) Define(fields, field.first, field.second, JS_ATTRIBUTES);
        TestValue descriptor;
        EXPECT_EQ(JS_ToPropertyDescriptor(&descriptor, P(ValueOf(fields))), c.result) << c.fields[0].first;
    }
    TestValue descriptor;
    EXPECT_EQ(JS_ToPropertyDescriptor(&descriptor, P(Real(1))), 1) << "no object";

    // A getter field of undefined makes an accessor without a function: it reads undefined.
    ZBObjectBase* fields = Plain();
    Define(fields, "get", MakeKind(VALUE_UNDEFINED), JS_ATTRIBUTES);
    ASSERT_EQ(JS_ToPropertyDescriptor(&descriptor, P(ValueOf(fields))), 0);
    ASSERT_TRUE(JS_IsAccessorValue(&descriptor));
    ZBObjectBase* o = Plain();
    EXPECT_EQ(JS_DefineOwnProperty(o, "p", &descriptor, true), 1);
    EXPECT_EQ(Read(o, "p"), "undefined");
}

TEST_F(JSObjectRules, AccessorsOverNativesAndBuiltinVariables)
{
    ZBObjectBase* o = Plain();
    Define(o, "speed", ValueOf(JS_CreateAccessor(VariableGet, nullptr)), JS_METHOD_ATTRIBUTES);
    g_variableValue = 4;
    g_variableIndex = -1;
    EXPECT_EQ(Read(o, "speed"), "4");
    EXPECT_EQ(g_variableIndex, 0);
    // No setter: the write is refused and the variable keeps its value.
    TestValue nine = Real(9);
    EXPECT_EQ(JS_Put(o, &nine, "speed", false), 0);
    EXPECT_EQ(g_variableValue, 4.0);

    ZBObjectBase* both = JS_CreateAccessor(VariableGet, VariableSet);
    Define(o, "both", ValueOf(both), JS_METHOD_ATTRIBUTES);
    JS_Put(o, &nine, "both", true);
    EXPECT_EQ(g_variableValue, 9.0);
    auto function = [](ZBObjectBase* accessor, int32_t which) { return JS_FindOwnSlot(accessor, which)->obj; };
    EXPECT_EQ(Read(function(both, JS_ACCESSOR_GETTER), "length"), "0");
    EXPECT_EQ(Read(function(both, JS_ACCESSOR_SETTER), "length"), "1");
    ZBObjectBase* natives = JS_CreateFunctionAccessor(GetSeven, SetRecorded);
    EXPECT_EQ(Read(function(natives, JS_ACCESSOR_GETTER), "length"), "0");
    EXPECT_EQ(Read(function(natives, JS_ACCESSOR_SETTER), "length"), "0");

    // new on a built-in variable's function makes a plain object; the pointer is not called.
    auto* getter = static_cast<CScriptRef*>(function(both, JS_ACCESSOR_GETTER));
    ASSERT_NE(getter->m_construct, nullptr);
    g_variableIndex = -1;
    TestValue made;
    getter->m_construct(&made, reinterpret_cast<CInstance*>(getter), nullptr, 0, nullptr);
    ASSERT_EQ(ScriptValue_Kind(&made), VALUE_OBJECT);
    EXPECT_STREQ(made.obj->m_className, "Object");
    EXPECT_EQ(g_variableIndex, -1);
}

TEST_F(JSObjectRules, ReadsNeverGiveANameAnId)
{
    ZBObjectBase* o = Plain();
    ZBObjectBase* prototype = Plain();
    o->m_prototype = prototype;
    const int32_t names = Variable_InstanceNameCount();
    char name[32];
    for (int i = 0; i < 100000; i++) {
        std::snprintf(name, sizeof name, "never%d", i);
        TestValue out;
        JS_GetPropertyValue(o, &out, name);
        ASSERT_EQ(ScriptValue_Kind(&out), VALUE_UNSET);
    }
    for (int i = 0; i < 100000; i += 997) {
        std::snprintf(name, sizeof name, "never%d", i);
        ASSERT_EQ(Variable_FindSlotIdForName(o, name), -1) << name;
    }
    EXPECT_EQ(Variable_InstanceNameCount(), names);
    EXPECT_TRUE(JS_CanPut(o, "never5"));
    EXPECT_EQ(Variable_FindSlotIdForName(o, "never5"), -1) << "asking whether it may be written neither";
    TestValue v = Real(1);
    JS_Put(o, &v, "never5", true);
    EXPECT_GE(Variable_FindSlotIdForName(o, "never5"), 0) << "a write does";
}

// A read along the prototype chain answers at each object as that object's hook does, the
// default one answered without its call: own properties, deleted ones that leave the read
// to the prototype, attributes as stored, accessors, an Array's elements and length, and
// objects of the variable layer, which have no hook.
TEST_F(JSObjectRules, ReadsAlongTheChainAnswerAsEachObjectsHook)
{
    ZBObjectBase* base = Plain();
    Define(base, "shared", Real(2), JS_ENUMERABLE);
    Define(base, "gone", Real(3), JS_ATTRIBUTES);
    Define(base, "got", Accessor(Native(GetSeven), MakeKind(VALUE_UNDEFINED)), JS_CONFIGURABLE);
    ZBObjectBase* middle = Plain();
    middle->m_prototype = base;
    Define(middle, "own", Str("mine"), JS_WRITABLE);
    Define(middle, "gone", Real(4), JS_ATTRIBUTES);
    TestValue answer;
    JS_DeleteProperty(middle, &answer, "gone", false);
    TestValue array;
    JS_NewArrayObject(&array, 2);
    JS_ArraySetElement(JS_ArrayElements(array.obj), 0, P(Real(9)));
    ZBObjectBase* onArray = Plain();
    onArray->m_prototype = array.obj;
    ZBObjectBase* bare = GC_AllocObject(0, VALUE_UNSET, false);
    *bare->GetOrAddProperty("own") = Real(5);
    bare->m_prototype = middle;
    for (ZBObjectBase* from : {middle, onArray, bare}) {
        for (const char* name : {"own", "shared", "gone", "got", "0", "length", "none"}) {
            SCOPED_TRACE(name);
            TestValue read, expected;
            JS_GetProperty(from, &read, name);
            // Each level that finds nothing leaves an unset value, which holds nothing to release.
            for (ZBObjectBase* o = from; o; o = o->m_prototype) {
                JS_GetPropertyFromClass(o, &expected, name);
                if (ScriptValue_Kind(&expected) != VALUE_UNSET) break;
            }
            EXPECT_EQ(Describe(read), Describe(expected));
            EXPECT_EQ(read.flags, expected.flags);
        }
    }
    EXPECT_EQ(Read(bare, "gone"), "3");
    EXPECT_EQ(Read(bare, "got"), "7");
    EXPECT_EQ(Read(onArray, "0"), "9");
}

TEST_F(JSObjectRules, ObjectsWithoutHooksKeepNoAttributes)
{
    // The variable layer's objects: a slot written with flags 0 is still writable.
    ZBObjectBase* instance = GC_AllocObject(0, VALUE_UNSET, false);
    ScriptValue* slot = instance->GetOrAddProperty("hp");
    *slot = Real(10);
    slot->flags = 0;
    EXPECT_EQ(Read(instance, "hp"), "10");
    EXPECT_EQ(Bits(instance, "hp"), int32_t(JS_ATTRIBUTES));
    TestValue v = Real(3);
    EXPECT_EQ(JS_Put(instance, &v, "hp", true), 1);
    EXPECT_EQ(Read(instance, "hp"), "3");
    TestValue answer;
    JS_DeleteProperty(instance, &answer, "hp", true);
    EXPECT_EQ(answer.real, 1.0);
    EXPECT_EQ(Read(instance, "hp"), "unset");
}

TEST_F(JSObjectRules, ArgumentsElementsAreReadAndWrittenAsCopies)
{
    // An Arguments object as a call makes one: two arguments, elements in a slot map.
    ZBObjectBase* arguments = Plain();
    arguments->m_className = "Arguments";
    arguments->m_getOwnProperty = JS_ArgumentsGetOwnProperty;
    ZBObjectBase* elements = GC_AllocObject(2, VALUE_UNDEFINED, false);
    JS_StoreValue(elements, elements->GetVariableSlot(0), P(Str("first")), JS_ATTRIBUTES);
    JS_StoreValue(elements, elements->GetVariableSlot(1), P(Real(2)), JS_ATTRIBUTES);
    JS_SetInternalObject(arguments, JS_SLOT_ELEMENTS, elements, 0);

    EXPECT_EQ(Read(arguments, "0"), "'first'");
    EXPECT_EQ(Read(arguments, ""), "'first'") << "the empty name is element 0";
    EXPECT_EQ(Read(arguments, "2"), "unset") << "past the arguments";
    TestValue v = Str("second");
    EXPECT_EQ(JS_Put(arguments, &v, "1", true), 1);
    EXPECT_EQ(Describe(*elements->GetVariableSlot(1)), "'second'");
    EXPECT_EQ(JS_Put(arguments, &v, "2", true), 1);
    EXPECT_EQ(elements->m_slotCount, 2u) << "a name past the arguments is a property";
    EXPECT_EQ(Read(arguments, "2"), "'second'");
    TestValue answer;
    JS_DeleteProperty(arguments, &answer, "0", false);
    EXPECT_EQ(answer.real, 1.0);
    EXPECT_EQ(Read(arguments, "0"), "undefined");
}
} // namespace
