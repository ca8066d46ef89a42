// JSON text of maps with their nested maps and lists, through json-c.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct json_object;
struct ScriptValue;

// How deep structures nest: the writer writes JSON_WRITE_DEPTH levels of maps, lists,
// arrays and objects and null below them; the readers take that, the member json_decode
// frames a text in, and one level to spare.
constexpr size_t JSON_WRITE_DEPTH = 512;
constexpr int JSON_READ_DEPTH = int(JSON_WRITE_DEPTH) + 2;

// A new json-c value for a script value, under "DsMutex": maps and lists marked as nested
// as their objects and arrays, reals as "%lf" doubles, integers as their low 32 bits,
// objects as the object runtime's JSON form; a structure met again inside itself, or
// nested too deep, and kinds JSON has no form for as null. The caller releases it.
json_object* Json_ValueToObject(const ScriptValue* value);
// Reads one JSON value as json_decode reads its texts: its depth, the "%lf" words of the
// non-finite reals, integers past 64 bits as reals. On success the value (null for JSON
// null) and the offset in the text just past it and the blanks after it; false when the
// text does not begin with one whole value.
bool Json_ReadValue(const char* text, json_object** value, size_t* end);

// The map's JSON text under "DsMutex"; false (and `out` unchanged) when the id names no map.
bool DS_MapToJsonText(int32_t mapId, std::string& out);
// Parses the text; fills the map of a non-negative id and gives -1, or makes a new map
// and gives its id. -1 when the text is not a JSON object.
int32_t DS_MapFromJsonText(const char* text, int32_t mapId);
// json_decode: an object text as it stands, an array or any other text framed as the
// member "default"; the id of a new map, or -1.
int32_t Json_Decode(const char* text);
