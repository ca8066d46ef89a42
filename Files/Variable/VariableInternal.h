// Shared between the variable sources only.
#pragma once

#include <cstdint>

struct ScriptValue;
class CInstance;
class ZBObjectBase;

// The object's slot for a slot id: the slot-array entry when the id lies inside the
// array, else the map's slot (made when `create` is set, null when missing otherwise).
ScriptValue* Variable_SlotFor(ZBObjectBase* object, int32_t slotId, bool create);

// Makes a value read from a saved game safe to keep (pointers and object references
// meant nothing outside the writing process); false for a damaged value.
bool Variable_SanitiseLoaded(ScriptValue* value);

// ---- the built-in variables' conversions of an assigned value ----

// A real's double; any other kind through the to-real conversion (with its errors).
double Variable_Number(const ScriptValue* value);
// Nearest integer, ties to even; NaN, infinities and numbers outside 32 bits give 0.
int32_t Variable_Rounded(const ScriptValue* value);
// Narrowed to single precision, then rounded.
int32_t Variable_SingleRounded(const ScriptValue* value);
// Rounded, then above 0.5 (0.5 is false, 1.5 true).
bool Variable_Flag(const ScriptValue* value);
// Single-rounded, then not 0 (-1 and 0.6 are true, 0.5 false).
bool Variable_NonzeroFlag(const ScriptValue* value);
float Variable_Single(const ScriptValue* value);
// The slot of a family of `count` slots: an index outside them means slot 0.
int32_t Variable_Slot(int32_t arrayIndex, int32_t count);

// The groups, in their registration order.
void Variable_RegisterInstance();
void Variable_RegisterPhysics();
void Variable_RegisterGlobal();
