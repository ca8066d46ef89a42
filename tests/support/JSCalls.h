// The object runtime's library as scripts reach it, for tests on a game with the collector
// on: globals and properties read, methods called and constructors run by name, and the
// pending exception taken as "name: message".
#pragma once

#include "Files/Code/ScriptObject.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Object/Instance.h"
#include "support/BytecodeFixture.h"
#include "support/ScriptValues.h"

#include <string>
#include <vector>

class JSCallsTest : public ObjectRuntimeBytecodeTest {
protected:
    void SetUp() override
    {
        ObjectRuntimeBytecodeTest::SetUp();
        LoadFile();
    }
    static TestValue Get(const ScriptValue& object, const char* name)
    {
        TestValue value;
        JS_GetPropertyValue(object.obj, &value, name);
        return value;
    }
    static TestValue Lookup(const char* name) { return Get(JS_ObjectValue(g_pGlobal), name); }
    // The method of the holder called on self.
    static TestValue Call(const ScriptValue& holder, const char* name, const ScriptValue& self,
                          std::vector<TestValue> args = {})
    {
        TestValue method = Get(holder, name), result;
        JS_CallIfFunctionObject(self.obj, &result, &method, int32_t(args.size()), args.data());
        return result;
    }
    // A function of the global of that name (JSON, Date) called on it.
    static TestValue CallOn(const char* global, const char* name, std::vector<TestValue> args = {})
    {
        const TestValue holder = Lookup(global);
        return Call(holder, name, holder, std::move(args));
    }
    static TestValue Construct(const char* className, std::vector<TestValue> args = {})
    {
        TestValue constructor = Lookup(className), result;
        auto* function = static_cast<CScriptRef*>(constructor.obj);
        function->m_construct(&result, reinterpret_cast<CInstance*>(function), nullptr, int32_t(args.size()),
                              args.data());
        return result;
    }
    static TestValue PlainObject()
    {
        TestValue object;
        JS_NewPlainObject(&object);
        return object;
    }
    static std::string Text(const ScriptValue& value)
    {
        const char* text = ScriptValue_Kind(&value) == VALUE_STRING ? ScriptValue_GetStringText(&value) : nullptr;
        return text ? text : "(no text)";
    }
    // The pending exception as "name: message", taken; empty when none is pending.
    static std::string Thrown()
    {
        if (!JS_ExceptionPending()) return "";
        TestValue thrown;
        JS_TakeException(&thrown);
        return Text(Get(thrown, "name")) + ": " + Text(Get(thrown, "message"));
    }
};
