// A console that keeps what is printed on it while it stands in for another.
#pragma once

#include "Files/Debug/Console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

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
