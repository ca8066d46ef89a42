// The date builtins and their shared state: the time-zone setting and the current time
// in parts.
#pragma once

#include <ctime>

// Local (the start value) or UTC: how date parts map to and from a date value.
bool Date_IsUTC();
void Date_SetUTC(bool utc);
// The current time broken into parts under the time-zone setting.
std::tm Date_CurrentTm();

// Registers the 49 date builtins in their order (the misc family's registrar calls it).
void Function_RegisterDate();
