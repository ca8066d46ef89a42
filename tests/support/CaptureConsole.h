// A console that keeps what it is told, for tests that check messages.
#pragma once

#include "Files/Debug/Console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

class CaptureConsole : public tagIConsole {
public:
    void VOutput(const char* format, va_list args) override
    {
        char line[4096];
        std::vsnprintf(line, sizeof line, format, args);
        text += line;
    }
    std::string text;
};
