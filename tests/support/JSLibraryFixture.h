// The object runtime's standard library on a game with the collector on: its classes
// looked up by name, their methods called as scripts call them, results shown as text.
#pragma once

#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "support/BytecodeFixture.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class JSLibraryFixture : public ObjectRuntimeBytecodeTest {
protected:
    void SetUp() override
    {
        ObjectRuntimeBytecodeTest::SetUp();
        LoadFile();
    }

public:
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
    static TestValue Construct(const char* className, std::vector<TestValue> args = {})
    {
        TestValue constructor = Lookup(className), result;
        auto* function = static_cast<CScriptRef*>(constructor.obj);
        function->m_construct(&result, reinterpret_cast<CInstance*>(function), nullptr, int32_t(args.size()),
                              args.data());
        return result;
    }
    // A method of String.prototype called on a String of the text.
    static TestValue OnText(const char* text, const char* method, std::vector<TestValue> args = {})
    {
        const TestValue object = Construct("String", {Str(text)});
        return Call(object, method, object, std::move(args));
    }
    // A value as the tests read it: numbers, texts, [elements] with texts in quotes and _ for a hole.
    static std::string Show(const ScriptValue& value)
    {
        std::ostringstream out;
        out.precision(17);
        switch (ScriptValue_Kind(&value)) {
        case VALUE_REAL: out << value.real; break;
        case VALUE_BOOL: out << (value.real != 0 ? "true" : "false"); break;
        case VALUE_STRING: out << ScriptValue_GetStringText(&value); break;
        case VALUE_UNDEFINED: out << "undefined"; break;
        case VALUE_UNSET: out << "unset"; break;
        case VALUE_NULL: out << "null"; break;
        case VALUE_OBJECT:
            if (ZBObjectBase* elements = value.obj ? JS_ArrayElements(value.obj) : nullptr) {
                out << "[";
                for (uint32_t i = 0; i < elements->m_slotCount; i++) {
                    const ScriptValue& element = elements->m_slots[i];
                    if (i) out << ",";
                    if (ScriptValue_Kind(&element) == VALUE_STRING) out << '"' << Show(element) << '"';
                    else out << (ScriptValue_Kind(&element) == VALUE_UNSET ? "_" : Show(element));
                }
                out << "]";
            } else {
                out << "object " << (value.obj && value.obj->m_className ? value.obj->m_className : "");
            }
            break;
        default: out << "kind " << ScriptValue_Kind(&value); break;
        }
        return out.str();
    }
    // The pending exception as "name: message", taken; empty when none is pending.
    static std::string Thrown()
    {
        if (!JS_ExceptionPending()) return "";
        TestValue thrown;
        JS_TakeException(&thrown);
        return Show(Get(thrown, "name")) + ": " + Show(Get(thrown, "message"));
    }
};
