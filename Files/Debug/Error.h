// Run-time errors: the raise entry that the runtime and compiled code call.
#pragma once

// Raises a fatal run-time error with a printf-style message.
void Error_Raise(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every raised message instead of the console (tests); null restores the console.
using ErrorRaiseHook = void (*)(const char* message);
void Error_SetRaiseHook(ErrorRaiseHook hook);
