// Shared between the value sources only.
#pragma once

#include "Files/Code/Value.h"

// Drops the holder's reference to its array, clearing the owner when it is the holder and
// freeing the array with its last reference (the holder's payload is then null).
void CountedArray_ReleaseFrom(ScriptValue* holder);
