// Helpers shared by the data-structure sources only.
#pragma once

#include "Files/Code/Value.h"

#include <cstdint>

class CStream;

// Grows a value array to `capacity` slots (new slots read as the number 0); a size the
// allocator cannot represent is an exhaustion of memory.
void DS_GrowValues(ScriptValue** items, int64_t capacity);
// Releases slots first..last-1 and leaves them undefined.
void DS_ReleaseValues(ScriptValue* items, int32_t first, int32_t last);
// Visits the object and accessor values of slots 0..count-1.
void DS_VisitObjects(ScriptValue* items, int32_t count, void (*visit)(ScriptValue*, void*), void* context);

// A fresh stream filled from the text and its version, or null when the version is not
// one of the two accepted (written) ones. `previous` is set for the older version.
CStream* DS_OpenText(const char* text, int32_t written, bool* previous);
// A count at `stream`'s position for items taking at least `minimum` bytes each; false
// when negative or larger than the bytes left can hold.
bool DS_ReadCount(CStream* stream, int32_t minimum, int32_t* count);
// The least number of bytes one value takes in a layout.
int32_t DS_MinValueBytes(int32_t layout);
// The hexadecimal text of a finished stream (never null: an empty stream gives "").
char* DS_CloseText(CStream* stream);
