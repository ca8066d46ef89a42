// Small helpers the object runtime's files share.
#pragma once

#include "Files/Code/Value.h"

#include <cstdint>

// A prototype chain longer than this is a cycle.
constexpr int32_t JS_CHAIN_LIMIT = 10000;

// A value of the kind that holds nothing.
inline ScriptValue JS_Value(uint32_t kind)
{
    ScriptValue value;
    value.i64 = 0;
    value.flags = 0;
    value.kind = kind;
    return value;
}

inline ScriptValue JS_ObjectValue(ZBObjectBase* object)
{
    ScriptValue value = JS_Value(VALUE_OBJECT);
    value.obj = object;
    return value;
}

inline ScriptValue JS_RealValue(double real)
{
    ScriptValue value = JS_Value(VALUE_REAL);
    value.real = real;
    return value;
}
