// Small helpers the object runtime's files share.
#pragma once

#include "Files/Code/Value.h"
#include "Files/Variable/Variable.h"

#include <cstdint>

// A prototype chain longer than this is a cycle.
constexpr int32_t JS_CHAIN_LIMIT = 10000;

// A value of the kind that holds nothing.
inline ScriptValue JS_Value(uint32_t kind)
{
    ScriptValue value;
    value.i64 = 0;
    value.flags = 0;
    value.kind = kind;
    return value;
}

inline ScriptValue JS_ObjectValue(ZBObjectBase* object)
{
    ScriptValue value = JS_Value(VALUE_OBJECT);
    value.obj = object;
    return value;
}

inline ScriptValue JS_RealValue(double real)
{
    ScriptValue value = JS_Value(VALUE_REAL);
    value.real = real;
    return value;
}

inline ScriptValue JS_BoolValue(bool truth)
{
    ScriptValue value = JS_Value(VALUE_BOOL);
    value.real = truth ? 1.0 : 0.0;
    return value;
}

// The slot id of a name the runtime reads on every call, or -1 while no name has it,
// looked up again only when the name map has changed.
struct JS_SlotIdCache {
    uint32_t generation = 0;
    int32_t id = -1;
};
inline int32_t JS_CachedSlotId(JS_SlotIdCache* cache, const char* name)
{
    const uint32_t generation = Variable_NameTablesGeneration();
    if (cache->generation != generation) {
        cache->id = Variable_FindSlotIdForName(nullptr, name);
        cache->generation = generation;
    }
    return cache->id;
}
