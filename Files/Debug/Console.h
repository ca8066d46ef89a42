// Consoles: where every diagnostic text of the runtime goes (standard output, the
// system debug output, the log files named on the command line).
#pragma once

#include "Platform/Console.h"

#include <cstdarg>
#include <cstdint>

// Writes to standard output and to one of the two log files.
class TConsole : public tagIConsole {
public:
    explicit TConsole(bool debugFile) : m_debugFile(debugFile) {}
    void VOutput(const char* format, va_list args) override;

private:
    bool m_debugFile; // true: the debug-output log; false: the output log
};

// Collects an error report in memory.
class TErrStreamConsole : public tagIConsole {
public:
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
    void VOutput(const char* format, va_list args) override;

    uint32_t m_capacity;
    char* m_text;
};

class DummyConsole : public tagIConsole {
public:
    void VOutput(const char*, va_list) override {}
};

// A message that ends the run or keeps it from starting: on the console as any other, and
// on standard error too, so that a launcher or a shell sees why the game stopped.
void Console_Fatal(tagIConsole* console, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "-output <file>" and "-debugoutput <file>"; the latter also lets start-up progress through.
void Console_SetOutputFile(const char* fileName);
void Console_SetDebugOutputFile(const char* fileName);
// Back to the start-of-process state: no log files, start-up progress silent.
void Console_Reset();
// "OutputDebugOn" / "OutputDebugOff".
void Console_SetSystemDebugOutput(bool on);
// The version-2 flag of the game header: standard output gets one line feed per line end.
void Console_SetVersion2(bool version2);
// The debugger link's output forwarding; null switches it off.
void Console_SetForward(void (*forward)(const char* text));
