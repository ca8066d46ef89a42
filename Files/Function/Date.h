// The date builtins and their shared state: the time-zone setting and the current time
// in parts.
#pragma once

#include <cstdint>
#include <ctime>

// The wall clock's whole seconds since 1970-01-01 UTC, which the date builtins and the
// object runtime's Date read. Tests fix it with a clock of their own; null restores the
// system's.
int64_t Date_WallClockSeconds();
void Date_SetWallClock(int64_t (*clock)());

// Local (the start value) or UTC: how date parts map to and from a date value.
bool Date_IsUTC();
void Date_SetUTC(bool utc);
// The current time broken into parts under the time-zone setting.
std::tm Date_CurrentTm();

// Registers the 49 date builtins in their order (the misc family's registrar calls it).
void Function_RegisterDate();
