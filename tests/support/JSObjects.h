// Object-runtime fixtures: a variable-name table, makers of the objects the tests read and
// write, and the disposal of every object a test made.
#pragma once

#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Variable/Variable.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

class JSObjectTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // A throw that nothing catches raises its run-time error: kept, not the end of the test.
        s_raised.clear();
        Error_SetRaiseHook([](const char* message) { s_raised.push_back(message); });
        Variable_InitNameTables(0, 8, 0);
        for (int32_t i = 0; i < ObjectTable_Capacity(); i++)
            if (ZBObjectBase* object = ObjectTable_Get(i)) before.insert(object);
    }
    void TearDown() override
    {
        if (JS_ExceptionPending()) {
            ScriptValue thrown;
            JS_TakeException(&thrown);
        }
        std::vector<ZBObjectBase*> made;
        for (int32_t i = 0; i < ObjectTable_Capacity(); i++)
            if (ZBObjectBase* object = ObjectTable_Get(i); object && !before.count(object)) made.push_back(object);
        for (ZBObjectBase* object : made) GC_DisposeObject(object, false);
        JS_ShutdownBuiltinClasses();
        Variable_InitNameTables(0, 0, 0);
        Error_SetRaiseHook(nullptr);
    }

    // A temporary's address, for the length of the full expression.
    static const ScriptValue* P(const TestValue& value) { return &value; }
    // A plain object (the default hooks, prototype Object.prototype).
    static ZBObjectBase* Plain()
    {
        ScriptValue value;
        JS_NewPlainObject(&value);
        return value.obj;
    }
    static TestValue ValueOf(ZBObjectBase* object)
    {
        TestValue value = MakeKind(VALUE_OBJECT);
        value.obj = object;
        return value;
    }
    static TestValue Native(BuiltinFunction native, int32_t length = 0)
    {
        TestValue value;
        JS_NewNativeFunction(&value, native, length);
        return value;
    }
    // The value with the attribute bits in its flags word.
    static TestValue With(TestValue value, uint32_t attributes)
    {
        value.flags = attributes;
        return value;
    }
    // An accessor value over the two function values (undefined: no function).
    static TestValue Accessor(const ScriptValue& getter, const ScriptValue& setter)
    {
        ZBObjectBase* accessor = JS_NewAccessorObject();
        const ScriptValue* parts[2] = {&getter, &setter};
        for (int32_t which = 0; which < 2; which++) {
            if (ScriptValue_Kind(parts[which]) != VALUE_OBJECT) continue;
            ScriptValue* slot = accessor->GetVariableSlot(which);
            slot->obj = parts[which]->obj;
            slot->kind = VALUE_ACCESSOR;
        }
        return ValueOf(accessor);
    }
    // Defines the property through the object's hooks, without throw.
    static int32_t Define(ZBObjectBase* object, const char* name, const TestValue& value, uint32_t attributes)
    {
        TestValue descriptor = With(value, attributes);
        return JS_DefineOwnProperty(object, name, &descriptor, false);
    }
    // The property as JS_GetPropertyValue reads it, as text ("unset" when absent).
    static std::string Read(ZBObjectBase* object, const char* name)
    {
        TestValue out;
        JS_GetPropertyValue(object, &out, name);
        return Describe(out);
    }
    static std::string Describe(const ScriptValue& v)
    {
        char text[64];
        switch (ScriptValue_Kind(&v)) {
        case VALUE_REAL: std::snprintf(text, sizeof text, "%g", v.real); return text;
        case VALUE_BOOL: return v.real != 0 ? "true" : "false";
        case VALUE_STRING: return std::string("'") + ScriptValue_GetStringText(&v) + "'";
        case VALUE_UNDEFINED: return "undefined";
        case VALUE_UNSET: return "unset";
        case VALUE_NULL: return "null";
        case VALUE_OBJECT: return "object";
        default: std::snprintf(text, sizeof text, "kind %u", ScriptValue_Kind(&v)); return text;
        }
    }
    // The pending exception as its name and message ("TypeError: message"), taken; "" when none.
    static std::string Thrown()
    {
        if (!JS_ExceptionPending()) return "";
        TestValue thrown;
        JS_TakeException(&thrown);
        TestValue name, message;
        JS_GetProperty(thrown.obj, &name, "name");
        JS_GetProperty(thrown.obj, &message, "message");
        return std::string(ScriptValue_GetStringText(&name)) + ": " + ScriptValue_GetStringText(&message);
    }

    std::set<ZBObjectBase*> before;
    // The run-time errors raised.
    static inline std::vector<std::string> s_raised;
};
