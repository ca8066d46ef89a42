// Test helpers for data structures: owned script values, captured consoles and error reports.
#pragma once

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Support/DS_Runtime.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// A script value that releases itself.
struct Val {
    ScriptValue v{};
    Val() { v.kind = VALUE_UNDEFINED; }
    Val(const Val& other) { Op_CopyValue(&v, &other.v); }
    Val& operator=(const Val& other)
    {
        Op_AssignValue(&v, &other.v);
        return *this;
    }
    ~Val() { ScriptValue_Release(&v); }
    ScriptValue* operator&() { return &v; }
    uint32_t Kind() const { return v.kind & VALUE_KIND_MASK; }
    bool IsUndefined() const { return v.kind == VALUE_UNDEFINED; }
    std::string Text() const
    {
        const char* t = ScriptValue_GetStringPtr(&v);
        return t ? t : "";
    }
};

inline Val Real(double d)
{
    Val out;
    ScriptValue_SetReal(&out.v, d);
    return out;
}

inline Val Str(const char* text)
{
    Val out;
    ScriptValue_AssignString(&out.v, text);
    return out;
}

inline Val Int32(int32_t n)
{
    Val out;
    out.v.kind = VALUE_INT32;
    out.v.i64 = 0;
    out.v.i32 = n;
    return out;
}

inline Val Int64(int64_t n)
{
    Val out;
    out.v.kind = VALUE_INT64;
    out.v.i64 = n;
    return out;
}

inline Val Kind(uint32_t kind)
{
    Val out;
    out.v.kind = kind;
    out.v.i64 = 0;
    return out;
}

// Collects everything printed on one console while alive.
class CapturedConsole : public tagIConsole {
public:
    explicit CapturedConsole(tagIConsole*& slot) : m_slot(slot), m_old(slot) { slot = this; }
    ~CapturedConsole() override { m_slot = m_old; }
    CapturedConsole(const CapturedConsole&) = delete;
    CapturedConsole& operator=(const CapturedConsole&) = delete;
    void VOutput(const char* format, va_list args) override
    {
        char line[4096];
        std::vsnprintf(line, sizeof line, format, args);
        text += line;
    }
    std::string text;

private:
    tagIConsole*& m_slot;
    tagIConsole* m_old;
};

// Collects the non-fatal reports and the fatal raises while alive.
class CapturedErrors {
public:
    CapturedErrors()
    {
        Current() = this;
        DS_SetReportHook([](const char* m) { Current()->reports.push_back(m); });
        Error_SetRaiseHook([](const char* m) { Current()->raised.push_back(m); });
    }
    ~CapturedErrors()
    {
        DS_SetReportHook(nullptr);
        Error_SetRaiseHook(nullptr);
        Current() = nullptr;
    }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    std::vector<std::string> reports;
    std::vector<std::string> raised;

private:
    static CapturedErrors*& Current()
    {
        static CapturedErrors* current = nullptr;
        return current;
    }
};
