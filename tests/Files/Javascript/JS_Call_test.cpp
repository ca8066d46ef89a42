// Calls of function objects on a game with the object runtime on: scripts with their
// padding, Arguments objects and bound this, getters and setters, the default construct
// and instanceof, method values of scripts and builtins, script_execute, and the locals a
// function made in a call keeps.
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Javascript/JS_Object.h"
#include "support/BytecodeFixture.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs scripts assembled from text on a game with the object runtime. A test adds all its code
// first, then calls LoadFile, and only then looks functions up or calls them, since Function finds
// a script by its name in the loaded game.
class JSCallTest : public ObjectRuntimeBytecodeTest {
protected:
    // A new function object for the script of the name.
    static TestValue Function(const char* name)
    {
        TestValue function;
        JS_NewScriptFunction(&function, Script_GetByIndex(Script_FindByName(name)), false);
        return function;
    }
    // The cast checks nothing, so the value must already be known to hold a function object.
    static CScriptRef* Ref(const ScriptValue& function) { return static_cast<CScriptRef*>(function.obj); }
    static TestValue GlobalValue(const char* name)
    {
        // Global gives a description as text; this gives the value itself, so that a test can
        // compare which object a script saw.
        TestValue value;
        Variable_GetGlobal(Variable_FindIdForName(name, 0), ARRAY_NO_INDEX, &value);
        return value;
    }
    // The pending exception's name and message, taken.
    static std::string Thrown()
    {
        // An empty text means that nothing was pending. Otherwise the thrown value is read as an
        // object with a name and a message.
        if (!JS_ExceptionPending()) return "";
        TestValue thrown;
        JS_TakeException(&thrown);
        TestValue name, message;
        JS_GetProperty(thrown.obj, &name, "name");
        JS_GetProperty(thrown.obj, &message, "message");
        return std::string(ScriptValue_GetStringText(&name)) + ": " + ScriptValue_GetStringText(&message);
    }
};

// Code flag bit 0: the code has an Arguments object, in the call's local slot 0 (the
// first local the file names; "arguments" itself is a name of the instance scope).
constexpr uint16_t kUsesArguments = 1 << 13;

TEST_F(JSCallTest, AShortCallIsPaddedToTheLengthAndItsArgumentsObjectCountsWhatCame)
{
    // The last argument packs the declared length of 3 into the low bits and the Arguments flag
    // into bit 13. The script reads arguments 1 and 2, which a call with one value does not bring.
    AddScript("scrThree", R"(
        push.l.v $theArguments$
        pop.v.v global.$args$
        push.b.v $argument1$
        call.i @@typeof@@ 1
        pop.v.v global.$second$
        push.b.v $argument2$
        call.i @@typeof@@ 1
        pop.v.v global.$third$
        exit.i
    )", 3 | kUsesArguments);
    LoadFile();
    TestValue function = Function("scrThree"), one = Real(1), result;
    EXPECT_EQ(JS_CallFunctionObject(nullptr, &result, Ref(function), 1, &one), 0);
    EXPECT_EQ(Global("second"), "string undefined");
    EXPECT_EQ(Global("third"), "string undefined");
    TestValue arguments = GlobalValue("args");
    ASSERT_EQ(ScriptValue_Kind(&arguments), VALUE_OBJECT);
    EXPECT_STREQ(arguments.obj->m_className, "Arguments");
    TestValue length, callee;
    JS_GetProperty(arguments.obj, &length, "length");
    EXPECT_EQ(length.real, 1.0);
    // "length" counts the 1 argument that came, while the element store has all 3 slots, the last
    // two padded with undefined.
    ZBObjectBase* elements = JS_InternalObject(arguments.obj, JS_SLOT_ELEMENTS);
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(elements->m_slotCount, 3u);
    EXPECT_EQ(elements->m_slots[0].real, 1.0);
    EXPECT_EQ(ScriptValue_Kind(&elements->m_slots[2]), VALUE_UNDEFINED);
    JS_GetProperty(arguments.obj, &callee, "callee");
    EXPECT_EQ(callee.obj, function.obj);
    // The message is evaluated only when the check fails, so s_errors[0] is not read from an empty
    // list.
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

TEST_F(JSCallTest, ABoundThisReplacesTheSelfACallerPasses)
{
    AddScript("scrThis", "call.i @@This@@ 0\npop.v.v global.$seen$\nexit.i");
    LoadFile();
    TestValue function = Function("scrThis"), bound, other, result;
    JS_NewPlainObject(&bound);
    JS_NewPlainObject(&other);
    JS_CallFunctionObject(other.obj, &result, Ref(function), 0, nullptr);
    EXPECT_EQ(GlobalValue("seen").obj, other.obj);
    // The same function object is called again with the same self, so the bound value is the only
    // difference between the two calls, and it has to win over other.
    Op_AssignValue(&Ref(function)->m_boundThis, &bound);
    JS_CallFunctionObject(other.obj, &result, Ref(function), 0, nullptr);
    EXPECT_EQ(GlobalValue("seen").obj, bound.obj);
}

TEST_F(JSCallTest, NewAndInstanceofFollowTheConstructorPrototypeSlot)
{
    AddScript("scrMake", "call.i @@This@@ 0\npop.v.v global.$made$\nexit.i");
    LoadFile();
    TestValue function = Function("scrMake"), made, answer;
    // The constructor is the first argument. The new object takes its prototype from the
    // constructor's slot, and the script then runs with that object as this, which the global
    // "made" records.
    F_Intrinsic_New(&made, nullptr, nullptr, 1, &function);
    ASSERT_EQ(ScriptValue_Kind(&made), VALUE_OBJECT);
    ZBObjectBase* prototype = JS_InternalObject(function.obj, JS_SLOT_CONSTRUCTOR_PROTOTYPE);
    ASSERT_NE(prototype, nullptr);
    EXPECT_STREQ(prototype->m_className, "FunctionPrototype");
    EXPECT_EQ(made.obj->m_prototype, prototype);
    EXPECT_EQ(GlobalValue("made").obj, made.obj) << "the script ran on the new object";
    // The constructor comes first and the tested object second, the reverse of how instanceof is
    // written.
    TestValue pair[2] = {function, made};
    F_Intrinsic_Instanceof(&answer, nullptr, nullptr, 2, pair);
    EXPECT_EQ(ScriptValue_Kind(&answer), VALUE_BOOL);
    EXPECT_EQ(answer.real, 1.0);

    // The slot replaced by a number: what new makes has no prototype, and instanceof fails.
    TestValue five = Real(5);
    // The pair still refers to this function object, so the change also reaches the second
    // instanceof. A slot that holds no object makes new produce an object with a null prototype,
    // while instanceof throws.
    JS_StoreValue(function.obj, function.obj->GetVariableSlot(JS_SLOT_CONSTRUCTOR_PROTOTYPE), &five, 6);
    TestValue orphan;
    F_Intrinsic_New(&orphan, nullptr, nullptr, 1, &function);
    EXPECT_EQ(orphan.obj->m_prototype, nullptr);
    F_Intrinsic_Instanceof(&answer, nullptr, nullptr, 2, pair);
    EXPECT_EQ(Thrown(), "TypeError: Left-hand side of instanceof is not an object");
}

TEST_F(JSCallTest, ScriptGettersAndSettersRunOnTheObject)
{
    AddScript("scrGet", "push.d 42\nconv.d.v\nret.v");
    AddScript("scrSet", "push.b.v $argument0$\npop.v.v global.$stored$\ncall.i @@This@@ 0\npop.v.v global.$on$\nexit.i");
    LoadFile();
    TestValue getter = Function("scrGet"), setter = Function("scrSet"), object, out, value = Real(9);
    JS_NewPlainObject(&object);
    ZBObjectBase* accessor = JS_NewAccessorObject();
    // An accessor keeps its getter and setter in two fixed slots. Each needs the kind
    // VALUE_ACCESSOR as well as the function's object pointer, and both are written directly into
    // the slot.
    for (auto [which, function] : {std::pair{JS_ACCESSOR_GETTER, &getter}, std::pair{JS_ACCESSOR_SETTER, &setter}}) {
        ScriptValue* slot = accessor->GetVariableSlot(which);
        slot->kind = VALUE_ACCESSOR;
        slot->obj = function->obj;
    }
    TestValue accessorValue = MakeKind(VALUE_OBJECT);
    accessorValue.obj = accessor;
    JS_CallGetter(object.obj, &out, &accessorValue);
    EXPECT_EQ(Describe(out), "real 42");
    // The first argument is the object the function runs on; scrSet stores its this in the global
    // "on", which shows that the object arrives and not the accessor.
    JS_CallSetter(object.obj, &value, &accessorValue);
    EXPECT_EQ(Global("stored"), "real 9");
    EXPECT_EQ(GlobalValue("on").obj, object.obj);
}

TEST_F(JSCallTest, UnsetNamesOfScriptsAndBuiltinsReadAsMethodValues)
{
    AddScript("scrAdd", "push.b.v $argument0$\npush.b.v $argument1$\nadd.v.v\nret.v");
    // Nothing assigns a variable named scrAdd or string_length, so both reads fall back to the
    // script and the builtin of that name. The end of the code calls the function pushed last with
    // two arguments, 3 and 2, which gives real 5.
    uint32_t main = Add("main", R"(
        push.v global.$scrAdd$
        call.i @@typeof@@ 1
        pop.v.v global.$kind$
        push.v scope.$string_length$
        call.i @@typeof@@ 1
        pop.v.v global.$scopeKind$
        push.d 3
        conv.d.v
        push.d 2
        conv.d.v
        push.v scope.$string_length$
        push.v global.$scrAdd$
        callv.v 2
        ret.v
    )");
    LoadFile();
    EXPECT_EQ(Run(main), "real 5");
    EXPECT_EQ(Global("kind"), "string function");
    EXPECT_EQ(Global("scopeKind"), "string function");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

TEST_F(JSCallTest, ScriptExecuteCallsAMethodValue)
{
    AddScript("scrAdd", "push.b.v $argument0$\npush.b.v $argument1$\nadd.v.v\nret.v");
    LoadFile();
    // The count of 3 includes the method value itself, so scrAdd receives 2 and 3 as its arguments
    // 0 and 1.
    TestValue args[3] = {Function("scrAdd"), Real(2), Real(3)}, result;
    F_script_execute(&result, nullptr, nullptr, 3, args);
    EXPECT_EQ(Describe(result), "real 5");
}

TEST_F(JSCallTest, LocalsAFunctionCapturedOutliveTheirCall)
{
    AddScript("scrReadX", "push.v locals.$x$\nret.v");
    // A script is referred to by 100000 plus its position in the list. scrReadX has just been
    // added and is the last one, hence the - 1; computed after the next AddScript, the number
    // would name scrMakeReader.
    const std::string readerIndex = std::to_string(100000 + df.scripts.size() - 1);
    // x = 7, then a function of scrReadX made inside the call, returned.
    AddScript("scrMakeReader", R"(
        push.d 7
        conv.d.v
        pop.v.v local.$x$
        push.i )" + readerIndex + R"(
        conv.i.v
        call.i @@script_ref@@ 1
        ret.v
    )");
    uint32_t main = Add("main", "call.i scrMakeReader 0\npop.v.v global.$reader$\nexit.i");
    LoadFile();
    Run(main);
    TestValue reader = GlobalValue("reader"), result;
    ASSERT_TRUE(JS_IsFunctionObject(reader.obj));
    // The call that set x has ended by now, so its locals can be reached only through the scope
    // the function captured. The reader then finds 7 there without any self passed.
    const ScriptValue& scope = Ref(reader)->m_capturedScope;
    ASSERT_EQ(ScriptValue_Kind(&scope), VALUE_OBJECT);
    EXPECT_TRUE(scope.obj->m_flags & OBJECT_FLAG_CAPTURED);
    JS_CallFunctionObject(nullptr, &result, Ref(reader), 0, nullptr);
    EXPECT_EQ(Describe(result), "real 7");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

// A struct's "dispose" method runs once, when the collector first finds it unreachable;
// the end of the game calls none.
TEST_F(JSCallTest, DisposeMethodsRunOnceWhenTheCollectorFreesTheirObject)
{
    AddScript("scrDispose", R"(
        push.v global.$disposed$
        push.d 1
        add.d.v
        pop.v.v global.$disposed$
        exit.i
    )");
    // Builds a struct with one member and leaves it on the stack; the count of 2 covers the value
    // and its name. The two functions below differ only in what follows: one pops the struct, the
    // other keeps it in a global.
    const std::string made = R"(
        push.v global.$scrDispose$
        push.s "dispose"
        conv.s.v
        call.i @@NewObject@@ 2
    )";
    uint32_t dropped = Add("dropped", made + "popz.v\nexit.i");
    uint32_t kept = Add("kept", made + "pop.v.v global.$kept$\nexit.i");
    LoadFile();
    TestValue zero = Real(0);
    // scrDispose adds 1 to the global, so it must hold a number before the first dispose runs.
    Variable_SetGlobal(Variable_FindIdForName("disposed", 0), ARRAY_NO_INDEX, &zero);
    Run(dropped);
    Run(kept);
    // The dropped struct brings the count to 1 in the first pass. The two further passes show that
    // it is not disposed again and that the struct held by the global is left alone.
    for (int32_t collection = 0; collection < 3; collection++) {
        GC_FinishThreadWork();
        GC_CollectGeneration(3, collection, true);
        EXPECT_EQ(Global("disposed"), "real 1") << collection;
    }
    // The kept struct has not been disposed up to this point, so a count that stays at 1 shows
    // that the shutdown does not call its method.
    GC_FinalCollect(nullptr);
    GC_Shutdown();
    EXPECT_EQ(Global("disposed"), "real 1");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

} // namespace
