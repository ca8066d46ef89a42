// JSON text of maps with their nested maps and lists, through json-c.
#pragma once

#include <cstdint>
#include <string>

// The map's JSON text under "DsMutex"; false (and `out` unchanged) when the id names no map.
bool DS_MapToJsonText(int32_t mapId, std::string& out);
// Parses the text; fills the map of a non-negative id and gives -1, or makes a new map
// and gives its id. -1 when the text is not a JSON object.
int32_t DS_MapFromJsonText(const char* text, int32_t mapId);
// json_decode: an object text as it stands, an array or any other text framed as the
// member "default"; the id of a new map, or -1.
int32_t Json_Decode(const char* text);
