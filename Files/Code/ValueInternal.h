// Shared between the value sources only.
#pragma once

#include "Files/Code/Value.h"

// Drops the holder's reference to its array under the reference-count lock, clearing the
// owner when it is the holder and freeing the array with its last reference.
void CountedArray_ReleaseFrom(ScriptValue* holder);
