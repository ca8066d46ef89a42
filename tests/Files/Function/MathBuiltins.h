// Calls builtins of the math family by name through the registry, as compiled code does.
#pragma once

#include "Files/Code/Function.h"
#include "Files/Function/Function_Math.h"
#include "support/BuiltinCalls.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

inline void EnsureMathRegistered()
{
    int32_t index;
    if (!Function_Find("random", &index)) Function_RegisterMath();
}

inline std::string TextOf(const ScriptValue& value)
{
    EXPECT_EQ(value.kind, uint32_t(VALUE_STRING));
    const char* text = ScriptValue_GetStringPtr(&value);
    return text ? text : "<null>";
}
