// Shared between the variable sources only.
#pragma once

#include <cstdint>

struct ScriptValue;
class ZBObjectBase;

// The object's slot for a slot id: the slot-array entry when the id lies inside the
// array, else the map's slot (made when `create` is set, null when missing otherwise).
ScriptValue* Variable_SlotFor(ZBObjectBase* object, int32_t slotId, bool create);

// Makes a value read from a saved game safe to keep (pointers and object references
// meant nothing outside the writing process); false for a damaged value.
bool Variable_SanitiseLoaded(ScriptValue* value);
