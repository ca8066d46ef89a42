// Function.prototype's toString, call, apply and bind, the default this, and the
// Function constructor, on a game with the object runtime on.
#include "Files/Javascript/JS_Classes.h"

#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Javascript/JS_Object.h"
#include "support/BytecodeFixture.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the last call of the recording native saw.
ZBObjectBase* g_self = nullptr;
// An argument that is not a real is recorded as -1, so the count and the positions stay right for
// any call.
std::vector<double> g_arguments;
// Stands in as the target of call, apply and bind. Its result is the argument count, so a test can
// also see that the target's result reaches the caller.
void Record(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    g_self = reinterpret_cast<ZBObjectBase*>(self);
    // Each call replaces the previous record, so an empty list after a call proves that it ran
    // without arguments.
    g_arguments.clear();
    for (int32_t i = 0; i < argc; i++) g_arguments.push_back(ScriptValue_Kind(&args[i]) == VALUE_REAL ? args[i].real : -1);
    ScriptValue_SetReal(result, argc);
}

class JSFunctionTest : public ObjectRuntimeBytecodeTest {
protected:
    // The recorded pointer and arguments outlive a test, so they are reset here; otherwise a test
    // could compare against an object of the previous one.
    void SetUp() override
    {
        ObjectRuntimeBytecodeTest::SetUp();
        g_self = nullptr;
        g_arguments.clear();
    }
    static TestValue Get(ZBObjectBase* object, const char* name)
    {
        TestValue value;
        JS_GetPropertyValue(object, &value, name);
        return value;
    }
    // The method of Function.prototype called on the function with the arguments.
    static TestValue Method(const char* name, const TestValue& function, std::vector<TestValue> args)
    {
        // The method is read from Function.prototype itself and not through the function. That
        // lets a test run it on a plain object, which does not inherit it.
        TestValue method = Get(g_JSFunctionPrototype, name), result;
        JS_CallIfFunctionObject(function.obj, &result, &method, int32_t(args.size()), args.data());
        return result;
    }
    // Takes the pending exception, so the next check starts without one. It returns only the
    // message, without the error's name, and an empty text when nothing was thrown.
    static std::string Thrown()
    {
        if (!JS_ExceptionPending()) return "";
        TestValue thrown;
        JS_TakeException(&thrown);
        const TestValue message = Get(thrown.obj, "message");
        return ScriptValue_GetStringText(&message);
    }
    // The length is only what the function object declares; Record accepts any number of
    // arguments. bind computes its own length from it.
    static TestValue Recorder(int32_t length)
    {
        TestValue function;
        JS_NewNativeFunction(&function, Record, length);
        return function;
    }
};

TEST_F(JSFunctionTest, ToStringNamesTheScriptOrTheNativeEntry)
{
    AddScript("foo", "exit.i");
    LoadFile();
    TestValue script;
    JS_NewScriptFunction(&script, Script_GetByIndex(Script_FindByName("foo")), false);
    EXPECT_EQ(Describe(Method("toString", script, {})), "string function foo() {}");
    const TestValue text = Method("toString", Recorder(0), {});
    const std::string native = ScriptValue_GetStringText(&text);
    // A native has no name to show, so its text holds 16 hexadecimal digits between "function "
    // and "() {}".
    ASSERT_EQ(native.size(), std::string("function () {}").size() + 16) << native;
    // "function " is 9 characters long, so the digits fill positions 9 to 24 and the first other
    // character is at 25. The letters must be upper case.
    EXPECT_EQ(native.find_first_not_of("0123456789ABCDEF", 9), 9u + 16) << native;
    TestValue plain;
    JS_NewPlainObject(&plain);
    Method("toString", plain, {});
    EXPECT_EQ(Thrown(), "NoMessage");
    TestValue prototype = MakeKind(VALUE_OBJECT);
    prototype.obj = g_JSFunctionPrototype;
    Method("toString", prototype, {});
    EXPECT_EQ(Thrown(), "NoMessage") << "Function.prototype's class is its own";
}

TEST_F(JSFunctionTest, CallAndApplyGiveTheDefaultThisAndTheirArguments)
{
    LoadFile();
    TestValue recorder = Recorder(0);
    // With no arguments at all, this falls back to the global object, as it does for an undefined
    // this in the next call.
    Method("call", recorder, {});
    EXPECT_EQ(g_self, static_cast<ZBObjectBase*>(g_pGlobal));
    Method("call", recorder, {MakeKind(VALUE_UNDEFINED), Real(4), Real(5)});
    EXPECT_EQ(g_self, static_cast<ZBObjectBase*>(g_pGlobal));
    EXPECT_EQ(g_arguments, (std::vector<double>{4, 5}));
    // A primitive this is wrapped as by ToObject: the 5 arrives as a Number object.
    Method("call", recorder, {Real(5)});
    // The class name is read through g_self next, so a null pointer has to stop the test here.
    ASSERT_NE(g_self, nullptr);
    EXPECT_STREQ(g_self->m_className, "Number");

    TestValue list, two[2] = {Real(1), Real(2)};
    F_Intrinsic_NewArray(&list, nullptr, nullptr, 2, two);
    // The list's elements become separate arguments: Record counts 2, not one array.
    EXPECT_EQ(Describe(Method("apply", recorder, {MakeKind(VALUE_NULL), list})), "real 2");
    EXPECT_EQ(g_arguments, (std::vector<double>{1, 2}));
    // A missing list means no arguments and is no error, unlike the number 3 given as a list
    // further down.
    Method("apply", recorder, {});
    EXPECT_TRUE(g_arguments.empty());
    EXPECT_EQ(g_self, static_cast<ZBObjectBase*>(g_pGlobal));
    Method("apply", recorder, {MakeKind(VALUE_NULL), Real(3)});
    EXPECT_EQ(Thrown(), "Second argument to Function.prototype.apply is not an object");
    // A count from a script is bounded.
    TestValue huge;
    JS_NewPlainObject(&huge);
    TestValue length = Real(1e9);
    huge.obj->AddValueProperty("length", &length, JS_ATTRIBUTES);
    // The object claims 1e9 elements and has none. The length is refused before that many
    // arguments are built.
    Method("apply", recorder, {MakeKind(VALUE_NULL), huge});
    EXPECT_EQ(Thrown(), "NoMessage");
    TestValue plain;
    JS_NewPlainObject(&plain);
    Method("call", plain, {});
    EXPECT_EQ(Thrown(), "Using Function.prototype.call on a non-callable object");
}

TEST_F(JSFunctionTest, BindShortensTheLengthAndCallsTheTargetWithItsThisAndArguments)
{
    LoadFile();
    TestValue target = Recorder(3), self;
    JS_NewPlainObject(&self);
    TestValue bound = Method("bind", target, {self, Real(7)});
    ASSERT_TRUE(JS_IsFunctionObject(bound.obj));
    // The first argument of bind is the this and does not count: of the target's length 3, only
    // the bound 7 is taken off, which leaves 2.
    EXPECT_EQ(Describe(Get(bound.obj, "length")), "real 2");
    TestValue result, eight = Real(8);
    // The call passes no this, yet the target sees the bound one. The bound 7 comes before the
    // call's own 8.
    JS_CallFunctionObject(nullptr, &result, static_cast<CScriptRef*>(bound.obj), 1, &eight);
    EXPECT_EQ(g_self, self.obj);
    EXPECT_EQ(g_arguments, (std::vector<double>{7, 8}));
    // Bound again: the first this stays, the arguments add up.
    TestValue again = Method("bind", bound, {MakeKind(VALUE_NULL), Real(9)});
    JS_CallFunctionObject(nullptr, &result, static_cast<CScriptRef*>(again.obj), 0, nullptr);
    EXPECT_EQ(g_self, self.obj);
    EXPECT_EQ(g_arguments, (std::vector<double>{7, 9}));
    // Each binding shortens the length it finds: 3 - 1 = 2 for the first, 2 - 1 = 1 for the
    // second.
    EXPECT_EQ(Describe(Get(again.obj, "length")), "real 1");

    TestValue many = Method("bind", target, {self, Real(1), Real(2), Real(3), Real(4), Real(5)});
    // Five bound arguments against a length of 3 would give -2; the length stops at 0.
    EXPECT_EQ(Describe(Get(many.obj, "length")), "real 0");
    // Reading "caller" on a bound function throws, so the value returned by Get is not used.
    Get(many.obj, "caller");
    EXPECT_EQ(Thrown(), "NoMessage");
}

TEST_F(JSFunctionTest, TheFunctionConstructorGivesNothing)
{
    LoadFile();
    TestValue constructor = MakeKind(VALUE_UNSET);
    JS_GetProperty(g_pGlobal, &constructor, "Function");
    ASSERT_TRUE(JS_IsFunctionObject(constructor.obj));
    // The links run both ways: the constructor's slot leads to Function.prototype, whose
    // "constructor" leads back.
    EXPECT_EQ(JS_InternalObject(constructor.obj, JS_SLOT_CONSTRUCTOR_PROTOTYPE), g_JSFunctionPrototype);
    EXPECT_EQ(Get(g_JSFunctionPrototype, "constructor").obj, constructor.obj);
    TestValue called;
    JS_CallFunctionObject(nullptr, &called, static_cast<CScriptRef*>(constructor.obj), 0, nullptr);
    EXPECT_EQ(ScriptValue_Kind(&called), VALUE_UNDEFINED);
    TestValue made;
    // The constructor is itself the first argument of the new intrinsic. With or without new the
    // result is undefined, and no function is made.
    F_Intrinsic_New(&made, nullptr, nullptr, 1, &constructor);
    EXPECT_EQ(ScriptValue_Kind(&made), VALUE_UNDEFINED);
    EXPECT_EQ(g_JSFunctionPrototype->m_prototype, g_JSObjectPrototype);
}

} // namespace
