// Calls a builtin by name through the registry, as compiled code does.
#pragma once

#include "Files/Code/Function.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>
#include <vector>

// With self as both self and other.
inline TestValue CallBuiltinAs(CInstance* self, const char* name, std::vector<TestValue> args)
{
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, &index)) << name;
    std::vector<ScriptValue*> pointers;
    for (TestValue& arg : args) pointers.push_back(&arg);
    TestValue result;
    Function_CallByIndex(self, self, &result, int32_t(args.size()), index, pointers.data());
    return result;
}

inline TestValue CallBuiltin(const char* name, std::vector<TestValue> args)
{
    return CallBuiltinAs(nullptr, name, std::move(args));
}
