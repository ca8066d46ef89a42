// Exceptions of the object runtime in assembled bytecode: try blocks with a catch, a
// finally or both, throws from called scripts and from natives, what nothing catches,
// the checker's view of try statements; and the error objects with their prototypes.
#include "Files/Javascript/JS_Exception.h"

#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Javascript/JS_Object.h"
#include "support/BytecodeFixture.h"
#include "support/JSObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Assembles small bytecode scripts with try statements, runs them, and checks the value returned,
// the globals they counted in and the errors reported. A try is entered with a hook that names the
// offsets of its catch and finally; its body ends with an unhook, and each handler ends with its
// own finish call. Control reaches a handler by a throw or by normal flow, and either way one
// value must lie on the stack, which is why the scripts push a dummy value before they run into a
// handler. A second fixture below checks the error objects and their prototype chain without
// bytecode.
class JSExceptionTest : public ObjectRuntimeBytecodeTest {};

// The hook of a try statement: its finally, then its catch ("-1" for none).
std::string Hook(const std::string& catchLabel, const std::string& finallyLabel)
{
    // A label becomes an "@label" operand, which the assembler turns into an offset. "-1" stays a
    // plain number and means that the try has no such block.
    auto offset = [](const std::string& label) { return label == "-1" ? std::string("-1") : "@" + label; };
    // The finally is pushed first because arguments are taken from the top of the stack: the
    // catch, pushed last, becomes the hook's first argument.
    return "push.i " + offset(finallyLabel) + "\nconv.i.v\npush.i " + offset(catchLabel) +
           "\nconv.i.v\ncall.i @@try_hook@@ 2\npopz.v\n";
}
const char* const kUnhook = "call.i @@try_unhook@@ 0\npopz.v\n";
// Marks the caught throw as dealt with. It leaves the thrown value on the stack, so a script can
// still return it afterwards.
const char* const kFinishCatch = "call.i @@finish_catch@@ 0\npopz.v\n";
// Ends a finally. If a throw led into the block, it travels on from here and the code after it
// does not run; otherwise control simply continues.
const char* const kFinishFinally = "call.i @@finish_finally@@ 0\npopz.v\n";
// A value for a finally or catch reached without a throw.
const char* const kValue = "push.d 0\nconv.d.v\n";

// global.name += 1
std::string Count(const char* name)
{
    return std::string("push.v global.$") + name + "$\npush.d 1\nadd.d.v\npop.v.v global.$" + name + "$\n";
}
// Sets the global before the try, so that a count of 0 means "never reached" and not "never set".
std::string Zero(const char* name) { return std::string(kValue) + "pop.v.v global.$" + name + "$\n"; }

TEST_F(JSExceptionTest, AFinallyAloneRunsThenNothingCatchesTheThrow)
{
    // The throw jumps to fin with the thrown value on the stack, and popz.v drops it there.
    // Count("finals") runs, then the finish call sends the throw on, so Count("after") is skipped
    // and "after" stays 0.
    uint32_t main = Add("main", Zero("finals") + Zero("after") + Hook("-1", "fin") + R"(
        push.s "boom"
        conv.s.v
        call.i @@throw@@ 1
        popz.v
    )" + kUnhook + kValue + "fin:\npopz.v\n" + Count("finals") + kFinishFinally + Count("after") + "exit.i\n");
    LoadFile();
    Run(main);
    EXPECT_EQ(Global("finals"), "real 1");
    EXPECT_EQ(Global("after"), "real 0") << "the finally passed the throw on";
    // A thrown text has no call stack of its own, so the report ends with "NO CALLSTACK".
    EXPECT_EQ(s_errors, std::vector<std::string>{"Unable to find a handler for exception boom\nNO CALLSTACK\n"});
    EXPECT_FALSE(JS_Unwinding());
}

TEST_F(JSExceptionTest, AThrowInACalleeResumesInTheCallersCatch)
{
    // The callee hooks a try of its own that it never unhooks, and leaves a text on its
    // stack: its call level goes with the throw, and everything it held with it.
    AddScript("scrThrow", Hook("-1", "never") + R"(
        push.s "held by the callee"
        conv.s.v
        push.s "deep"
        conv.s.v
        call.i @@throw@@ 1
        popz.v
        popz.v
    )" + kValue + "never:\npopz.v\n" + kFinishFinally + "exit.i\n");
    // The script holds a text on its stack during the call. The throw cuts the stack back to its
    // state at the hook and adds the thrown value, so ret.v returns "deep". Were the held text
    // left in place or the callee's kept, the stack would no longer match what the catch expects.
    uint32_t main = Add("main", Hook("catch", "-1") + R"(
        push.s "held by the caller"
        conv.s.v
        call.i scrThrow 0
        popz.v
        popz.v
    )" + std::string(kUnhook) + kValue + "ret.v\ncatch:\n" + kFinishCatch + kUnhook + "ret.v\n");
    LoadFile();
    EXPECT_EQ(Run(main), "string deep");
    // The text after << is evaluated only when the check fails, so s_errors[0] is not read from an
    // empty list.
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    EXPECT_FALSE(JS_ExceptionPending()) << "the catch finished";
}

TEST_F(JSExceptionTest, AFinallyAfterACaughtThrowRunsOnce)
{
    // Both paths meet at fin with one value on the stack: the normal one pushes it before "b fin",
    // the catch pushes it after its unhook and falls through. The throw of 7 takes the second
    // path, and the finally must not be run again for it.
    uint32_t main = Add("main", Zero("caught") + Zero("finals") + Hook("catch", "fin") + R"(
        push.d 7
        conv.d.v
        call.i @@throw@@ 1
        popz.v
    )" + kUnhook + kValue + "b fin\ncatch:\npop.v.v global.$caught$\n" + kFinishCatch + kUnhook + kValue +
                                    "fin:\npopz.v\n" + Count("finals") + kFinishFinally + "exit.i\n");
    LoadFile();
    Run(main);
    EXPECT_EQ(Global("caught"), "real 7");
    EXPECT_EQ(Global("finals"), "real 1");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

// A finally that runs inside a catch block owes nothing: the caught throw stays caught.
// A throw inside a catch block runs the statement's finally, then goes on outward.
TEST_F(JSExceptionTest, FinallyBlocksPassOnOnlyWhatTheyOwe)
{
    // Nothing is thrown in this script: it unhooks at once and walks into its finally. It is
    // called from a catch that has not finished yet, so a throw is still on record, but it belongs
    // to the caller and finish_finally must not send it on.
    AddScript("scrQuietFinally", Hook("-1", "fin") + kUnhook + kValue + "fin:\npopz.v\n" + kFinishFinally + "exit.i\n");
    // Count("after") is reached only if the catch finishes normally. Had the inner finally sent
    // the caught 1 outward, "after" would still be 0.
    uint32_t caughtStays = Add("caughtStays", Zero("after") + Hook("catch", "-1") + R"(
        push.d 1
        conv.d.v
        call.i @@throw@@ 1
        popz.v
    )" + kUnhook + "b end\ncatch:\npopz.v\ncall.i scrQuietFinally 0\npopz.v\n" + kFinishCatch + kUnhook +
                                                "end:\n" + Count("after") + "exit.i\n");
    // Two tries are nested. "first" goes to the inner catch, which throws "second"; the inner
    // finally counts once and passes "second" to the outer catch, which returns it. The "none"
    // after the finally would come back if the second throw were lost there.
    uint32_t rethrown = Add("rethrown", Zero("finals") + Hook("outer", "-1") + Hook("catch", "fin") + R"(
        push.s "first"
        conv.s.v
        call.i @@throw@@ 1
        popz.v
    )" + kUnhook + kValue + "b fin\ncatch:\npopz.v\npush.s \"second\"\nconv.s.v\ncall.i @@throw@@ 1\npopz.v\n" +
                                             kFinishCatch + kUnhook + kValue + "fin:\npopz.v\n" + Count("finals") +
                                             kFinishFinally + kUnhook + "push.s \"none\"\nconv.s.v\nret.v\nouter:\n" +
                                             kFinishCatch + kUnhook + "ret.v\n");
    LoadFile();
    Run(caughtStays);
    EXPECT_EQ(Global("after"), "real 1");
    EXPECT_EQ(Run(rethrown), "string second");
    EXPECT_EQ(Global("finals"), "real 1");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

TEST_F(JSExceptionTest, WhatNothingCatchesNamesItsTextOrItsClass)
{
    // No script throws here: callv.v itself raises the TypeError because its target is not
    // callable.
    uint32_t error = Add("error", "push.s \"x\"\nconv.s.v\npush.v global.$string_length$\npush.d 0\nconv.d.v\ncallv.v 1\nret.v");
    // A plain object's text is Object.prototype's toString.
    uint32_t object = Add("object", "call.i @@NewObject@@ 0\ncall.i @@throw@@ 1\nret.v");
    LoadFile();
    Run(error);
    Run(object);
    // An error object brings its own call stack, which is empty here, so its report ends in two
    // line breaks. The plain object has none and gets the "NO CALLSTACK" line.
    EXPECT_EQ(s_errors, (std::vector<std::string>{"Unable to find a handler for exception TypeError: Invalid callv target #2\n\n",
                                                  "Unable to find a handler for exception [object Object]\nNO CALLSTACK\n"}));
}

TEST_F(JSExceptionTest, TheCheckerPreparesOnlyTheHooksWhoseOffsetsItSees)
{
    // The finally's offset comes from a global, so its value is unknown until the script runs and
    // the checker refuses the code.
    uint32_t computed = Add("computed", "push.v global.$where$\npush.d -1\nconv.d.v\ncall.i @@try_hook@@ 2\npopz.v\nexit.i");
    // Both offsets are constants, but 4000 lies far beyond the end of this short script.
    uint32_t outside = Add("outside", "push.i -1\nconv.i.v\npush.i 4000\nconv.i.v\ncall.i @@try_hook@@ 2\npopz.v\nexit.i");
    // A branch into the constants' pushes brings other offsets: the hook is refused.
    uint32_t joined = Add("joined", R"(
        push.d 5
        conv.d.v
        b join
        push.i -1
        conv.i.v
        join:
        push.i @target
        conv.i.v
        call.i @@try_hook@@ 2
        popz.v
        exit.i
        target:
        popz.v
        exit.i
    )");
    LoadFile();
    EXPECT_NE(Refusal(computed).find("whose offsets are not constants of its call"), std::string::npos);
    EXPECT_NE(Refusal(outside).find("off the code's instructions"), std::string::npos);
    // The checker accepts this code, since the pushes in front of the call are constants. Only the
    // run shows the mismatch: the branch skips "push.i -1", so the hook receives target and 5.
    EXPECT_EQ(Refusal(joined), "");
    Run(joined);
    // Guards the index into s_errors on the next line.
    ASSERT_EQ(s_errors.size(), 1u);
    EXPECT_NE(s_errors[0].find(", 5) is not a try statement of the code of joined"), std::string::npos) << s_errors[0];
}

// ---- error objects ----

class JSErrorTest : public JSObjectTest {
protected:
    // The error constructors are function objects, so the function class is set up before they are
    // added.
    void SetUp() override
    {
        JSObjectTest::SetUp();
        JS_InitFunctionClass();
        JS_AddErrorConstructors();
    }
    static std::string Text(ZBObjectBase* error)
    {
        // The text starts as undefined, so a toString that throws without writing a result comes
        // back as "undefined" and can be told from a real text.
        TestValue method, text = MakeKind(VALUE_UNDEFINED);
        JS_GetPropertyValue(error, &method, "toString");
        JS_CallIfFunctionObject(error, &text, &method, 0, nullptr);
        return ScriptValue_Kind(&text) == VALUE_STRING ? ScriptValue_GetStringText(&text) : Describe(text);
    }
};

TEST_F(JSErrorTest, ThrownErrorsCarryTheirTypeAndPrototype)
{
    // There is no try around this throw, so it is reported at once; the exception still stays
    // pending until JS_TakeException fetches it.
    JS_ThrowTypeError("x");
    TestValue thrown;
    JS_TakeException(&thrown);
    ASSERT_EQ(ScriptValue_Kind(&thrown), VALUE_OBJECT);
    ZBObjectBase* error = thrown.obj;
    // The class is "Error" for a TypeError too. The kind of error shows only in the prototype and
    // in the name.
    EXPECT_STREQ(error->m_className, "Error");
    EXPECT_EQ(error->m_prototype, g_JSErrorPrototypes[JS_TYPE_ERROR]);
    EXPECT_EQ(Read(error, "name"), "'TypeError'");
    EXPECT_EQ(Read(error, "message"), "'x'");
    EXPECT_EQ(Read(error, "callstack"), "''");
    EXPECT_EQ(Text(error), "TypeError: x");
    // What nothing caught was reported with the error's own text.
    EXPECT_EQ(s_raised, std::vector<std::string>{"Unable to find a handler for exception TypeError: x\n\n"});

    TestValue plain = MakeKind(VALUE_UNDEFINED);
    // Calls the constructor's native directly with no arguments; the message is then an empty text
    // and not undefined.
    F_JS_TypeError(&plain, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Read(plain.obj, "message"), "''");
    // The ": " appears only between two texts that are not empty: an empty message leaves the name
    // alone, and an empty name leaves the message alone.
    EXPECT_EQ(Text(plain.obj), "TypeError");
    TestValue empty = Str("");
    plain.obj->AddValueProperty("name", &empty, 0);
    TestValue message = Str("alone");
    plain.obj->AddValueProperty("message", &message, 0);
    EXPECT_EQ(Text(plain.obj), "alone");
}

TEST_F(JSErrorTest, PrototypesChainToError)
{
    EXPECT_EQ(g_JSErrorPrototypes[JS_ERROR]->m_prototype, g_JSObjectPrototype);
    // The loop starts after JS_ERROR because that prototype is the parent of the others and itself
    // hangs from Object.prototype. It relies on JS_ERROR coming before the other types.
    for (int32_t type = JS_EVAL_ERROR; type < JS_ERROR_TYPE_COUNT; type++) {
        ZBObjectBase* prototype = g_JSErrorPrototypes[type];
        EXPECT_EQ(prototype->m_prototype, g_JSErrorPrototypes[JS_ERROR]) << JS_ErrorTypeName(type);
        EXPECT_STREQ(prototype->m_className, "[[Error]]");
        EXPECT_EQ(Read(prototype, "name"), std::string("'") + JS_ErrorTypeName(type) + "'");
        TestValue constructor;
        JS_GetProperty(prototype, &constructor, "constructor");
        // Closes the circle: the prototype names its constructor, and that constructor's internal
        // slot leads back to the same prototype.
        EXPECT_EQ(JS_InternalObject(constructor.obj, JS_SLOT_CONSTRUCTOR_PROTOTYPE), prototype);
    }
    // Only error objects have the class "Error": a prototype's toString is refused.
    EXPECT_EQ(Text(g_JSErrorPrototypes[JS_ERROR]), "undefined");
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

} // namespace
