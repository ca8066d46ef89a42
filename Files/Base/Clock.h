// The process-wide microsecond clock, the frame sleep with its margin, and the reading
// of environment variables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Records the clock's origin; runs at each pass of the start-up loop.
void Clock_Init();
// Microseconds since Clock_Init; safe from any thread.
int64_t Clock_GetMicroseconds();
// The raw host reading the clock started from (randomize adds it to the current time).
int64_t Clock_GetStartReading();
// Sleeps up to 3 s: a coarse host sleep that leaves SleepMargin ms to a fine wait,
// which pumps window messages when it runs on the main thread.
void Clock_SleepMicroseconds(int64_t microseconds);
// The entry the collector's thread, the frame loop and the display timing call.
void Clock_SleepMicrosecondsWrap(int64_t microseconds);

// The fine wait's message pump (Runner_PumpMessages once the window exists); null pumps nothing.
using Clock_PumpHook = void (*)();
void Clock_SetPumpHook(Clock_PumpHook hook);

// SleepMargin in milliseconds, default 10. The command line, the options chunk and
// display_set_sleep_margin store their number unchanged; options.ini stores a value
// of zero or less as 0.
void Clock_SetSleepMargin(int32_t milliseconds);
void Clock_SetSleepMarginFromOptionsIni(int32_t milliseconds);
int32_t Clock_GetSleepMargin();

// The variable's value as UTF-8; nothing when it is not set.
std::optional<std::string> Env_GetVariable(const char* name);
