// The library's calls of JSCalls.h with String methods called on a text, and results
// shown as text, arrays element by element.
#pragma once

#include "Files/Javascript/JS_Array.h"
#include "support/JSCalls.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class JSLibraryFixture : public JSCallsTest {
public:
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
};
