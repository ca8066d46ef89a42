// String entries that compiled code calls directly (the other string entries of values
// are in Value.h).
#pragma once

struct ScriptValue;
struct CountedString;

// Releases the old content; the value becomes a string with its own copy of the
// source's text (no text for an absent source), flags 0.
void ScriptValue_SetFromCountedString(ScriptValue* value, const CountedString* source);
// A new text (memory-manager memory) holding a then b; a copy of the other when one is
// null; null when both are.
char* String_Concat(const char* a, const char* b);
