// The consoles' interface: where every diagnostic text of the runtime goes, the memory
// manager's too. The consoles themselves (Files/Debug/Console.h), the three below and
// tagIConsole::Output are defined in Files/Debug/Console.cpp.
#pragma once

#include <cstdarg>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    virtual bool Init(void* a, void* b) { return true; }
    // One printf-style message; messages carry their own line ends.
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void VOutput(const char* format, va_list args) = 0;
};

extern tagIConsole* DebugConsole;   // warnings, errors and traces of the runtime
extern tagIConsole* OutputConsole;  // banner, show_debug_message, error text, totals
extern tagIConsole* StartupConsole; // start-up progress; silent unless "-debugoutput"
