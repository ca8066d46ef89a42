// The entries of a ds_map as texts, for comparing event maps: a string in quotes, a
// number as its integer part.
#pragma once

#include "Files/Code/Value.h"
#include "Files/Support/DataStructures.h"

#include <cstdint>
#include <map>
#include <string>

inline std::map<std::string, std::string> MapTexts(int32_t id)
{
    std::map<std::string, std::string> out;
    if (CDS_Map* map = DS_GetMap(id))
        map->ForEach([&](DSMapEntry* entry) {
            const bool text = ScriptValue_Kind(&entry->value) == VALUE_STRING;
            out[ScriptValue_GetStringText(&entry->key)] =
                text ? "'" + std::string(ScriptValue_GetStringText(&entry->value)) + "'"
                     : std::to_string(int64_t(entry->value.real));
            return true;
        });
    return out;
}
