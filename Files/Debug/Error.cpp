// Run-time errors. For now a raised error is only written to the debug console; the
// report with its call stack, the error dialog and the end of the game come later.
#include "Files/Debug/Error.h"

#include "Files/Debug/Console.h"

#include <cstdarg>
#include <cstdio>

namespace {
ErrorRaiseHook g_raiseHook = nullptr;
}

void Error_SetRaiseHook(ErrorRaiseHook hook) { g_raiseHook = hook; }

void Error_Raise(const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format ? format : "", args);
    va_end(args);
    if (g_raiseHook) {
        g_raiseHook(message);
        return;
    }
    DebugConsole->Output("%s\n", message);
}
