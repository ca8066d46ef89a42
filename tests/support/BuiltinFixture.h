// Builtins called through the registry in a temporary save area and program folder,
// with raised errors collected and non-fatal reports readable one at a time.
#pragma once

#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Error.h"
#include "support/SaveAreaFixture.h"
#include "support/ScriptValues.h"

#include <string>
#include <vector>

// Sets up the global state that builtins run against, then offers typed calls and error checks on
// top of it. CallReal and CallText go through Call and check the result's kind, while TakeReport
// and NoReport read the global error state and then clear it, so a test can ask about a report
// only once, after the call that should have made it.
class BuiltinFixture : public SaveAreaFixture {
protected:
    void SetUp() override
    {
        SaveAreaFixture::SetUp();
        Error_ResetState();
        Error_SetHeadless(true);
        oldOutput = OutputConsole;
        OutputConsole = &output;
        Function_FreeAll();
    }
    void TearDown() override
    {
        Function_FreeAll();
        Scratch_Reset();
        Error_ResetState();
        // The global must stop pointing at output before the fixture, which owns output, is
        // destroyed.
        OutputConsole = oldOutput;
        SaveAreaFixture::TearDown();
    }

    TestValue Call(const char* name, std::vector<TestValue> args = {})
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        // The pointers refer into args, so args must not grow or move until the call returns.
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result;
        Function_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), index, pointers.data());
        return result;
    }
    double CallReal(const char* name, std::vector<TestValue> args = {})
    {
        TestValue result = Call(name, std::move(args));
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_REAL) << name;
        return result.real;
    }
    std::string CallText(const char* name, std::vector<TestValue> args = {})
    {
        TestValue result = Call(name, std::move(args));
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_STRING) << name;
        return ScriptValue_GetStringText(&result);
    }

    // True when the last report since the previous call carried the message; clears it.
    bool TakeReport(const std::string& message)
    {
        const CountedString* last = Error_GetLast();
        // The newlines on both sides make the message match whole lines: "bad" is not found in a
        // line reading "bad index".
        bool found = Error_GetOccurred() && last && last->text &&
                     std::string(last->text).find("\n" + message + "\n") != std::string::npos;
        Error_ResetState();
        Error_SetHeadless(true);
        return found;
    }
    bool NoReport()
    {
        bool none = !Error_GetOccurred();
        Error_ResetState();
        Error_SetHeadless(true);
        return none;
    }

    RaisedErrors raised;
    CaptureConsole output;
    tagIConsole* oldOutput = nullptr;
};
