// Test helpers for data structures: owned script values, captured consoles and error reports.
#pragma once

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Support/DS_Runtime.h"
#include "support/CapturedConsole.h"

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

    // Makers for each kind, as members so that they stand apart from other helpers' makers.
    static Val Real(double d)
    {
        Val out;
        ScriptValue_SetReal(&out.v, d);
        return out;
    }

    static Val Str(const char* text)
    {
        Val out;
        ScriptValue_AssignString(&out.v, text);
        return out;
    }

    static Val Int32(int32_t n)
    {
        Val out;
        out.v.kind = VALUE_INT32;
        out.v.i64 = 0;
        out.v.i32 = n;
        return out;
    }

    static Val Int64(int64_t n)
    {
        Val out;
        out.v.kind = VALUE_INT64;
        out.v.i64 = n;
        return out;
    }

    static Val Kind(uint32_t kind)
    {
        Val out;
        out.v.kind = kind;
        out.v.i64 = 0;
        return out;
    }
};

// Collects the messages of the non-fatal reports (from the report lines on the output
// console) and of the fatal raises while alive.
class CapturedErrors {
public:
    CapturedErrors() : m_console(OutputConsole)
    {
        Current() = this;
        Error_SetRaiseHook([](const char* m) { Current()->raised.push_back(m); });
    }
    ~CapturedErrors()
    {
        Error_SetRaiseHook(nullptr);
        Current() = nullptr;
    }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    // The message of every report so far: the line after the blank lines of its location.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> out;
        const std::string& text = m_console.text;
        const std::string head = "ERROR!!! :: ";
        for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
            size_t gap = text.find("\n\n\n", at);
            if (gap == std::string::npos) break;
            size_t end = text.find('\n', gap + 3);
            out.push_back(text.substr(gap + 3, end - gap - 3));
        }
        return out;
    }
    void Clear() { m_console.text.clear(); }
    std::vector<std::string> raised;

private:
    static CapturedErrors*& Current()
    {
        static CapturedErrors* current = nullptr;
        return current;
    }
    CapturedConsole m_console;
};
