// The object runtime's Date: the constructor, Date.prototype and the day arithmetic of
// its time values (milliseconds since 1970-01-01 UTC; no time zone anywhere).
#pragma once

#include <cstddef>

class ZBObjectBase;

// Date.prototype, null until the class is built.
extern ZBObjectBase* g_JSDatePrototype;

// Date.prototype with its 43 methods and the Date constructor with now, UTC and parse.
void JS_InitDateClass();
// The time value of a text of the form 2020-03-04T05:06:07.089+01:00, read field by
// field as far as it matches; a text that matches nothing is 0.
double JS_DateParse(const char* text);
// The time value as "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ".
void JS_FormatISOTime(char* out, size_t size, double t);
